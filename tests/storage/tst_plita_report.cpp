// The storage document "Plita": rendered from a sized farm to PDF and read back.
#include "ReportFixture.h"
#include "StorageFixture.h"

#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"
#include "storage/Plita.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kes;
using namespace kes::test;

class TestPlitaReport : public QObject
{
    Q_OBJECT

private:
    // The shown report as PDF text (KES_KEEP_PDF=<folder> keeps the PDF to look at).
    static QString render(StorageFixture &f, RecordingHost &host)
    {
        const QString pdf = QDir(f.dir()).filePath(QStringLiteral("plita.pdf"));
        reports::exportPdf(host.shown.first().prepared.pages, pdf);
        if (qEnvironmentVariableIsSet("KES_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KES_KEEP_PDF") + QStringLiteral("/Plita.pdf"));
        return squeezed(pdfText(pdf));
    }

private Q_SLOTS:
    void documentShowsSizesAnswersAndHerd()
    {
        StorageFixture f;
        installReportFiles(f.dir());
        f.herdRow(DairyCow, 20, 10);
        f.herdRow(Pig, 0, 0, 40);
        f.herdRow(Exotic, 5); // no coefficient set: listed, not counted
        f.db().exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, W, H1, U1, U2, chk_1) values (?, ?, 2, 50, 20, 20, 0)"),
                    {StorageClient, StorageYear});
        f.reselect();
        QVERIFY(storage::saveAndRecalc(f.dm(), StorageClient, StorageYear));

        RecordingHost host;
        QVERIFY(reports::open_report(f.dm(), host, storage::kPlitaReport, QString::number(StorageYear),
                                     QString::number(StorageClient)));
        QCOMPARE(host.shown.size(), 1);
        const QString text = render(f, host);
        QVERIFY(text.contains(QStringLiteral("SKŁADOWANIE NAWOZÓW NATURALNYCH")));
        QVERIFY(text.contains(QStringLiteral("rok gospodarczy 2023/2024")));
        QVERIFY(text.contains(QStringLiteral("123456781")));
        QVERIFY(text.contains(QStringLiteral("GOSPODARSTWO TESTOWE")));
        // Slab: 20 DJP (deep litter not on the slab), 3,5 m2 each = 70; 200 m3 of manure,
        // half of half processed, 2 m high = 75; a fifth sold = 60.
        QVERIFY2(text.contains(QStringLiteral("Płyta obornikowa, m² 20,00 3,50 70,00 75,00 60,00")), qPrintable(text));
        // Liquid manure: 40 m3, nothing off; slurry: 20 DJP of pigs, 10 m3 each by the norm, 200 m3.
        QVERIFY(text.contains(QStringLiteral("Zbiornik na gnojówkę, m³ 20,00 3,00 60,00 40,00 32,00")));
        QVERIFY(text.contains(QStringLiteral("Zbiornik na gnojowicę, m³ 20,00 10,00 200,00 200,00 200,00")));
        QVERIFY(text.contains(QStringLiteral("bydła mlecznego")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Wysokość składowania obornika na płycie 2 ?m"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("na podstawie umów – obornik 20 ?%"))));
        QVERIFY(text.contains(QStringLiteral("III. Stado")));
        QVERIFY(text.contains(QStringLiteral("Krowy 10,00 20,00 1,0 20,00 0,00 1")));
        QVERIFY(text.contains(QStringLiteral("Egzotyczne 5,00 1,0 0,00 0,00 nie liczono")));
        QVERIFY(text.contains(QStringLiteral("Razem DJP w obliczeniach 20,00 20,00")));
        QVERIFY(text.contains(QStringLiteral("Strona 1 z ")));
    }

    // The herd table's total of livestock units is the figure the objects' table shows
    // (the sum of the units, rounded once), not the sum of the rounded rows.
    void herdTotalIsTheSizedUnits()
    {
        StorageFixture f;
        installReportFiles(f.dir());
        for (int i = 0; i < 3; ++i)
            f.herdRow(DairyCow, 1.0 / 3); // 0,33 DJP shown on each row
        f.db().exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, W) values (?, ?, 2)"),
                    {StorageClient, StorageYear});
        f.reselect();
        QVERIFY(storage::saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_1")).toDouble(), 1.0);

        RecordingHost host;
        QVERIFY(reports::open_report(f.dm(), host, storage::kPlitaReport, QString::number(StorageYear),
                                     QString::number(StorageClient)));
        const QString text = render(f, host);
        QVERIFY2(text.contains(QStringLiteral("Płyta obornikowa, m² 1,00 3,50 3,50")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Krowy 0,33 1,0 0,33 0,00 1")));
        QVERIFY2(text.contains(QStringLiteral("Razem DJP w obliczeniach 1,00 0,00")), qPrintable(text));
    }

    // Without a storage row there is nothing to print.
    void noStorageRowIsEmpty()
    {
        StorageFixture f;
        installReportFiles(f.dir());
        f.herdRow(DairyCow, 20);
        RecordingHost host;
        QVERIFY(!reports::open_report(f.dm(), host, storage::kPlitaReport, QString::number(StorageYear),
                                      QString::number(StorageClient)));
        QCOMPARE(f.messages().shown, QStringList{QStringLiteral("Raport jest pusty")});
    }
};

QTEST_MAIN(TestPlitaReport)
#include "tst_plita_report.moc"
