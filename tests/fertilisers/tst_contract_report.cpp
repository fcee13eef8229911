// The contract document "Umowa": one contract printed with its lines, and one PDF per
// contract from the print dialog, named by the contract number.
#include "ReportFixture.h"
#include "support/TestSupport.h"

#include "DataModule.h"
#include "reports/PrintRun.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kes;
using namespace kes::reports;
using namespace kes::test;

namespace {

// Holds two contracts of client 1 in 2024: 12/2024 with a manure line and a slurry line, and 13
// for WÓJCIK EWA with one slurry line. The list rows supply the fertiliser names and kinds 12 and
// 14.
struct Program
{
    TempProgram prog{TempProgram::SchemaOnly};
    RecordingHost host;
    qint64 first = 0;
    qint64 second = 0;

    Program()
    {
        prog.migrate();
        installReportFiles(prog.dir());
        prog.db().execBatch(QStringLiteral(R"(
            insert into t_year (id, year) values (902, '2024');
            insert into t_info (id, code_firm, name_firm, adress_firm, code_post, name_post, id_year)
                values (1, '123456781', 'KOWALSKI JAN', 'Stara Wieś 12', '26-800', 'Białobrzegi', 902);
            insert into t_list_natural (id, name, col_natural, col_Azot_tn, id_natural_fert, id_info, id_year) values
                (12001, 'Obornik z obory płytkiej (Bydło mleczne)', 40, 6.5, 12, 1, 902),
                (14003, 'Gnojowica z obory bezściółkowej (Świnie)', 300, 4.3, 14, 1, 902);
            insert into t_contract (id_info, id_year, nom_contract, data_contract, ident_saller, name_client, adr_client,
                                    ident_client, way_sale)
                values (1, 902, '12/2024', '15.03.2024', 'ABC123456', 'NOWAK ANNA', 'Nowa Wieś 3, 26-800 Białobrzegi',
                        'XYZ654321', 'przelew na rachunek zbywającego w ciągu 14 dni od dostawy');
            insert into t_contract (id_info, id_year, nom_contract, data_contract, name_client) values (1, 902, '13', '16.03.2024', 'WÓJCIK EWA');
            insert into t_contract_detail (id_contract, id_naw, col_naw, col_N, sale_data_beg, sale_data_end) values
                (1, 12001, 40, 6.5, '01.07.2023', '30.06.2024'),
                (1, 14003, 100, 4.3, '01.03.2024', '30.06.2024'),
                (2, 14003, 50, 4.3, '01.07.2023', '30.06.2024');
        )"));
        // The contracts are inserted without ids into an empty table, and the detail rows refer to
        // 1 and 2, so those are the ids they get.
        first = 1;
        second = 2;
    }
    // Exports the i-th shown report as a PDF into the program's directory and returns its text
    // squeezed for matching. When KES_KEEP_PDF is set, the PDF is also copied into the directory
    // it names.
    QString text(int i = 0)
    {
        const QString pdf = QDir(prog.dir()).filePath(QStringLiteral("umowa%1.pdf").arg(i));
        exportPdf(host.shown.at(i).prepared.pages, pdf);
        if (qEnvironmentVariableIsSet("KES_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KES_KEEP_PDF") + QStringLiteral("/Umowa%1.pdf").arg(i));
        return squeezed(pdfText(pdf));
    }
};

} // namespace

class TestContractReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneContractPrinted()
    {
        Program p;
        // The year and client ids are passed as strings, and the filter narrows the "Umowa" data
        // to the first contract.
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("Umowa"), QStringLiteral("902"), QStringLiteral("1"),
                            RowFilter{QStringLiteral("id"), p.first}));
        QCOMPARE(p.host.shown.size(), 1);
        const QString t = p.text();
        QVERIFY2(t.contains(QStringLiteral("UMOWA ZBYCIA NAWOZU NATURALNEGO")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Nr 12/2024")));
        QVERIFY(t.contains(QStringLiteral("W dniu 15.03.2024 między:")));
        QVERIFY(t.contains(QStringLiteral("KOWALSKI JAN")));
        QVERIFY(t.contains(QStringLiteral("Stara Wieś 12, 26-800 Białobrzegi")));
        QVERIFY(t.contains(QStringLiteral("123456781")));
        QVERIFY(t.contains(QStringLiteral("ABC123456")));
        QVERIFY(t.contains(QStringLiteral("NOWAK ANNA")));
        QVERIFY(t.contains(QStringLiteral("XYZ654321")));
        // The line value is quantity × nitrogen per unit: 40 × 6.5 = 260,00, with a decimal comma
        // and the manure given in t.
        QVERIFY(t.contains(QStringLiteral("1 Obornik z obory płytkiej (Bydło mleczne) 01.07.2023 30.06.2024 40,00 t 6,5 260,00")));
        // The slurry is given in m³: 100 × 4.3 = 430,00.
        QVERIFY(t.contains(QStringLiteral("2 Gnojowica z obory bezściółkowej (Świnie) 01.03.2024 30.06.2024 100,00 m³ 4,3 430,00")));
        // The total is 260 + 430 = 690,00.
        QVERIFY(t.contains(QStringLiteral("690,00")));
        QVERIFY(t.contains(QStringLiteral("przelew na rachunek zbywającego")));
        QVERIFY(t.contains(QStringLiteral("Umowę spisano w dwóch egzemplarzach")));
        QVERIFY(t.contains(QStringLiteral("(podpis nabywającego/ej)")));
        QVERIFY(t.contains(QStringLiteral("Strona 1 z 1")));
        // The filter keeps the second contract out of this document.
        QVERIFY(!t.contains(QStringLiteral("WÓJCIK")));
    }

    // A quantity is printed in m³ for every liquid fertiliser, mixed rows included (kind 19,
    // told apart by their after-effect group: 4 slurry, 5 liquid manure).
    void unitOfTheQuantity_data()
    {
        // Kind 19 takes its unit from the group (4 and 5 give m³, 3 gives t). Kind 18 is m³ with
        // group 0, and kind 15 is t.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("line");
        QTest::newRow("mixed slurry") << 19 << 4 << QStringLiteral("25,00 m³");
        QTest::newRow("mixed liquid manure") << 19 << 5 << QStringLiteral("25,00 m³");
        QTest::newRow("mixed manure") << 19 << 3 << QStringLiteral("25,00 t");
        QTest::newRow("separated liquid fraction") << 18 << 0 << QStringLiteral("25,00 m³");
        QTest::newRow("poultry droppings") << 15 << 1 << QStringLiteral("25,00 t");
    }
    void unitOfTheQuantity()
    {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(QString, line);
        Program p;
        // The kind and group are bound to the two placeholders in that order.
        p.prog.db().exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_Azot_tn, id_natural_fert, "
                                        "id_group_ob_przed, id_info, id_year) values (20003, 'Nawóz mieszany', 500, 3.2, ?, ?, 1, 902)"),
                         {kind, group});
        p.prog.db().exec(QStringLiteral("insert into t_contract (id, id_info, id_year, nom_contract) values (3, 1, 902, '14')"));
        p.prog.db().exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw, col_N) values (3, 20003, 25, 3.2)"));
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("Umowa"), QStringLiteral("902"), QStringLiteral("1"),
                            RowFilter{QStringLiteral("id"), 3}));
        const QString t = p.text();
        // Each line ends with the nitrogen per unit and the value 25 × 3.2 = 80,00.
        QVERIFY2(t.contains(line + QStringLiteral(" 3,2 80,00")), qPrintable(t));
    }

    void unknownContractIsEmpty()
    {
        Program p;
        // An id that matches no contract makes open_report return false and show the empty-report
        // message instead of a document.
        QVERIFY(!open_report(p.prog.dm(), p.host, QStringLiteral("Umowa"), QStringLiteral("902"), QStringLiteral("1"),
                             RowFilter{QStringLiteral("id"), 99}));
        QCOMPARE(p.prog.messages().shown, QStringList{QStringLiteral("Raport jest pusty")});
    }

    // The print dialog writes one file per contract, named by its number.
    void oneFilePerContract()
    {
        Program p;
        // Every question the print run asks is answered no.
        p.prog.messages().defaultAnswer = false;
        const PrintClient client = readPrintClient(p.prog.db(), 1);
        // Requests only "Umowa" as PDF for client 1. One file is written for each of the client's
        // contracts, and their paths come back in order.
        const PrintOutcome out = runPrintReports(p.prog.dm(), p.host, client, PrintRequest{{QStringLiteral("Umowa")}, false, PrintMode::Pdf});
        QVERIFY(out.completed);
        QStringList names;
        for (const QString &f : out.files)
            names << QFileInfo(f).fileName();
        // Each name joins the client code, name and year with "Umowa Nr" and the contract number,
        // whose "/" becomes "_": 12/2024 gives Nr12_2024.
        QCOMPARE(names, (QStringList{QStringLiteral("123456781 KOWALSKI JAN (2024) Umowa Nr12_2024.pdf"),
                                     QStringLiteral("123456781 KOWALSKI JAN (2024) Umowa Nr13.pdf")}));
        // The last file holds only contract 13.
        const QString second = squeezed(pdfText(out.files.last()));
        QVERIFY(second.contains(QStringLiteral("WÓJCIK EWA")));
        QVERIFY(!second.contains(QStringLiteral("NOWAK")));
    }
};

QTEST_MAIN(TestContractReport)
#include "tst_contract_report.moc"
