// Times the plan and register documents of a farm of 1,000 plots with 10,000 applications
// (five natural and five mineral on each plot) from their SQL to a PDF file, against
// rendering the same pages (same layout, same number of pages) to a PDF with no data work:
// the pages already laid out, only painted and written. Same farm, same run.
//   ours: query, data, template, two-pass layout, PDF;  bare: PDF of the laid-out pages.
// Each side runs `repetitions` times (default 3), the two alternating; the medians are printed.
// Run: build/bin/bench_plan_documents [repetitions] [folder to keep the PDFs in]
#include "BenchTiming.h"
#include "ReportFixture.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

using namespace kes::reports;
using kes::bench::median;
using kes::bench::timed;

namespace {
constexpr int Plots = 1000;

void buildFarm(kes::Database &db, const kes::test::Farm &f, const kes::test::PlanFarm &pf)
{
    kes::Transaction tx(db);
    const char *crops[] = {"Pszenica ozima", "Rzepak ozimy", "Kukurydza na ziarno", "Jęczmień jary"};
    for (int i = 0; i < Plots; ++i) {
        const double area = 1.0 + (i % 7) * 0.35;
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, nom_dz, pow_h_real, pow_h, uprawa_file, plon_t,"
                               " id_type_plant, id_kat_gleby, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH, id_rod_przed, Field_1, Field_2,"
                               " Field_3, Field_4, Field_5, Field_6, Field_7, Field_8, P2O5_t, K2O_t, MgO_t, CaO_t, Daw_nn_N_all,"
                               " Daw_nm_N_all) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 3, 2, 3, 3, 3, 1, 55.8, 150, 180, 83.33, 95.5,"
                               " 94.2, ?, 101.38, 86.25, 156, 21, 2.5, 120, 83)"),
                {f.client, f.year, QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("%1/%2").arg(100 + i).arg(i % 9 + 1),
                 area + 0.2, area, QString::fromUtf8(crops[i % 4]), 4.0 + (i % 5), 94.2 * area});
        const qint64 plot = db.lastInsertId();
        for (int a = 0; a < 5; ++a) {
            db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term,"
                                   " id_naw_natural, col_naw_natur_tn, chk_full_data, chk_fact_data) values (?, ?, ?, ?, ?, 1, ?)"),
                    {plot, a % 2 ? QStringLiteral("15.09.2024") : QStringLiteral("20.03.2025"), a % 2 ? 1 : 2,
                     a % 2 ? pf.manure : pf.slurry, 2.0 + a, a % 2});
            const double perHa = 40.0 + 10 * a;
            db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, data_add_mineral, id_term,"
                                   " id_naw_mineral, col_naw_mineral_tn_ga, col_naw_mineral_tn_pow, chk_full_data, chk_fact_data)"
                                   " values (?, '10.04.2025', 2, ?, ?, ?, 1, 1)"),
                    {plot, a % 2 ? pf.saltpetre : pf.npk, perHa, perHa * area});
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    kes::test::TempProgram prog(kes::test::TempProgram::SchemaAndSeed);
    prog.migrate();
    kes::test::installReportFiles(prog.dir());
    // The shipped soil, crop and term tables stay; the fixture brings its own commune.
    prog.db().execBatch(QStringLiteral("delete from t_Woj where id = 912; delete from t_Pow where id = 913; "
                                       "delete from t_Gmina where id = 914;"));
    const kes::test::Farm farm = kes::test::insertFarm(prog.db());
    const kes::test::PlanFarm planFarm = kes::test::insertPlanRows(prog.db(), farm);
    buildFarm(prog.db(), farm, planFarm);
    kes::Query &query = prog.dm().FDQueryReport;

    for (const char *name : {"Plan", "Rejestr"}) {
        const QString report = QLatin1String(name);
        const QString pdf = QDir(prog.dir()).filePath(report + QStringLiteral(".pdf"));
        QList<PreparedPage> pages;
        QString title;
        int rows = 0;
        auto full = [&] {
            query.close();
            query.setSql(readReportSql(report));
            query.setParam(QStringLiteral("D"), QString::number(farm.year));
            query.setParam(QStringLiteral("I"), QString::number(farm.client));
            query.open();
            rows = query.recordCount();
            ReportDocument doc(report, loadReportTemplate(report), ReportData::fromQuery(query));
            doc.prepare();
            writePdf(doc.prepared().pages, pdf, doc.title());
            pages = doc.prepared().pages;
            title = doc.title();
        };
        // The two sides alternate, so that a busy moment of the machine weighs on both.
        QList<double> oursRuns, bareRuns;
        for (int r = 0; r < repetitions; ++r) {
            oursRuns << timed(full);
            bareRuns << timed([&] { writePdf(pages, pdf, title); });
        }
        const double ours = median(oursRuns), bare = median(bareRuns);
        std::printf("%s: %d rows, %d pages; SQL to PDF %.1f ms; the same pages painted to PDF %.1f ms; ratio %.2f\n", name, rows,
                    int(pages.size()), ours, bare, ours / bare);
        if (argc > 2) {
            const QString keep = QDir(QString::fromLocal8Bit(argv[2])).filePath(report + QStringLiteral(".pdf"));
            QFile::remove(keep);
            QFile::copy(pdf, keep);
        }
    }
    return 0;
}
