// Running reports from the program's reports folder: open_report and its refusals, the
// title page and the herd report read back from PDF, and the print procedure of the
// "Wydruki" dialog (file names, combined document, export folder, contracts, messages).
#include "ReportFixture.h"
#include "herd/HerdReactions.h"
#include "ProgramFolder.h"
#include "reports/PrintRun.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace kes::reports;
using kes::test::RecordingHost;
using kes::test::TempProgram;

namespace {

const QDate kToday(2025, 3, 14);

struct Program
{
    TempProgram prog{TempProgram::SchemaOnly};
    kes::test::Farm farm;
    kes::test::Herd herd;
    RecordingHost host;

    explicit Program(const QString &clientName = QStringLiteral("GOSPODARSTWO TESTOWE"))
    {
        kes::test::installReportFiles(prog.dir());
        prog.db().exec("update t_options set programme_edition = ?",
                       {QStringLiteral("program azotanowy 2018 (Dz.U. 2018 poz. 1339; tabele jak w Dz.U. 2020 poz. 243)")});
        farm = kes::test::insertFarm(prog.db(), clientName);
        herd = kes::test::insertHerdCatalogue(prog.db());
    }
    PrintClient client() { return readPrintClient(prog.db(), farm.client); }
    PrintOutcome print(const QStringList &reports, PrintMode mode, bool combine = false)
    {
        return runPrintReports(prog.dm(), host, client(), PrintRequest{reports, combine, mode}, ReportOptions{kToday, {}});
    }
    QString exportDir() const { return QDir(prog.dir()).filePath(QStringLiteral("export")); }
    QStringList exported() const { return QDir(exportDir()).entryList(QDir::Files, QDir::Name); }
    // A shown report written to a PDF, as text (KES_KEEP_PDF=<folder> keeps the PDFs to look at).
    QString shownText(int i = 0)
    {
        const QString pdf = QDir(prog.dir()).filePath(QStringLiteral("shown%1.pdf").arg(i));
        exportPdf(host.shown.at(i).prepared.pages, pdf);
        if (qEnvironmentVariableIsSet("KES_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KES_KEEP_PDF") + QStringLiteral("/%1.pdf").arg(host.shown.at(i).name));
        return kes::test::pdfText(pdf);
    }
};

// A contract document of one line, "Umowa <number> z <buyer>", for each contract of the
// client and year that `alsoWhere` keeps.
void writeContractReport(const QString &dir, const char *alsoWhere)
{
    kes::test::writeReportFile(dir, QStringLiteral("Umowa.sql"),
                               QByteArray("select c.id, c.nom_contract, c.name_client from t_contract c "
                                          "where c.id_info = :I and c.id_year = :D")
                                   + alsoWhere);
    kes::test::writeReportFile(dir, QStringLiteral("Umowa.krt"),
                               "{\"kestrolan-report\": 1, \"sections\": [{\"dataset\": \"frxDBDatasetReport\","
                               "\"data\": {\"height\": 8, \"cells\": [{\"text\": \"Umowa {{nom_contract}} z {{name_client}}\"}]}}]}");
}

} // namespace

class TestReportRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("contract number") << "12/2024" << "12_2024";
        QTest::newRow("all ten characters") << "a<b>c/d?e*f\"g;h:i|j\\k" << "a_b_c_d_e_f_g_h_i_j_k";
        QTest::newRow("Polish letters and dots stay") << "Łąka Żółta.. sp. j." << "Łąka Żółta.. sp. j.";
    }
    void replaceString()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Replace_String(text), expected);
    }

    // The refusal looks at substrings in any case, so a column name containing a word is
    // refused too; nothing is run.
    void forbiddenWordsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("insert lower case") << QByteArray("insert into t_year (year) values ('1999')");
        QTest::newRow("insert mixed case") << QByteArray("select 1 as x;\nInSeRt into t_year (year) values ('1999')");
        QTest::newRow("column containing update") << QByteArray("select id as last_update from t_year");
        QTest::newRow("delete in a comment") << QByteArray("-- delete\nselect * from t_year");
        QTest::newRow("execute") << QByteArray("select 'EXECUTE' from t_year");
    }
    void forbiddenWordsAreRefused()
    {
        QFETCH(QByteArray, sql);
        Program p;
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("zly.sql"), sql);
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("zly"), QStringLiteral("1"), QStringLiteral("1")));
        QCOMPARE(p.prog.messages().shown, QStringList{QStringLiteral("Błąd żądania")});
        QVERIFY(p.prog.messages().errors.isEmpty());
        QVERIFY(p.host.shown.isEmpty());
        QCOMPARE(p.prog.db().scalar(QStringLiteral("select count(*) from t_year")).toInt(), 2);
    }

    // A line ".include P" of a query stands for P.sqlpart: text around it stays, a part
    // that is missing or includes another one is refused, and the forbidden words are
    // looked for in the whole text.
    void queryPartsAreIncluded()
    {
        Program p;
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("wspolna.sqlpart"), "select kod from wybor");
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("dobry.sql"),
                                   "-- wybór\nwith wybor(kod) as (select 'P2O5')\n  .include Wspolna  \norder by 1");
        QCOMPARE(readReportSql(QStringLiteral("dobry")),
                 QStringLiteral("-- wybór\nwith wybor(kod) as (select 'P2O5')\nselect kod from wybor\norder by 1"));

        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("brak.sql"), ".include nie_ma");
        try {
            readReportSql(QStringLiteral("brak"));
            QFAIL("a missing part was read");
        } catch (const MissingReportFile &e) {
            QVERIFY2(e.message().contains(QLatin1String("nie_ma.sqlpart")), qPrintable(e.message()));
        }
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("zagniezdzona.sqlpart"), ".include wspolna");
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("podwojna.sql"), ".include zagniezdzona");
        QVERIFY_THROWS_EXCEPTION(ReportError, readReportSql(QStringLiteral("podwojna")));
        // A name that is not a plain file name never leaves the reports folder.
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("sciezka.sql"), ".include ../wspolna");
        QVERIFY_THROWS_EXCEPTION(ReportError, readReportSql(QStringLiteral("sciezka")));

        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("zla.sqlpart"), "delete from t_year");
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("zly.sql"), ".include zla");
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("zly"), QStringLiteral("1"), QStringLiteral("1")));
        QCOMPARE(p.prog.messages().shown, QStringList{QStringLiteral("Błąd żądania")});
        QCOMPARE(p.prog.db().scalar(QStringLiteral("select count(*) from t_year")).toInt(), 2);
    }

    // A statement that changes data without one of the words is still refused by the
    // read-only report query.
    void reportQueryCannotChangeData()
    {
        Program p;
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("zly.sql"), "replace into t_year (id, year) values (1, '1999')");
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("zly"), QStringLiteral("1"), QStringLiteral("1")));
        QCOMPARE(p.prog.messages().errors.size(), 1);
        QCOMPARE(p.prog.db().scalar(QStringLiteral("select year from t_year where id = 1")).toString(), QStringLiteral("2024"));
    }

    // Report query files that would act on the file itself: re-key it (after which one
    // ordinary save leaves a file no key opens), change its cipher or its write rules, or
    // attach a plain copy and export everything into it. Each is refused while it is
    // prepared, from the preview command and from the print dialog alike, and the file
    // still opens with its key and passes the integrity check after a save.
    void reportQueryCannotTouchTheFile_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("printDialog");
        QTest::addColumn<bool>("attachFirst");
        const QList<QPair<const char *, QString>> attacks{
            {"pragma key", "PRAGMA key = 'inny klucz'"},
            {"pragma rekey", "PRAGMA rekey = 'inny klucz'"},
            {"pragma cipher", "PRAGMA cipher = 'aes-256-cbc'"},
            {"pragma kdf_iter", "PRAGMA kdf_iter = 4000"},
            {"pragma synchronous", "PRAGMA synchronous = OFF"},
            {"pragma writable_schema", "PRAGMA writable_schema = 1"},
            {"attach without key", "ATTACH DATABASE '%1' AS plain KEY ''"},
            {"export to attached", "SELECT sqlcipher_export('plain')"},
            {"export in a select", "SELECT id, sqlcipher_export('plain') AS x FROM t_year"},
        };
        for (const auto &[name, sql] : attacks) {
            const bool attach = sql.contains(QLatin1String("export"));
            QTest::newRow(qPrintable(QStringLiteral("%1, preview").arg(QLatin1String(name)))) << sql << false << attach;
            QTest::newRow(qPrintable(QStringLiteral("%1, print dialog").arg(QLatin1String(name)))) << sql << true << attach;
        }
    }
    void reportQueryCannotTouchTheFile()
    {
        QFETCH(QString, sql);
        QFETCH(bool, printDialog);
        QFETCH(bool, attachFirst);
        Program p;
        const QString plain = QDir(p.prog.dir()).filePath(QStringLiteral("plain.db"));
        kes::Database &db = p.prog.db();
        const QVariant synchronous = db.scalar(QStringLiteral("PRAGMA synchronous"));
        QFile empty(plain); // an existing file: the connection does not create files
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        if (attachFirst) // as a previous report file could have left it
            db.exec(QStringLiteral("ATTACH DATABASE ? AS plain KEY ''"), {plain});
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("title.sql"), QString(sql).replace("%1", plain).toUtf8());

        if (printDialog) {
            QVERIFY(!p.print({QStringLiteral("title")}, PrintMode::Pdf).completed);
        } else {
            QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("title"), QString::number(p.farm.year),
                                 QString::number(p.farm.client)));
        }
        QCOMPARE(p.prog.messages().errors.size(), 1);
        QVERIFY2(p.prog.messages().errors.first().contains(QString::fromUtf8("tylko odczytywać")),
                 qPrintable(p.prog.messages().errors.first()));
        QVERIFY(p.host.shown.isEmpty());
        QVERIFY(p.exported().isEmpty());

        // Nothing was attached by the report, and nothing was exported into the attached file.
        const QList<QVariantMap> attached = db.selectAll(QStringLiteral("PRAGMA database_list"));
        QCOMPARE(attached.size(), attachFirst ? 2 : 1);
        if (attachFirst)
            db.exec(QStringLiteral("DETACH DATABASE plain"));
        QCOMPARE(QFileInfo(plain).size(), 0);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA writable_schema")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA synchronous")), synchronous);

        // An ordinary save afterwards, then the file as the next start finds it.
        db.exec(QStringLiteral("update t_info set name_firm = ? where id = ?"), {QStringLiteral("PO ZAPISIE"), p.farm.client});
        auto reopened = kes::Database::open(p.prog.databaseFile(), kes::ProgramFolder::databaseKey());
        QCOMPARE(reopened->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(reopened->scalar(QStringLiteral("select name_firm from t_info where id = ?"), {p.farm.client}).toString(),
                 QStringLiteral("PO ZAPISIE"));
    }

    // An empty herd list passes 0 and 0: the report is empty and no preview opens.
    void emptyReportOpensNoPreview()
    {
        Program p;
        kes::Dataset &herd = *p.prog.dm().t_obrot_stada;
        herd.open();
        const ReportIds ids = reportIdsOf(herd);
        QCOMPARE(ids.idYear, QStringLiteral("0"));
        QCOMPARE(ids.idInfo, QStringLiteral("0"));
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("ObrotStada"), ids.idYear, ids.idInfo));
        QCOMPARE(p.prog.messages().shown, QStringList{QStringLiteral("Raport jest pusty")});
        QVERIFY(p.host.shown.isEmpty());
    }

    void missingReportFileIsReported()
    {
        Program p;
        QVERIFY(QFile::remove(QDir(p.prog.dir()).filePath(QStringLiteral("reports/Plita.sql"))));
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("Plita"), QStringLiteral("1"), QStringLiteral("1")));
        QCOMPARE(p.prog.messages().errors.size(), 1);
        QVERIFY(p.prog.messages().errors.first().contains(QLatin1String("Plita.sql")));
    }

    // File names are matched without regard to case.
    void titlePageCarriesTheClientsData()
    {
        Program p;
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("TITLE"), QString::number(p.farm.year),
                            QString::number(p.farm.client), ReportOptions{kToday, {}}));
        QCOMPARE(p.host.shown.size(), 1);
        QVERIFY(p.host.shown.first().pdfPath.isEmpty());
        const QString text = kes::test::squeezed(p.shownText());
        for (const char *expected :
             {"PLAN NAWOŻENIA", "na rok gospodarczy 2024/2025", "Numer identyfikacyjny gospodarstwa: 123456781",
              "Imię i nazwisko rolnika (Nazwa): GOSPODARSTWO TESTOWE", "Adres: Żółwin, ul. Źródlana 7",
              "Kod pocztowy, poczta: 62-260 Łubowo", "Gmina: Łubowo", "Powiat: gnieźnieński", "Województwo: WIELKOPOLSKIE",
              "2025 (od 01.07.2024 do 30.06.2025)", "Okres raportowania obrotu stada: od 01.07.2023 do 30.06.2024",
              "Data sporządzenia: 14.03.2025", "Tabele współczynników: program azotanowy 2018", "Strona 1 z 1",
              "Data wydruku: 14.03.2025 · Współczynniki i tabele: program azotanowy 2018"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    // The edition comes from the database's setting; a database without it prints the date alone.
    void stampTakesTheEditionOfTheDatabase()
    {
        Program p;
        p.prog.db().exec("alter table t_options rename to t_options_old");
        p.prog.db().exec("create table t_options (prog_ver TEXT)");
        QCOMPARE(programmeEdition(p.prog.db()), QString());
        kes::test::insertHerdRows(p.prog.db(), p.herd, p.farm);
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("ObrotStada"), QString::number(p.farm.year),
                            QString::number(p.farm.client), ReportOptions{kToday, {}}));
        QCOMPARE(p.host.shown.first().prepared.stamp(0), QStringLiteral("Data wydruku: 14.03.2025"));
    }

    // Rows of the client and year only, grouped by animal group, with group and overall
    // sums; housing systems that do not apply to a type are empty and left out of sums.
    void herdReportCarriesTurnoverAndTotals()
    {
        Program p;
        kes::test::insertHerdRows(p.prog.db(), p.herd, p.farm);
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("ObrotStada"), QString::number(p.farm.year),
                            QString::number(p.farm.client), ReportOptions{kToday, {}}));
        const QString text = kes::test::squeezed(p.shownText());
        for (const char *expected :
             {"PRODUKCJA ZWIERZĘCA", "rok gospodarczy 2025", "Numer identyfikacyjny gospodarstwa: 123456781",
              "Okres raportowania: od 01.07.2023 do 30.06.2024",
              // row: months, start, births, moved in, bought, admissions, moved out, sold, died,
              // disposals, end, throughput, average, DJP coefficient, DJP
              "1 Krowy mleczne 12,00 10 2 0 1 3 0 3 0 3 10 10,00 10,00 1,0 10,00",
              "3 Tuczniki 4,00 40 0 0 100 100 0 95 0 95 45 97,50 32,50 0,14 4,55",
              "Razem w grupie 15 2 2 1 5 1 3 1 5 15 15,00 15,00 13,50",
              "Ogółem 55 2 2 101 105 1 98 1 100 60 112,50 47,50 18,05",
              // production: deep litter, shallow litter with liquid manure, litter-free, open
              "1 Krowy mleczne 6,00 60,00 300,00 4,00 32,00 160,00 12,50 37,50 497,50",
              "3 Tuczniki 32,50 58,50 310,70 310,70",
              "Ogółem 11,00 97,50 487,25 4,00 32,00 160,00 12,50 37,50 32,50 58,50 310,70 995,45",
              "Ogółem DJP w gospodarstwie: 18,05",
              "Azot w nawozach naturalnych wyprodukowanych w gospodarstwie: 995,45 kg N",
              "Data wydruku: 14.03.2025 · Współczynniki i tabele: program azotanowy 2018", "Strona 1 z 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QLatin1String("777")));  // another year
        QVERIFY(!text.contains(QLatin1String("999"))); // a system the type does not have
    }

    // The worked farm of data/README.md entered on the shipped database through the herd
    // reactions: the herd report prints the programme's figures and the totals worked by hand
    // there (126.3 DJP; 2619.92 + 1466.14 + 2622.00 + 940.80 = 7648.86 kg N), with the edition.
    void herdReportOfTheWorkedFarm()
    {
        TempProgram prog;
        prog.migrate();
        kes::test::installReportFiles(prog.dir());
        kes::TDM &dm = prog.dm();
        dm.db().exec("insert into t_info (code_firm, name_firm, id_year) values ('123456781', 'GOSPODARSTWO PRZYKŁADOWE', "
                     "(select id from t_year where year = '2025'))");
        kes::herd::installHerdReactions(dm);
        dm.connect_table();
        struct Line
        {
            int type, heads;
            const char *housing;
        };
        for (const Line &l : {Line{3, 40, "pl_ob_col_sr"}, Line{10, 14, "pl_ob_col_sr"}, Line{7, 10, "pl_ob_col_sr"}, Line{6, 9, "pl_ob_col_sr"},
                              Line{5, 12, "pl_ob_col_sr"}, Line{19, 300, "bz_col_sr"}, Line{47, 3000, "bz_col_sr"}}) {
            dm.t_obrot_stada->append();
            dm.t_obrot_stada->setValue("id_type_animal", l.type);
            dm.t_obrot_stada->setValue("Il_mies_grup", 12);
            dm.t_obrot_stada->setValue("stan_na_pocz", l.heads);
            dm.t_obrot_stada->setValue(l.housing, double(l.heads));
            dm.t_obrot_stada->post();
        }
        QVERIFY(prog.messages().errors.isEmpty());
        const QString idYear = dm.db().scalar("select id from t_year where year = '2025'").toString();
        const QString idInfo = dm.db().scalar("select id from t_info").toString();
        RecordingHost host;
        QVERIFY(open_report(dm, host, QStringLiteral("ObrotStada"), idYear, idInfo, ReportOptions{kToday, {}}));
        const QString pdf = QDir(prog.dir()).filePath(QStringLiteral("herd.pdf"));
        exportPdf(host.shown.first().prepared.pages, pdf);
        if (qEnvironmentVariableIsSet("KES_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KES_KEEP_PDF") + QStringLiteral("/worked-farm-herd.pdf"));
        const QString text = kes::test::squeezed(kes::test::pdfText(pdf));
        for (const char *expected :
             {// cows: 40 x 14.8 = 592 t at 3.3 -> 1953.60; 40 x 7.6 = 304 m3 at 3.2 -> 972.80
              "592,00 1953,60 304,00 972,80 2926,40",
              // pigs: 300 x 1.9 = 570 m3 at 4.6; hens: 3000 x 0.014 = 42 t at 22.4
              "300,00 570,00 2622,00", "3000,00 42,00 940,80",
              "Ogółem DJP w gospodarstwie: 126,30",
              "Azot w nawozach naturalnych wyprodukowanych w gospodarstwie: 7648,86 kg N",
              "Data wydruku: 14.03.2025 · Współczynniki i tabele: program azotanowy 2018 (Dz.U. 2018 poz. 1339; tabele jak w Dz.U. 2020 poz. 243)"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }

    // PDF mode writes one file per report, named after the client and year, into an
    // export folder it creates; the closing question opens the folder on Yes only.
    void pdfModeWritesOneFilePerReport_data()
    {
        QTest::addColumn<bool>("openFolder");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void pdfModeWritesOneFilePerReport()
    {
        QFETCH(bool, openFolder);
        Program p;
        kes::test::insertHerdRows(p.prog.db(), p.herd, p.farm);
        p.prog.messages().answers = {openFolder};
        QVERIFY(!QDir(p.exportDir()).exists());
        const PrintOutcome out = p.print({QStringLiteral("ObrotStada"), QStringLiteral("title")}, PrintMode::Pdf);
        QVERIFY(out.completed);
        QCOMPARE(p.exported(), (QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Obrót stada.pdf"),
                                            QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Strona tytułowa.pdf")}));
        QCOMPARE(out.files.size(), 2);
        QVERIFY(out.files.first().endsWith(QStringLiteral("Strona tytułowa.pdf"))); // order of the boxes
        QVERIFY(kes::test::pdfText(out.files.last()).contains(QStringLiteral("PRODUKCJA ZWIERZĘCA")));
        QCOMPARE(p.prog.messages().asked, QStringList{kExportQuestion});
        QCOMPARE(p.host.openedFolders, openFolder ? QStringList{QDir(p.exportDir()).absolutePath()} : QStringList{});
        QVERIFY(p.host.shown.isEmpty());
    }

    // With "Połącz w jeden raport" only the combined file is written, its pages in the order
    // of the boxes whatever the order of ticking; each page keeps its orientation.
    void combinedDocumentFollowsTheBoxOrder()
    {
        Program p;
        kes::test::insertHerdRows(p.prog.db(), p.herd, p.farm);
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out = p.print({QStringLiteral("ObrotStada"), QStringLiteral("title")}, PrintMode::Pdf, true);
        QCOMPARE(p.exported(), QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Plan Nawozowy.pdf")});
        const QString pdf = out.files.first();
        const QList<QSizeF> sizes = kes::test::pdfPageSizes(pdf);
        QVERIFY(sizes.size() >= 2);
        QVERIFY(kes::test::pdfText(pdf, 1).contains(QStringLiteral("PLAN NAWOŻENIA")));
        QVERIFY(sizes[0].height() > sizes[0].width());
        QVERIFY(kes::test::pdfText(pdf, 2).contains(QStringLiteral("PRODUKCJA ZWIERZĘCA")));
        QVERIFY(sizes[1].width() > sizes[1].height());
    }

    // Preview mode shows the reports one after another with their PDF names ready for
    // saving, and asks nothing at the end.
    void previewModeShowsEachReport()
    {
        Program p;
        kes::test::insertHerdRows(p.prog.db(), p.herd, p.farm);
        const PrintOutcome out = p.print({QStringLiteral("title"), QStringLiteral("ObrotStada")}, PrintMode::Preview);
        QCOMPARE(out.previewed, (QStringList{QStringLiteral("title"), QStringLiteral("ObrotStada")}));
        QCOMPARE(p.host.shown.size(), 2);
        QVERIFY(p.host.shown[1].pdfPath.endsWith(QStringLiteral("/export/123456781 GOSPODARSTWO TESTOWE (2025) Obrót stada.pdf")));
        QVERIFY(p.prog.messages().asked.isEmpty());
        QVERIFY(p.exported().isEmpty());
    }

    // A client name cannot make a file land outside the export folder.
    void clientNameCannotLeaveTheExportFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("slashes") << "../../OUT/ZLY" << "123456781 .._.._OUT_ZLY (2025) Strona tytułowa.pdf";
        QTest::newRow("dots only") << ".." << "123456781 .. (2025) Strona tytułowa.pdf";
        QTest::newRow("backslash and drive") << "C:\\Windows\\x" << "123456781 C__Windows_x (2025) Strona tytułowa.pdf";
        QTest::newRow("line break") << "A\nB" << "123456781 A_B (2025) Strona tytułowa.pdf";
    }
    void clientNameCannotLeaveTheExportFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        Program p(name);
        p.prog.messages().defaultAnswer = false;
        QVERIFY(p.print({QStringLiteral("title")}, PrintMode::Pdf).completed);
        QCOMPARE(p.exported(), QStringList{fileName});
        // Nothing else was written anywhere in the program folder.
        QStringList pdfs;
        QDirIterator it(p.prog.dir(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            pdfs << it.next();
        QCOMPARE(pdfs.size(), 1);
    }

    // A farm name too long for a file name is shortened in the file's name: the documents
    // of the farm are still written, with the farm number, the year and the title whole.
    void longClientNameIsShortenedInTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Polish letters") << QString(130, QChar(0x017B)); // 260 bytes in UTF-8
        QTest::newRow("plain letters") << QString(300, QLatin1Char('A'));
        QTest::newRow("just too long") << QString(225, QLatin1Char('B'));
    }
    void longClientNameIsShortenedInTheFileName()
    {
        QFETCH(QString, name);
        Program p(name);
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out = p.print({QStringLiteral("title"), QStringLiteral("Plan")}, PrintMode::Pdf, true);
        QVERIFY2(out.completed, qPrintable(p.prog.messages().errors.join(QLatin1Char('\n'))));
        const QStringList files = p.exported();
        QCOMPARE(files.size(), 1);
        const QString file = files.first();
        QVERIFY(file.startsWith(QStringLiteral("123456781 ") + name.left(20)));
        QVERIFY(file.endsWith(QStringLiteral(" (2025) Plan Nawozowy.pdf")));
        // Room is left for the temporary name the PDF is first written under.
        QVERIFY(file.toUtf8().size() <= 248);
        QVERIFY(name.startsWith(file.mid(10, file.indexOf(QStringLiteral(" (2025)")) - 10)));
    }

    // The title page is always output; an empty report gets its own message; documents
    // whose files are not installed are named in a message, and the run goes on.
    void emptyAndMissingReportsDoNotStopTheRun()
    {
        Program p;
        p.prog.migrate(); // the storage table comes with the start-up updates
        QVERIFY(QFile::remove(QDir(p.prog.dir()).filePath(QStringLiteral("reports/Raport_PZS.sql"))));
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out =
            p.print({QStringLiteral("title"), QStringLiteral("ObrotStada"), QStringLiteral("Plan"), QStringLiteral("Rejestr"),
                     QStringLiteral("Raport_PZS"), QStringLiteral("Plita"), QStringLiteral("Umowa")},
                    PrintMode::Pdf);
        QVERIFY(out.completed);
        QCOMPARE(p.prog.messages().shown, (QStringList{QStringLiteral("Raport \"Obrót stada\" jest pusty."),
                                                       QStringLiteral("Raport \"Plan nawożenia\" jest pusty."),
                                                       QStringLiteral("Raport \"Rejestr nawożenia\" jest pusty."),
                                                       QStringLiteral("Raport \"Składowanie nawozów naturalnych\" jest pusty."),
                                                       QStringLiteral("Raport \"Umowy\" jest pusty.")}));
        const QStringList errors = p.prog.messages().errors;
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith(QStringLiteral("Raport \"Raport obrotu nawozami w gospodarstwie\" nie jest dostępny.")));
        QVERIFY(errors[0].contains(QLatin1String("Raport_PZS.sql")));
        QCOMPARE(p.exported(), QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Strona tytułowa.pdf")});
        QCOMPARE(p.prog.messages().asked.size(), 1);
    }

    // An SQL error is shown in the error box and ends the run: no later report, no question.
    void sqlErrorEndsTheRun()
    {
        Program p;
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("ObrotStada.sql"), "select brak from nie_ma_tabeli");
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("Plita.sql"), "select 1 as x");
        kes::test::writeReportFile(p.prog.dir(), QStringLiteral("Plita.krt"), "{\"kestrolan-report\": 1}");
        const PrintOutcome out =
            p.print({QStringLiteral("ObrotStada"), QStringLiteral("Plita")}, PrintMode::Pdf);
        QVERIFY(!out.completed);
        QCOMPARE(p.prog.messages().errors.size(), 1);
        QVERIFY(p.exported().isEmpty());
        QVERIFY(p.prog.messages().asked.isEmpty());
    }

    // One document per contract of the client and year, named by its number.
    void contractsGiveOneFileEach()
    {
        Program p;
        writeContractReport(p.prog.dir(), " and c.name_client <> 'bez umowy'");
        auto contract = [&](qint64 year, const char *number, const char *buyer) {
            kes::test::insertRow(p.prog.db(), QStringLiteral("t_contract"),
                                 {{"id_info", p.farm.client}, {"id_year", year}, {"nom_contract", number}, {"name_client", buyer}});
        };
        contract(p.farm.year, "12/2024", "Jan Kowalski");
        contract(p.farm.year, "7", "Anna Nowak");
        contract(p.farm.otherYear, "1/2023", "Inny rok");
        contract(p.farm.year, "99", "bez umowy"); // not returned by the report's query
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out = p.print({QStringLiteral("Umowa")}, PrintMode::Pdf);
        QCOMPARE(p.exported(), (QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Umowa Nr12_2024.pdf"),
                                            QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Umowa Nr7.pdf")}));
        const QString text = kes::test::squeezed(kes::test::pdfText(out.files.first()));
        QVERIFY(text.contains(QStringLiteral("Umowa 12/2024 z Jan Kowalski")));
        QVERIFY(!text.contains(QStringLiteral("Anna Nowak")));
    }

    // Contracts whose numbers give the same file name each keep their own file.
    void contractsWithTheSameFileNameDoNotOverwriteEachOther()
    {
        Program p;
        writeContractReport(p.prog.dir(), "");
        const QList<QPair<const char *, const char *>> contracts{
            {"1/2024", "Jan Kowalski"}, {"1:2024", "Anna Nowak"}, {"7", "Piotr Wiśniewski"}, {"7", "Maria Wójcik"}, {"1/2024", "Ewa Lis"}};
        for (const auto &[number, buyer] : contracts)
            kes::test::insertRow(p.prog.db(), QStringLiteral("t_contract"),
                                 {{"id_info", p.farm.client}, {"id_year", p.farm.year}, {"nom_contract", number}, {"name_client", buyer}});
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out = p.print({QStringLiteral("Umowa")}, PrintMode::Pdf);
        const QString prefix = QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) ");
        const QStringList names{QStringLiteral("Umowa Nr1_2024.pdf"), QStringLiteral("Umowa Nr1_2024 (2).pdf"),
                                QStringLiteral("Umowa Nr7.pdf"), QStringLiteral("Umowa Nr7 (2).pdf"),
                                QStringLiteral("Umowa Nr1_2024 (3).pdf")};
        QCOMPARE(out.files.size(), contracts.size());
        for (int i = 0; i < contracts.size(); ++i) {
            QCOMPARE(QFileInfo(out.files[i]).fileName(), prefix + names[i]);
            QVERIFY(kes::test::squeezed(kes::test::pdfText(out.files[i])).contains(QString::fromUtf8(contracts[i].second)));
        }
        QCOMPARE(p.exported().size(), contracts.size());
    }
};

QTEST_MAIN(TestReportRunner)
#include "tst_report_runner.moc"
