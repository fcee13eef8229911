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
            QStringLiteral("1 A 123/4, 125 10,5 10,0 Pszenica ozima 6,00 ozima niska średnia wysoka Obornik bydlęcy 25,00"),
            QStringLiteral("średnia - grunty"), QStringLiteral("pH 4,6-5,0"),
            QStringLiteral("3 C 301/2 0,333 0,333 Łąka trwała 5,00 wieloletnia"),
            QStringLiteral("Razem 13,333 12,833"),
            // nitrogen: Field_1 .. Field_8
            QStringLiteral("1 A Pszenica ozima 10,0 55,80 150,00 180,00 83,33 95,50 94,20 942,00 101,38"),
            QStringLiteral("2 B Kukurydza na ziarno 2,5 35,40 208,00 170,00 122,35 51,60 120,00 300,00 43,00"),
            QStringLiteral("Razem 12,833 1242,00"),
            // needs per ha and on the plot
            QStringLiteral("1 A Pszenica ozima 10,0 86,25 862,50 156,00 1560,00 21,00 210,00 2,50 25,00"),
            QStringLiteral("3 C Łąka trwała 0,333 30,00 9,99 60,00 19,98 12,00 4,00 1,20 0,40"),
            QStringLiteral("Razem 12,833 972,49 1779,98 239,00 25,40"),
        });
    }

    void registerListsApplicationsPerPlotWithWarnings()
    {
        Program p;
        const QString t = p.render(QStringLiteral("Rejestr"));
        expectAll(t, {
            QStringLiteral("Działka rolna A (dz. ewid. 123/4, 125) – pow. nawożona 10,0 ha – Pszenica ozima, plon 6,00 t/ha"),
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
};

QTEST_MAIN(TestPlanDocuments)
#include "tst_plan_documents.moc"
