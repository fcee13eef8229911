// The plan, register and fertiliser-turnover documents rendered from a farm written as
// stored rows, read back from PDF: the client header, the farming year, the figures of
// each plot and application, the totals that add up, the warnings and the page numbers.
#include "ReportFixture.h"
#include "reports/PrintRun.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kes::reports;
using kes::test::RecordingHost;
using kes::test::TempProgram;

namespace {

const QDate kToday(2025, 3, 14);

struct Program
{
    TempProgram prog{TempProgram::SchemaAndSeed};
    kes::test::Farm farm;
    kes::test::PlanFarm plan;
    RecordingHost host;

    Program()
    {
        prog.migrate();
        kes::test::installReportFiles(prog.dir());
        // The shipped soil, crop and term tables stay; the fixture brings its own commune.
        prog.db().execBatch(QStringLiteral("delete from t_Woj where id = 912; delete from t_Pow where id = 913; "
                                           "delete from t_Gmina where id = 914;"));
        farm = kes::test::insertFarm(prog.db());
        plan = kes::test::insertPlanRows(prog.db(), farm);
    }
    // Runs the report and returns its text, blanks squeezed (KES_KEEP_PDF=<folder> keeps the PDF).
    QString render(const QString &name)
    {
        host.shown.clear();
        if (!open_report(prog.dm(), host, name, QString::number(farm.year), QString::number(farm.client),
                         ReportOptions{kToday, {}}))
            return QStringLiteral("<not shown: %1>").arg(prog.messages().errors.join(QLatin1Char('\n')));
        const QString pdf = QDir(prog.dir()).filePath(name + QStringLiteral(".pdf"));
        exportPdf(host.shown.first().prepared.pages, pdf);
        if (qEnvironmentVariableIsSet("KES_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KES_KEEP_PDF") + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        return kes::test::squeezed(kes::test::pdfText(pdf));
    }
};

void expectAll(const QString &text, const QStringList &expected)
{
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(QStringLiteral("missing: ") + e + QStringLiteral("\n") + text));
}

} // namespace

class TestPlanDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every document: its title, the client header with farm number and address, the
    // farming year, page numbers and the document stamp; nothing of the other year.
    void everyDocumentCarriesTheClientHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("plan") << "plan" << "PLAN NAWOŻENIA";
        QTest::newRow("Rejestr") << "Rejestr" << "REJESTR NAWOŻENIA";
        QTest::newRow("Raport_PZS") << "Raport_PZS" << "RAPORT OBROTU NAWOZAMI W GOSPODARSTWIE";
        QTest::newRow("Rejestr_F") << "Rejestr_F" << "REJESTR NAWOŻENIA FOSFOREM";
        QTest::newRow("Rejestr_P") << "Rejestr_P" << "REJESTR NAWOŻENIA POTASEM";
        QTest::newRow("Rejestr_M") << "Rejestr_M" << "REJESTR NAWOŻENIA MAGNEZEM";
        QTest::newRow("Rejestr_W") << "Rejestr_W" << "REJESTR WAPNOWANIA";
    }
    void everyDocumentCarriesTheClientHeader()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        Program p;
        const QString t = p.render(name);
        expectAll(t, {title, QStringLiteral("rok gospodarczy 2024/2025"), QStringLiteral("Numer identyfikacyjny gospodarstwa: 123456781"),
                      QStringLiteral("GOSPODARSTWO TESTOWE, Żółwin, ul. Źródlana 7, 62-260 Łubowo"), QStringLiteral("Strona 1 z "),
                      QStringLiteral("Data wydruku: 14.03.2025")});
        QVERIFY(!t.contains(QStringLiteral("innego roku")));
        QVERIFY(!t.contains(QStringLiteral("9999")));
    }

    void planListsEveryPlotWithItsFiguresAndTotals()
    {
        Program p;
        const QString t = p.render(QStringLiteral("plan"));
        expectAll(t, {
            // plot data: area, crop, yield, kind, soil, contents, previous crop
            QStringLiteral("1 A 123/4, 125 10,50 10,00 Pszenica ozima 6,00 ozima niska średnia wysoka Obornik bydlęcy 25,00"),
            QStringLiteral("średnia - grunty"), QStringLiteral("pH 4,6-5,0"),
            QStringLiteral("3 C 301/2 0,333 0,333 Łąka trwała 5,00 wieloletnia"),
            QStringLiteral("Razem 13,333 12,833"),
            // nitrogen: Field_1 .. Field_8
            QStringLiteral("1 A Pszenica ozima 10,00 55,80 150,00 180,00 83,33 95,50 94,20 942,00 101,38"),
            QStringLiteral("2 B Kukurydza na ziarno 2,50 35,40 208,00 170,00 122,35 51,60 120,00 300,00 43,00"),
            QStringLiteral("Razem 12,833 1242,00"),
            // needs per ha and on the plot
            QStringLiteral("1 A Pszenica ozima 10,00 86,25 862,50 156,00 1560,00 21,00 210,00 2,50 25,00"),
            QStringLiteral("3 C Łąka trwała 0,333 30,00 9,99 60,00 19,98 12,00 4,00 1,20 0,40"),
            QStringLiteral("Razem 12,833 972,49 1779,98 239,00 25,40"),
        });
    }

    void registerListsApplicationsPerPlotWithWarnings()
    {
        Program p;
        const QString t = p.render(QStringLiteral("Rejestr"));
        expectAll(t, {
            QStringLiteral("Działka rolna A (dz. ewid. 123/4, 125) – pow. nawożona 10,00 ha – Pszenica ozima, plon 6,00 t/ha"),
            // the full date, the actual term, the manure at 30 t/ha: 180 kg N/ha, 1800 kg N, 54 effective
            QStringLiteral("1 15.09.2024 Jesień rzeczywisty naturalny Obornik bydlęcy 30,00 t/ha 300,00 t 180,00 1800,00 54,00"),
            // month and year only when the full date is not to be printed; imported ISO dates
            QStringLiteral("2 03.2025 Wiosna planowany mineralny Saletra amonowa 34 200,00 kg/ha 2000,00 kg 68,00 680,00 68,00"),
            QStringLiteral("3 02.04.2025 Wiosna planowany mineralny Polifoska NPKMg 15-15-15-2 100,00 kg/ha 1000,00 kg 15,00 150,00 15,00"),
            QStringLiteral("Razem na działce A 263,00 2630,00 137,00"),
            QStringLiteral("Azot z nawozów naturalnych: 180,00 kg N/ha"),
            QStringLiteral("Dawka azotu z nawozów naturalnych przekracza 170 kg N/ha."),
            QStringLiteral("Pokrycie zapotrzebowania na azot przekracza 100%."),
            QStringLiteral("4 10.04.2025 Wiosna planowany naturalny Gnojowica świńska 20,00 m³/ha 50,00 m³ 86,00 215,00 51,60"),
            QStringLiteral("Działka rolna C (dz. ewid. 301/2)"),
            QStringLiteral("Azot zastosowany w gospodarstwie ogółem [kg N] 2845,00"),
        });
        // Plot B has no warning: the only warning lines are plot A's.
        QCOMPARE(t.count(QStringLiteral("Uwaga:")), 1);
    }

    // Quantities held, applied, sold and left per fertiliser, summed per unit; the nitrogen
    // of each quantity summed over the farm. The other year's list row stays out.
    void turnoverListsEveryFertiliser()
    {
        Program p;
        const QString t = p.render(QStringLiteral("Raport_PZS"));
        expectAll(t, {
            QStringLiteral("Nawozy naturalne stałe [t]"),
            QStringLiteral("1 Obornik bydlęcy z produkcji 6,00 kg N/t 400,00 300,00 40,00 60,00 85,00 2400,00 1800,00 240,00 360,00"),
            QStringLiteral("Nawozy naturalne płynne [m³]"),
            QStringLiteral("2 Gnojowica świńska z produkcji 4,30 kg N/m³ 120,00 50,00 0,00 70,00 41,67 516,00 215,00 0,00 301,00"),
            QStringLiteral("Nawozy mineralne [kg]"),
            QStringLiteral("3 Polifoska NPKMg 15-15-15-2 zakupiony 15,00 % N 500,00 250,00 250,00 50,00 75,00 37,50 37,50"),
            QStringLiteral("4 Saletra amonowa 34 zakupiony 34,00 % N 3000,00 2000,00 1000,00 66,67 1020,00 680,00 340,00"),
            QStringLiteral("Razem [kg] 3500,00 2250,00 1250,00 1095,00 717,50 377,50"),
            QStringLiteral("Azot we wszystkich nawozach gospodarstwa [kg N] 4011,00 2732,50 240,00 1038,50"),
        });
        QVERIFY(!t.contains(QStringLiteral("Obornik z innego roku")));
    }

    // The nutrient registers: need, what natural and mineral fertilisers brought (dose x
    // content), the balance per hectare and on the plot, totals over the plots.
    void nutrientRegistersBalanceNeedAndApplications_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("phosphorus") << "Rejestr_F" << QStringList{
            "86,25 90,00 15,00 105,00 18,75 862,50 1050,00 187,50", "40,00 40,00 0,00 40,00 0,00 100,00 100,00 0,00",
            "30,00 0,00 0,00 0,00 -30,00 9,99 0,00 -9,99", "Razem 12,833 972,49 1150,00 177,51", "P2O5 [kg/ha]"};
        QTest::newRow("potassium") << "Rejestr_P" << QStringList{
            "156,00 210,00 15,00 225,00 69,00 1560,00 2250,00 690,00", "Razem 12,833 1779,98 2375,00 595,02", "K2O [kg/ha]"};
        QTest::newRow("magnesium") << "Rejestr_M" << QStringList{
            "21,00 45,00 2,00 47,00 26,00 210,00 470,00 260,00", "Razem 12,833 239,00 495,00 256,00", "MgO [kg/ha]"};
        QTest::newRow("lime") << "Rejestr_W" << QStringList{
            "2,500 0,129 0,000 0,129 -2,371 25,000 1,290 -23,710", "CaO [t/ha]", "Kwasowość (pH)"};
    }
    void nutrientRegistersBalanceNeedAndApplications()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        Program p;
        expectAll(p.render(name), expected);
    }

    // The stamp of every page carries the programme version and the fingerprint of the
    // rows: the same data give the same fingerprint, one changed figure another.
    void stampCarriesTheDataFingerprint()
    {
        Program p;
        const QString first = p.render(QStringLiteral("plan"));
        const QString fp = p.host.shown.first().prepared.fingerprint;
        QCOMPARE(fp.size(), 8);
        QVERIFY2(first.contains(QStringLiteral("Kestrolan " KESTROLAN_VERSION " · dane ") + fp), qPrintable(first));
        const auto &pages = p.host.shown.first().prepared.pages;
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(p.host.shown.first().prepared.stampVersion(i), QStringLiteral("Kestrolan " KESTROLAN_VERSION " · dane ") + fp);
        p.render(QStringLiteral("plan"));
        QCOMPARE(p.host.shown.first().prepared.fingerprint, fp);
        p.prog.db().exec(QStringLiteral("update t_plan_nawozovy set Field_7 = 942.01 where id = ?"), {p.plan.plotA});
        p.render(QStringLiteral("plan"));
        QVERIFY(p.host.shown.first().prepared.fingerprint != fp);
        // Another document of the same farm reads other rows.
        p.render(QStringLiteral("Rejestr"));
        QVERIFY(p.host.shown.first().prepared.fingerprint != fp);
    }

    // "Wydruki" with every box ticked and "Połącz w jeden raport": one file whose pages
    // follow the order of the boxes; the empty herd, storage and contract reports are
    // named in their messages.
    void combinedPrintFollowsTheBoxOrder()
    {
        Program p;
        p.prog.messages().defaultAnswer = false;
        const PrintOutcome out = runPrintReports(
            p.prog.dm(), p.host, readPrintClient(p.prog.db(), p.farm.client),
            PrintRequest{{QStringLiteral("Umowa"), QStringLiteral("Raport_PZS"), QStringLiteral("Plita"), QStringLiteral("Rejestr"),
                          QStringLiteral("Plan"), QStringLiteral("ObrotStada"), QStringLiteral("title")},
                         true, PrintMode::Pdf},
            ReportOptions{kToday, {}});
        QVERIFY(out.completed);
        QCOMPARE(out.files.size(), 1);
        QVERIFY(out.files.first().endsWith(QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Plan Nawozowy.pdf")));
        QStringList order;
        const int pages = int(kes::test::pdfPageSizes(out.files.first()).size());
        for (int i = 1; i <= pages; ++i) {
            const QString t = kes::test::pdfText(out.files.first(), i);
            const char *doc = t.contains(QStringLiteral("gospodarstwa rolnego")) ? "title"
                              : t.contains(QStringLiteral("REJESTR NAWOŻENIA")) ? "Rejestr"
                              : t.contains(QStringLiteral("RAPORT OBROTU NAWOZAMI")) ? "Raport_PZS"
                              : t.contains(QStringLiteral("PLAN NAWOŻENIA")) ? "Plan" : "?";
            if (order.isEmpty() || order.last() != QLatin1String(doc))
                order << QLatin1String(doc);
        }
        QCOMPARE(order, (QStringList{"title", "Plan", "Rejestr", "Raport_PZS"}));
        QCOMPARE(p.prog.messages().shown, (QStringList{QStringLiteral("Raport \"Obrót stada\" jest pusty."),
                                                       QStringLiteral("Raport \"Składowanie nawozów naturalnych\" jest pusty."),
                                                       QStringLiteral("Raport \"Umowy\" jest pusty.")}));
    }
};

QTEST_MAIN(TestPlanDocuments)
#include "tst_plan_documents.moc"
