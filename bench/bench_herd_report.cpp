// Benchmark: the herd report (ObrotStada) of a farm with 200 herd rows, from its SQL to a
// PDF file, the way the "Wydruki" dialog writes it, against the bare painting of the same
// prepared pages to a PDF file (no query, no layout). Prints the time of each stage and
// the ratio whole report / painting alone (medians of the runs).
//
//   build/bin/bench_herd_report [runs] [copy of the PDF]
#include "BenchTiming.h"
#include "ReportFixture.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kes::reports;
using kes::bench::median;
using kes::bench::timed;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    const int rows = 200;

    kes::test::TempProgram prog(kes::test::TempProgram::SchemaOnly);
    kes::test::installReportFiles(prog.dir());
    const kes::test::Farm farm = kes::test::insertFarm(prog.db());
    const kes::test::Herd herd = kes::test::insertHerdCatalogue(prog.db());
    kes::test::insertManyHerdRows(prog.db(), herd, farm, rows);
    kes::Query &query = prog.dm().FDQueryReport;
    const QString pdf = QDir(prog.dir()).filePath(QStringLiteral("export/ObrotStada.pdf"));

    QList<double> total, sql, layout, write;
    int pages = 0;
    for (int i = 0; i < runs; ++i) {
        ReportData data;
        const double tSql = timed([&] {
            query.setSql(readReportSql(QStringLiteral("ObrotStada")));
            query.setParam(QStringLiteral("D"), QString::number(farm.year));
            query.setParam(QStringLiteral("I"), QString::number(farm.client));
            query.open();
            data = ReportData::fromQuery(query);
        });
        std::optional<ReportDocument> doc;
        const double tLayout = timed([&] {
            doc.emplace(QStringLiteral("ObrotStada"), loadReportTemplate(QStringLiteral("ObrotStada")), data);
            doc->prepare();
        });
        const double tWrite = timed([&] { writePdf(doc->prepared().pages, pdf, doc->title()); });
        pages = int(doc->prepared().pages.size());
        sql << tSql;
        layout << tLayout;
        write << tWrite;
        total << tSql + tLayout + tWrite;
    }
    std::printf("ObrotStada: %d herd rows, %d pages, %lld bytes; %d runs\n", query.recordCount(), pages,
                static_cast<long long>(QFileInfo(pdf).size()), runs);
    std::printf("median %.1f ms (min %.1f): query %.1f ms, template + two-pass layout %.1f ms, PDF %.1f ms\n",
                median(total), *std::min_element(total.begin(), total.end()), median(sql), median(layout), median(write));
    std::printf("%-46s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", "herd report, 200 rows, to PDF", median(total),
                median(write), median(total) / median(write));
    if (argc > 2) {
        QFile::remove(QString::fromLocal8Bit(argv[2]));
        QFile::copy(pdf, QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
