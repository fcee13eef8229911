// Register import from a file of recorded practices: file-name check, dates, terms and
// kinds, the reporting period, and the load of one kind into the register.
#include "plan/RegisterImport.h"
#include "fertilisers/Balances.h"
#include "plan/PlotComputation.h"
#include "plan/csvparser.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kes::plan;

namespace {
QString sample(const char *name) { return QStringLiteral(KES_PLAN_TEST_DATA "/") + QString::fromUtf8(name); }

struct Farm
{
    Farm()
    {
        prog.migrate();
        kes::Database &db = prog.db();
        year = db.scalar(QStringLiteral("select id from t_year where year = '2024'")).toLongLong();
        db.exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, '123456789', 'Jan Kowalski', ?)"), {year});
        for (const char *plot : {"A", "B", "C", "D", "E"})
            db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (1, ?, ?, 2)"),
                    {year, QString::fromLatin1(plot)});
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, id_group_ob_przed, id_info, id_year) values "
                               "(1100001, 'Obornik bydlęcy', 100, 3, 1, ?), (1400001, 'Gnojowica bydlęca', 500, 4, 1, ?)"),
                {year, year});
    }
    kes::test::TempProgram prog;
    qint64 year = 0;
};

// The sample file read, its liquid-kind rows given the farm's slurry at `dose` m3/ha.
void readSampleAssigningLiquid(RegisterImport &imp, double dose)
{
    imp.read(sample("prak_2024_123456789.csv"));
    QList<int> liquid;
    for (const PracticeRow &r : imp.rows())
        if (r.pref == 1)
            liquid << r.id;
    imp.assign(liquid, 1400001, dose);
}
} // namespace

class TestRegisterImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileName()
    {
        QCOMPARE(farmNumberOfPracticeFile(QStringLiteral("/x/prak_2024_123456789.csv")), QStringLiteral("123456789"));
        Farm farm;
        RegisterImport imp(farm.prog.dm(), 1);
        QVERIFY(imp.fileMatchesFarm(sample("prak_2024_123456789.csv")));
        QVERIFY(!imp.fileMatchesFarm(QStringLiteral("/x/prak_2024_987654321.csv")));
        QVERIFY_THROWS_EXCEPTION(kes::Error, imp.read(QStringLiteral("/x/praktyki_123456789.csv")));
    }

    // Without a year there is no reporting period: the message says so, not that the year
    // is not a number.
    void clientWithoutYearRefused()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("update t_info set id_year = null"));
        try {
            RegisterImport imp(farm.prog.dm(), 1);
            QFAIL("a client without a year was accepted");
        } catch (const kes::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Klient nie ma wybranego roku gospodarczego; wybierz rok w danych gospodarstwa."));
        }
    }

    void period_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("inside");
        QTest::newRow("first day") << "01.07.2023" << true;
        QTest::newRow("day before") << "30.06.2023" << false;
        QTest::newRow("last day") << "30.06.2024" << true;
        QTest::newRow("day after") << "01.07.2024" << false;
        QTest::newRow("with a time of day") << "30.06.2024 23:59" << true;
    }
    void period()
    {
        QFETCH(QString, date);
        QFETCH(bool, inside);
        Farm farm;
        RegisterImport imp(farm.prog.dm(), 1);
        QCOMPARE(imp.inPeriod(date), inside);
    }

    // Dates by kind, terms by month, the time of day dropped, in both encodings.
    void rows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8") << sample("prak_2024_123456789.csv");
        QTest::newRow("Windows-1250") << sample("prak_2024_123456789_1250.csv");
    }
    void rows()
    {
        QFETCH(QString, file);
        Farm farm;
        RegisterImport imp(farm.prog.dm(), 1);
        const PracticeReadResult r = imp.read(file);
        QCOMPARE(r.stoppedAtLine, 0);
        QCOMPARE(imp.rows().size(), 7);
        const PracticeRow &a = imp.rows().at(0);
        QCOMPARE(a.data_1, QStringLiteral("20.08.2023")); // field 10, time of day dropped
        QCOMPARE(a.id_term, 1);                           // August
        QCOMPARE(a.pref, 1);
        QCOMPARE(a.type_naw, QStringLiteral("E_OBR"));
        QCOMPARE(imp.rows().at(1).id_term, 2);            // March
        const PracticeRow &c = imp.rows().at(2);
        QCOMPARE(c.pref, 2);
        QCOMPARE(c.data_1, QStringLiteral("02.10.2023")); // field 13 for kind "2"
        QCOMPARE(c.type_naw, QStringLiteral("E_OPN"));
        QCOMPARE(c.cult, QStringLiteral("Kukurydza na kiszonkę"));
        QCOMPARE(imp.rows().at(5).cult, QStringLiteral("Łąka trwała"));
    }

    void brokenDateStopsReading()
    {
        Farm farm;
        RegisterImport imp(farm.prog.dm(), 1);
        const PracticeReadResult r = imp.read(sample("prak_brok_123456789.csv"));
        QCOMPARE(imp.rows().size(), 2);
        QCOMPARE(r.stoppedAtLine, 4);
        QVERIFY2(r.stopMessage.contains(QStringLiteral("2023/10/02")), qPrintable(r.stopMessage));
    }

    // A file of another layout with as many columns: its first data line already does not
    // read, so it is refused as not being a practices file, with the columns expected and
    // found, and nothing is kept of it.
    void anotherLayoutRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray header = "Kraj;Numer;Gatunek;Plec;Data urodzenia;Rasa;Numer matki;Zdarzenie;Data zdarzenia;"
                                  "Siedziba;Typ;Uwagi;Status;Data statusu;Pochodzenie;Numer paszportu\n";
        QTest::newRow("text in the kind column")
            << header + "PL;PL005123456789;bydło;XX;2021-03-01;HO;PL004;Urodzenie;2021-03-01;123456789-001;mleczny;;aktywne;2024-01-01;;P1\n"
            << QStringLiteral("w pierwszym wierszu danych (wiersz 2) kod rodzaju nawozu „aktywne” nie jest liczbą");
        QTest::newRow("no date in the date column")
            << header + "PL;PL005123456789;bydło;XX;2021-03-01;HO;PL004;Urodzenie;2021-03-01;123456789-001;mleczny;;1;2024-01-01;;P1\n"
            << QStringLiteral("w pierwszym wierszu danych (wiersz 2) data „mleczny” nie jest datą w postaci dd.mm.rrrr");
    }
    void anotherLayoutRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::writtenFile(dir.path(), QStringLiteral("prak_2024_123456789.csv"), bytes);
        RegisterImport imp(farm.prog.dm(), 1);
        try {
            imp.read(path);
            QFAIL("read");
        } catch (const CsvError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Plik prak_2024_123456789.csv nie ma układu pliku praktyk rolniczych: ")
                                            + reason + QStringLiteral(".\nOczekiwane kolumny: 4 oznaczenie działki rolnej;")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("Znalezione kolumny (16): Kraj; Numer; Gatunek;")), qPrintable(e.message()));
            QCOMPARE(e.line(), 2);
        }
        QVERIFY(imp.rows().isEmpty());
    }

    // A first data line that is damaged (too few fields, a mistyped date or kind code) is a
    // practices line that does not read, not another layout: the reading stops there as at
    // any later line.
    void damagedFirstLineStopsReading_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too few fields") << QByteArray("1;W;2024;A;2,5\n") << QStringLiteral("5 pól zamiast co najmniej 15");
        QTest::newRow("no such day") << QByteArray("1;W;2024;A;2,5;E;N;30;t;;29.02.2023;;1;;Rzepak\n")
                                     << QStringLiteral("data „29.02.2023” nie istnieje w kalendarzu");
        QTest::newRow("two-digit year") << QByteArray("1;W;2024;A;2,5;E;N;30;t;;01.07.23;;1;;Rzepak\n")
                                        << QStringLiteral("data „01.07.23” nie jest datą w postaci dd.mm.rrrr");
        QTest::newRow("empty kind") << QByteArray("1;W;2024;A;2,5;E;N;30;t;;01.07.2023;;;;Rzepak\n")
                                    << QStringLiteral("kod rodzaju nawozu „” nie jest liczbą");
    }
    void damagedFirstLineStopsReading()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::fileWithHeaderOf(sample("prak_2024_123456789.csv"), dir.path(),
                                                         QStringLiteral("prak_2024_123456789.csv"), line);
        RegisterImport imp(farm.prog.dm(), 1);
        const PracticeReadResult r = imp.read(path);
        QCOMPARE(r.stoppedAtLine, 2);
        QVERIFY2(r.stopMessage.contains(reason), qPrintable(r.stopMessage));
        QVERIFY(imp.rows().isEmpty());
    }

    // The kind code read as a number: "02" is a solid fertiliser dated by its own column, and
    // a row of a kind neither liquid nor solid is listed by every review and load.
    void kindCodes()
    {
        Farm farm;
        QTemporaryDir dir;
        const QString path = kes::test::fileWithHeaderOf(sample("prak_2024_123456789.csv"), dir.path(),
                                                         QStringLiteral("prak_2024_123456789.csv"),
                                                         "1;W;2024;A;2,5;E_OPN;Obornik;30;t/ha;;01.03.2024;;02;01.04.2024;Rzepak\n"
                                                         "2;W;2024;B;2,5;E_OBR;Inny;30;t/ha;;01.03.2024;;3;;Rzepak\n");
        RegisterImport imp(farm.prog.dm(), 1);
        imp.read(path);
        QCOMPARE(imp.rows().size(), 2);
        const PracticeRow &a = imp.rows().at(0);
        QCOMPARE(a.pref, 2);
        QCOMPARE(a.type_naw, QStringLiteral("E_OPN"));
        QCOMPARE(a.data_1, QStringLiteral("01.04.2024"));
        imp.assign({a.id}, 1100001, 20);
        for (int pref : {1, 2}) {
            const ImportReviewData review = imp.review(pref);
            QCOMPARE(review.skipped.size(), 1);
            QCOMPARE(review.skipped.first().line, 3);
        }
        const RegisterLoadResult r = imp.load(2);
        QCOMPARE(r.loaded, 1);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(r.skipped.first().line, 3);
        QVERIFY2(r.skipped.first().reason.contains(QStringLiteral("kod rodzaju nawozu 3")), qPrintable(r.skipped.first().reason));
    }

    // Only the kind shown is written; an unknown plot is listed, never stored.
    void loadOneKind()
    {
        Farm farm;
        kes::Database &db = farm.prog.dm().db();
        RegisterImport imp(farm.prog.dm(), 1);
        readSampleAssigningLiquid(imp, 25.5);
        const ImportReviewData review = imp.review(1);
        QCOMPARE(review.added(), 4);
        QCOMPARE(review.skipped.size(), 1);
        QCOMPARE(review.skipped.first().identifier, QStringLiteral("Z"));
        QCOMPARE(review.skipped.first().line, 7);
        QVERIFY2(review.heading.startsWith(QStringLiteral("Do rejestru nawozów naturalnych zostaną dodane 4 zastosowania (nawozy płynne).")),
                 qPrintable(review.heading));
        QVERIFY2(!review.heading.contains(QStringLiteral("Uwaga")), qPrintable(review.heading));

        const RegisterLoadResult r = imp.load(1);
        QCOMPARE(r.loaded, 4);
        QCOMPARE(r.skipped.size(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(), 4);
        const auto first = db.selectAll(QStringLiteral("select d.* from t_plan_nawozovy_natural_detail d join t_plan_nawozovy p "
                                                       "on p.id = d.id_plan_nawozovy where p.rol_dz = 'A' order by d.id")).first();
        QCOMPARE(first.value(QStringLiteral("data_add_natural")).toString(), QStringLiteral("20.08.2023"));
        QCOMPARE(first.value(QStringLiteral("chk_fact_data")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("id_term")).toInt(), 1);
        QCOMPARE(first.value(QStringLiteral("col_naw_natur_tn")).toDouble(), 25.5);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail d join t_plan_nawozovy p "
                                          "on p.id = d.id_plan_nawozovy where p.rol_dz = 'Z'")).toInt(), 0);
        // The fertiliser's balance counts the loaded doses (25.5 m3/ha on 2 ha, four times).
        QCOMPARE(db.scalar(QStringLiteral("select col_inv from t_list_natural where id = 1400001")).toDouble(), 204.0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail where id_naw_natural = 1100001")).toInt(), 0);
        // The same file reviewed again: every row it would add is already in the register.
        const QString again = imp.review(1).heading;
        QVERIFY2(again.contains(QStringLiteral("Uwaga: 4 z nich mają już w rejestrze wpis")), qPrintable(again));
    }

    // The balances a load leaves are those the balance statement gives: the load sums the
    // applications from its own reading of them where every dose and area is a number, and
    // leaves the sums to the statement where one is stored as text.
    void balancesAsTheStatementSumsThem_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("summedByTheLoad");
        QTest::newRow("numbers") << QString() << true;
        QTest::newRow("an area stored as text") << "update t_plan_nawozovy set pow_h = '2,5' where rol_dz = 'B'" << false;
        QTest::newRow("a dose stored as text")
            << "update t_plan_nawozovy_natural_detail set col_naw_natur_tn = '7,5' where col_naw_natur_tn = 7.5" << false;
    }
    void balancesAsTheStatementSumsThem()
    {
        QFETCH(QString, change);
        QFETCH(bool, summedByTheLoad);
        Farm farm;
        kes::Database &db = farm.prog.dm().db();
        // Areas whose products with the doses fall on every side of a rounding half, and
        // earlier entries: of the same slurry, of the manure, and one without a dose.
        db.exec(QStringLiteral("update t_plan_nawozovy set pow_h = case rol_dz when 'A' then 1.2345 when 'B' then 0.3333 "
                               "when 'C' then 2.0075 when 'D' then 0.1 else 3.3333 end"));
        db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn) "
                               "select id, 1400001, 7.5 from t_plan_nawozovy where rol_dz in ('B', 'C') union all "
                               "select id, 1100001, 12.35 from t_plan_nawozovy where rol_dz = 'D' union all "
                               "select id, 1400001, null from t_plan_nawozovy where rol_dz = 'E'"));
        if (!change.isEmpty())
            db.exec(change);
        const auto byStatement = [&] {
            for (qint64 code : {1400001, 1100001})
                kes::fert::recalcNatural(db, 1, farm.year, code);
            kes::fert::saldoNatural(db, 1, farm.year);
        };
        byStatement();
        RegisterImport imp(farm.prog.dm(), 1);
        readSampleAssigningLiquid(imp, 25.55);
        QCOMPARE(imp.load(1).loaded, 4);

        const QString balances = QStringLiteral(
            "select group_concat(id || ':' || ifnull(col_inv, '-') || ' ' || ifnull(saldo, '-') || ' ' || ifnull(Proc_saldo, '-'), "
            "'; ') from (select * from t_list_natural order by id_1)");
        const QString loaded = db.scalar(balances).toString();
        QVERIFY2(loaded.contains(QStringLiteral("1400001:")) && !loaded.contains(QStringLiteral("1400001:-")), qPrintable(loaded));
        byStatement();
        QCOMPARE(loaded, db.scalar(balances).toString());
        kes::PlotComputer computer(db);
        kes::PlotComputer::NaturalApplied applied;
        computer.recalcPlots(1, {}, &applied);
        QCOMPARE(applied.complete, summedByTheLoad);
        QCOMPARE(applied.yearId, farm.year);
        const QString sum = QStringLiteral(
            "select sum(round(d.col_naw_natur_tn * p.pow_h, 2)) from t_plan_nawozovy p join t_plan_nawozovy_natural_detail d "
            "on d.id_plan_nawozovy = p.id where p.id_info = 1 and p.id_year = ? and d.id_naw_natural = ?");
        if (summedByTheLoad)
            for (qint64 code : {1400001, 1100001})
                QVERIFY2(applied.byCode.value(code) == db.scalar(sum, {farm.year, code}).toDouble(), qPrintable(QString::number(code)));
    }

    // A cancel, even after the last row and the plot computations, leaves the register,
    // the plots and the balances as they were.
    void cancelledLoadWritesNothing()
    {
        Farm farm;
        kes::Database &db = farm.prog.dm().db();
        RegisterImport imp(farm.prog.dm(), 1);
        readSampleAssigningLiquid(imp, 25);
        const QString state = QStringLiteral(
            "select (select count(*) from t_plan_nawozovy_natural_detail) || '/' || "
            "(select group_concat(ifnull(Field_5, '-') || ifnull(Daw_nn_N_pl, '-')) from t_plan_nawozovy) || '/' || "
            "(select group_concat(ifnull(col_inv, '-') || ifnull(saldo, '-')) from t_list_natural)");
        const QString before = db.scalar(state).toString();
        qint64 lastTotal = 0;
        QVERIFY_THROWS_EXCEPTION(ImportCancelled, imp.load(1, [&](qint64 done, qint64 total) {
            lastTotal = total;
            return done < total;
        }));
        QVERIFY(lastTotal > 0);
        QCOMPARE(db.scalar(state).toString(), before);
        QCOMPARE(imp.load(1).loaded, 4); // the rows are still there to load
    }
};

QTEST_GUILESS_MAIN(TestRegisterImport)
#include "tst_register_import.moc"
