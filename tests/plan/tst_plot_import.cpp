// Plot import from the area-payment export: file-name check, plots built from the lines,
// every encoding and separator, broken files, and the replacement of a year's plots.
#include "plan/PlotImport.h"
#include "plan/csvparser.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kes::plan;

namespace {
// Joins the test-data directory given by KES_PLAN_TEST_DATA with a sample file name, so each test
// reads the shipped export files by name.
QString sample(const char *name) { return QStringLiteral(KES_PLAN_TEST_DATA "/") + QString::fromUtf8(name); }

// A fresh migrated program holding one client with id 1 in year 2024; each test builds its own, so
// plots and load_csv rows never carry over between tests.
struct Farm
{
    // The default code is the prefix of every sample file name, so read accepts them; only
    // fileNameCheck passes another code, including an empty one.
    explicit Farm(const QString &code = QStringLiteral("123456789"))
    {
        // Migration runs first because the next two statements query and fill tables of the
        // program's database.
        prog.migrate();
        year = prog.db().scalar(QStringLiteral("select id from t_year where year = '2024'")).toLongLong();
        // Client id 1 is the id every PlotImport in these tests is built with, and its id_year
        // ties the imported plots to the year looked up above.
        prog.db().exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, ?, 'Jan Kowalski', ?)"),
                       {code, year});
    }
    // Looks up one plot of client 1 in that year by its designation; gives an empty map when there
    // is none, so value() then yields an invalid QVariant rather than failing.
    QVariantMap plot(const QString &rol_dz)
    {
        const auto rows = prog.db().selectAll(QStringLiteral("select * from t_plan_nawozovy where id_info = 1 and id_year = ? and rol_dz = ?"),
                                              {year, rol_dz});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
    int plots()
    {
        return prog.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id_info = 1 and id_year = ?"), {year}).toInt();
    }
    // Declared before year, so the program exists before the constructor body reads year from it.
    kes::test::TempProgram prog;
    qint64 year = 0;
};
} // namespace

class TestPlotImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A name is accepted only when it starts with the client's code: the same digits placed later,
    // another farm's code or no code at all are refused.
    void fileNameCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same number") << "123456789" << "/x/123456789_wnioski.csv" << true;
        QTest::newRow("other farm") << "987654321" << "/x/123456789_wnioski.csv" << false;
        QTest::newRow("no number for the client") << "" << "/x/123456789_wnioski.csv" << false;
        QTest::newRow("number later in the name") << "123456789" << "/x/wnioski_123456789.csv" << false;
    }
    // For a refused name read must throw as well, so read checks the name itself and does not rely
    // on the caller having asked fileMatchesFarm first.
    void fileNameCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        Farm farm(code);
        PlotImport imp(farm.prog.dm(), 1);
        QCOMPARE(imp.fileMatchesFarm(file), accepted);
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(kes::Error, imp.read(file));
        }
    }

    // The same export as UTF-8, UTF-8 with BOM and Windows-1250 with ";": the same plots.
    void plotsFromLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8 ,") << sample("123456789_wnioski.csv");
        QTest::newRow("UTF-8 BOM ,") << sample("123456789_wnioski_bom.csv");
        QTest::newRow("Windows-1250 ;") << sample("123456789_wnioski_1250.csv");
    }
    // Five file lines give three plots because the lines of one designation are merged; A alone
    // brings three parcels.
    void plotsFromLines()
    {
        QFETCH(QString, file);
        Farm farm;
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(file);
        QCOMPARE(r.linesRead, 5);
        QCOMPARE(r.stoppedAtLine, 0);
        // shown holds each line for display, its fields joined by " | ", with the area kept as
        // written in the file.
        QCOMPARE(r.shown.first(), QStringLiteral("A | 1,2345 | Pszenica ozima | 061104_2.0012.345/6 | 0,5000 | "));
        QCOMPARE(imp.review().added(), 3);
        QCOMPARE(imp.load(), 3);
        const QVariantMap a = farm.plot(QStringLiteral("A"));
        // nom_dz joins the full parcel numbers with "; ", while nom_dz_2 keeps only the part after
        // the last dot, e.g. 061104_2.0012.345/6 gives 345/6.
        QCOMPARE(a.value(QStringLiteral("nom_dz")).toString(),
                 QStringLiteral("061104_2.0012.345/6; 061104_2.0012.347; 061104_2.0013.12"));
        QCOMPARE(a.value(QStringLiteral("nom_dz_2")).toString(), QStringLiteral("345/6, 347, 12"));
        // Both area columns take the file's 1,2345, read with a decimal comma as 1.2345.
        QCOMPARE(a.value(QStringLiteral("pow_h")).toDouble(), 1.2345);
        QCOMPARE(a.value(QStringLiteral("pow_h_real")).toDouble(), 1.2345);
        QCOMPARE(a.value(QStringLiteral("id_kat_gleby")).toInt(), 3);
        QCOMPARE(a.value(QStringLiteral("id_z_pH")).toInt(), 4);
        // A crop id of 0 is expected although the file names a crop; the name itself is kept in
        // uprawa_file.
        QCOMPARE(a.value(QStringLiteral("id_uprawa")).toInt(), 0);
        // A crop name with double quotes is stored as text.
        QCOMPARE(farm.plot(QStringLiteral("B")).value(QStringLiteral("uprawa_file")).toString(), QStringLiteral("Żyto \"Dańkowskie\""));
    }

    void headerOnlyReadsNothing()
    {
        Farm farm;
        // Stale working-table and plot rows: the first shows that read empties load_csv even when
        // no data line follows, the second gives the review something to remove.
        farm.prog.db().exec(QStringLiteral("insert into load_csv (a1) values ('stary')"));
        farm.prog.db().exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (1, ?, 'X', 2)"), {farm.year});
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(sample("123456789_naglowek.csv"));
        QCOMPARE(r.linesRead, 0);
        QCOMPARE(r.stoppedAtLine, 1);
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select count(*) from load_csv")).toInt(), 0);
        // Loading it afterwards removes the existing plots (the review says so) and inserts none.
        QCOMPARE(imp.review().removed(), 1);
        QCOMPARE(imp.load(), 0);
        QCOMPARE(farm.plots(), 0);
    }

    void shortLineKeepsEarlierLines()
    {
        Farm farm;
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(sample("123456789_broken-short-line.csv"));
        QCOMPARE(r.linesRead, 2);
        QCOMPARE(r.stoppedAtLine, 4);
        QVERIFY2(r.stopMessage.contains(QStringLiteral("Wiersz 4")), qPrintable(r.stopMessage));
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select count(*) from load_csv")).toInt(), 2);
    }

    // Errors that refuse the whole file throw CsvError and must leave load_csv as it was; the
    // 'poprzedni' row checks this after each attempt.
    void wrongLayoutWritesNothing()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("insert into load_csv (a1) values ('poprzedni')"));
        PlotImport imp(farm.prog.dm(), 1);
        try {
            imp.read(sample("123456789_broken-wrong-layout.csv"));
            QFAIL("a file of another layout was read");
        } catch (const CsvError &e) {
            // The message lists both the expected columns and the ones found, with their count, so
            // the user can tell which export was chosen.
            QVERIFY2(e.message().contains(QStringLiteral("Oczekiwane kolumny: 1 oznaczenie działki rolnej")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("Znalezione kolumny (3): Lp; Numer siedziby stada; Numer zwierzęcia")),
                     qPrintable(e.message()));
        }
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select a1 from load_csv")).toString(), QStringLiteral("poprzedni"));

        // Every area written with an unquoted decimal comma: the file is refused for that.
        QTemporaryDir dir;
        // Built from the sample's header plus the given lines; both lines carry an unquoted 1,5,
        // so each is one field too long and none is left to import.
        const QString cut = kes::test::fileWithHeaderOf(sample("123456789_wnioski.csv"), dir.path(),
                                                        QStringLiteral("123456789_wnioski.csv"),
                                                        "A,1,1,5,P,GO,T,T,N,N,1,X.1.1,,\nB,2,2,5,P,GO,T,T,N,N,1,X.1.2,,\n");
        try {
            imp.read(cut);
            QFAIL("a file whose every line is cut by unquoted commas was read");
        } catch (const CsvError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("przecinek poza cudzysłowem")), qPrintable(e.message()));
        }
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select a1 from load_csv")).toString(), QStringLiteral("poprzedni"));

        // No line gives a plot: the refusal names what the lines lack, and where the reading stopped.
        const struct
        {
            const char *lines;
            QStringList said;
        } refused[] = {
            {",1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\n,2,\"2,5\",P,GO,T,T,N,N,1,X.1.2,,\n",
             {QStringLiteral("kolumna 1 nie zawiera oznaczenia działki rolnej")}},
            {"A,1,abc,P,GO,T,T,N,N,1,X.1.1,,\nB,1,\"2,5\",P\n",
             {QStringLiteral("kolumna 3 nie zawiera powierzchni"), QStringLiteral("Odczyt zatrzymał się: Wiersz 3 pliku")}},
            {",1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\nB,1,abc,P,GO,T,T,N,N,1,X.1.2,,\n",
             {QStringLiteral("żaden wiersz nie zawiera działki do wczytania (wiersz 2: brak oznaczenia działki rolnej)")}},
        };
        for (const auto &c : refused) {
            const QString path = kes::test::fileWithHeaderOf(sample("123456789_wnioski.csv"), dir.path(),
                                                             QStringLiteral("123456789_wnioski.csv"), c.lines);
            try {
                imp.read(path);
                QFAIL(c.lines);
            } catch (const CsvError &e) {
                for (const QString &said : c.said)
                    QVERIFY2(e.message().contains(said), qPrintable(e.message()));
                QVERIFY2(!e.message().contains(QStringLiteral("kolumna 3")) || c.said.first().contains(QStringLiteral("kolumna 3")),
                         qPrintable(e.message()));
            }
        }
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select a1 from load_csv")).toString(), QStringLiteral("poprzedni"));
    }

    // A cancel while reading keeps the working table's previous lines.
    void cancelledReadWritesNothing()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("insert into load_csv (a1) values ('poprzedni')"));
        PlotImport imp(farm.prog.dm(), 1);
        QVERIFY_THROWS_EXCEPTION(ImportCancelled,
                                 imp.read(sample("123456789_wnioski.csv"), [](qint64 done, qint64 total) { return done < total; }));
        // group_concat joins every a1 value, so any row added or removed by the cancelled read
        // would change the text.
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select group_concat(a1) from load_csv")).toString(), QStringLiteral("poprzedni"));
    }

    // Areas that read as numbers but are none a plot can have are skipped and listed with their
    // line, never stored: they would turn the plan's sums into nan or below zero.
    void impossibleAreasAreSkipped()
    {
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::fileWithHeaderOf(
            sample("123456789_wnioski.csv"), dir.path(), QStringLiteral("123456789_wnioski.csv"),
            "A,1,\"1,5\",Pszenica ozima,GO,T,T,N,N,1,061104_2.0012.1,\"1,5000\",\n"
            "B,2,nan,Pszenica ozima,GO,T,T,N,N,1,061104_2.0012.2,\"1,0000\",\n"
            "C,3,inf,Pszenica ozima,GO,T,T,N,N,1,061104_2.0012.3,\"1,0000\",\n"
            "D,4,\"-2,5\",Pszenica ozima,GO,T,T,N,N,1,061104_2.0012.4,\"1,0000\",\n");
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(path);
        QCOMPARE(r.linesRead, 1);
        QCOMPARE(r.skipped.size(), 3);
        QCOMPARE(r.skipped.at(0).line, 3);
        QCOMPARE(r.skipped.at(0).identifier, QStringLiteral("B"));
        QCOMPARE(r.skipped.at(2).identifier, QStringLiteral("D"));
        QVERIFY2(r.skipped.at(2).reason.contains(QStringLiteral("„-2,5”")), qPrintable(r.skipped.at(2).reason));
        QCOMPARE(imp.load(), 1);
        QCOMPARE(farm.plots(), 1);
        QCOMPARE(farm.plot(QStringLiteral("A")).value(QStringLiteral("pow_h")).toDouble(), 1.5);
    }

    // The lines of one plot make one plot with the area its lines give: spaces around the
    // designation or the area change neither, and a line that gives the plot another area
    // is left out and listed rather than one of the two areas being kept unsaid.
    void linesOfOnePlot_data()
    {
        // lines are data rows after the sample's header, parcels is the nom_dz expected for A, and
        // skippedLines are the file line numbers left out.
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("parcels");
        QTest::addColumn<QList<int>>("skippedLines");
        QTest::newRow("spaces around the designation")
            << QByteArray("A ,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\n A,2,\"1,5\",P,GO,T,T,N,N,1,X.1.2,,\n"
                          "A,3,\"1,5\",P,GO,T,T,N,N,1,X.1.3,,\n")
            << "X.1.1; X.1.2; X.1.3" << QList<int>{};
        QTest::newRow("non-breaking spaces around the area")
            << QByteArray("A,1,\"\xC2\xA0" "1,5\xC2\xA0\",P,GO,T,T,N,N,1,X.1.1,,\n") << "X.1.1" << QList<int>{};
        QTest::newRow("another area for the same plot")
            << QByteArray("A,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\nA,2,\"2,5\",P,GO,T,T,N,N,1,X.1.2,,\n"
                          "A,3,\"1,50\",P,GO,T,T,N,N,1,X.1.3,,\n")
            << "X.1.1; X.1.3" << QList<int>{3};
        // A comma not in quotes moves every later field one place: "1,5" would be area 1.
        QTest::newRow("unquoted decimal comma, empty notes")
            << QByteArray("A,2,1,5,P,GO,T,T,N,N,1,X.1.2,,\nA,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\n") << "X.1.1"
            << QList<int>{2};
        // The unquoted comma in the notes yields more fields than the header names, so that line
        // is skipped although its area is valid.
        QTest::newRow("unquoted comma, notes pushed past the header")
            << QByteArray("A,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\nA,2,\"1,5\",P,GO,T,T,N,N,1,X.1.2,4,5,uwaga\n") << "X.1.1"
            << QList<int>{3};
        // A single trailing separator adds only an empty field, and the line is still read.
        QTest::newRow("separator at the end of the line")
            << QByteArray("A,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,,\n") << "X.1.1" << QList<int>{};
    }
    // Every row must end in one plot A of area 1.5, whichever lines were dropped, so the checks
    // below are shared by all rows.
    void linesOfOnePlot()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, parcels);
        QFETCH(QList<int>, skippedLines);
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::fileWithHeaderOf(sample("123456789_wnioski.csv"), dir.path(),
                                                         QStringLiteral("123456789_wnioski.csv"), lines);
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(path);
        QList<int> skipped;
        for (const ReviewSkip &s : r.skipped)
            skipped << s.line;
        QCOMPARE(skipped, skippedLines);
        QCOMPARE(imp.review().changes.size(), 1);
        // The review shows the new area with a decimal comma and four decimals.
        QCOMPARE(imp.review().changes.first().after, QStringLiteral("1,5000"));
        QVERIFY2(imp.review().heading.contains(QStringLiteral("z pliku (1 działka, bez uprawy")), qPrintable(imp.review().heading));
        QCOMPARE(imp.load(), 1);
        const QVariantMap a = farm.plot(QStringLiteral("A"));
        QCOMPARE(a.value(QStringLiteral("nom_dz")).toString(), parcels);
        // typeof proves the area is stored as a real number, not as the file's text.
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select typeof(pow_h) || ' ' || pow_h from t_plan_nawozovy")).toString(),
                 QStringLiteral("real 1.5"));
    }

    // A line cut into more fields than the header names is left out with the separator that
    // cut it: a decimal comma in a "," export, a semicolon of a note in a ";" export.
    void cutLineNamesItsSeparator_data()
    {
        QTest::addColumn<QString>("headerOf");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("reason");
        QTest::newRow(",") << sample("123456789_wnioski.csv")
                           << QByteArray("A,1,\"1,5\",P,GO,T,T,N,N,1,X.1.1,,\nA,2,1,5,P,GO,T,T,N,N,1,X.1.2,1,uwaga\n")
                           << "przecinek poza cudzysłowem";
        QTest::newRow(";") << sample("123456789_wnioski_1250.csv")
                           << QByteArray("A;1;1,5;P;GO;T;T;N;N;1;X.1.1;;\nA;2;1,5;P;GO;T;T;N;N;1;X.1.2;1,5;uwaga; druga\n")
                           << "średnik poza cudzysłowem";
    }
    void cutLineNamesItsSeparator()
    {
        QFETCH(QString, headerOf);
        QFETCH(QByteArray, lines);
        QFETCH(QString, reason);
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::fileWithHeaderOf(headerOf, dir.path(), QStringLiteral("123456789_wnioski.csv"), lines);
        PlotImport imp(farm.prog.dm(), 1);
        const PlotReadResult r = imp.read(path);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(r.skipped.first().line, 3);
        QVERIFY2(r.skipped.first().reason.contains(reason), qPrintable(r.skipped.first().reason));
    }

    // Plots belong to a year: a client without one is refused before anything is read.
    void clientWithoutYearRefused()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("update t_info set id_year = null"));
        // The constructor itself throws, so no file is opened for a client whose id_year is null.
        QVERIFY_THROWS_EXCEPTION(kes::Error, PlotImport(farm.prog.dm(), 1));
    }

    // Replacing plots removes their register entries and the balances no longer count them.
    void replaceRecomputesBalances()
    {
        // Plot 500 carries a fertiliser register entry of 20 from a stock whose saldo is 60 before
        // the import.
        Farm farm;
        kes::Database &db = farm.prog.db();
        // Two plots A: the file's A replaces one, the other is removed as well.
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id, id_info, id_year, rol_dz, pow_h) values (500, 1, ?, 'A', 2), "
                               "(501, 1, ?, 'A', 3)"),
                {farm.year, farm.year});
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, id_group_ob_przed, id_info, id_year, col_inv, saldo) "
                               "values (1100001, 'Obornik bydlęcy', 100, 3, 1, ?, 40, 60)"),
                {farm.year});
        db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn) "
                               "values (500, 1100001, 20)"));
        PlotImport imp(farm.prog.dm(), 1);
        imp.read(sample("123456789_wnioski.csv"));
        const ImportReviewData review = imp.review();
        // The file's A replaces one of the two existing A plots, the other is counted as removed,
        // and the file's other two plots are added.
        QCOMPARE(review.replaced(), 1);
        QCOMPARE(review.added(), 2);
        QCOMPARE(review.removed(), 1);
        QVERIFY(!review.question.isEmpty());
        QVERIFY(review.heading.contains(QStringLiteral("wpisy rejestru nawozów obecnych działek: 1")));
        imp.load();
        // After load the register entry of plot 500 is gone and neither old plot remains.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id in (500, 501)")).toInt(), 0);
        // With no plot using the stock, saldo comes out as the full col_natural of 100 instead of
        // the stored 60.
        QCOMPARE(db.scalar(QStringLiteral("select saldo from t_list_natural where id = 1100001")).toDouble(), 100.0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPlotImport)
#include "tst_plot_import.moc"
