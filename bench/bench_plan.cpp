// Times the plan on a farm of 1,000 plots with 10,000 applications (five natural and five
// mineral on each plot), each part against the bare statements of the same work on the
// same database in the same run (plain sqlite3 prepared once, every column read):
//   1. every plot computed (recalc_dz_pn then update_N_pn, by one PlotComputer as the
//      commands over many plots run them), then the stock balance of every
//      natural and mineral fertiliser; bare: the same SELECTs and UPDATEs per plot and per
//      fertiliser, the values read written back;
//   2. the register tab opened on that farm and moved through 100 plots (the client's plots
//      read, the tab shown, then the plot grid, application grids, lookups and the nitrogen
//      panel following the current plot), once without painting (the data work) and once on
//      screen, painted after each move. The page's widgets are built beforehand, as the main
//      window builds them once (the first time the tab is shown); building them is timed on
//      its own, and the data work is timed once more with the page built inside the run.
//      bare: the SELECT of the client's plots, of the reference lists the grids show and,
//      for each of the 100 plots, of its natural and mineral applications.
// The two sides alternate, `repetitions` times each (default 3); the medians are printed.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_plan [repetitions]
// For a profiler: BENCH_PLAN_HIDDEN_ONLY=1 runs only the register's data work (function
// openRegisterAndMove), `repetitions` x 10 times.
#include "BenchTiming.h"
#include "PlanFixture.h"

#include "DataModule.h"
#include "PlanPages.h"
#include "db/Database.h"
#include "fertilisers/Balances.h"
#include "plan/PlotComputation.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace kes;
using kes::bench::median;
using kes::bench::timed;

namespace {
constexpr int Plots = 1000;
constexpr int Client = 1;
constexpr int Year = 902;

void buildFarm(Database &db)
{
    Transaction tx(db);
    const int crops[] = {101, 102, 103, 105};
    const int soils[] = {1, 2, 3, 4, 13, 14, 15, 55};
    for (int i = 0; i < Plots; ++i) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, nom_dz, pow_h, pow_h_real, id_uprawa, plon_t,"
                               " id_type_plant, id_kat_gleby, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH, id_rod_przed, id_ob_przed,"
                               " col_tn_przed) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 1, 2, 1, 1, ?, ?, ?)"),
                {Client, Year, QStringLiteral("D%1").arg(i), QStringLiteral("%1/1").arg(i), 1.0 + (i % 7) * 0.35, 3.5,
                 crops[i % 4], 4.0 + (i % 5), soils[i % 8], 1 + i % 2, i % 3 == 0 ? QVariant(1100) : QVariant(),
                 i % 3 == 0 ? 20.0 : 0.0});
        const qint64 plot = db.lastInsertId();
        for (int a = 0; a < 5; ++a) {
            db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn,"
                                   " id_term, data_add_natural) values (?, ?, ?, ?, '01.09.2023')"),
                    {plot, a % 2 ? 1100 : 1400, 2.0 + a, 1 + a % 2});
            db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral,"
                                   " col_naw_mineral_tn_ga, id_term, data_add_mineral) values (?, ?, ?, 2, '15.03.2024')"),
                    {plot, 1 + a % 2, 40.0 + 10 * a});
        }
    }
    tx.commit();
}

// A plain sqlite3 statement, prepared once.
class Bare
{
public:
    Bare(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare: %s\n%s\n", sqlite3_errmsg(db), sql);
    }
    ~Bare() { sqlite3_finalize(m_s); }
    Bare &bind(int i, double v)
    {
        sqlite3_bind_double(m_s, i, v);
        return *this;
    }
    Bare &bindInt(int i, sqlite3_int64 v)
    {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    // Steps through every row, reading every column; the first row's numbers are kept.
    int run(std::vector<double> *first = nullptr)
    {
        int rows = 0;
        while (sqlite3_step(m_s) == SQLITE_ROW) {
            const int n = sqlite3_column_count(m_s);
            for (int c = 0; c < n; ++c) {
                double v = 0;
                switch (sqlite3_column_type(m_s, c)) {
                case SQLITE_TEXT:
                    sqlite3_column_text(m_s, c);
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    v = sqlite3_column_double(m_s, c);
                }
                if (first && rows == 0) {
                    if (int(first->size()) <= c)
                        first->resize(c + 1);
                    (*first)[c] = v;
                }
            }
            ++rows;
        }
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
        return rows;
    }

private:
    sqlite3_stmt *m_s = nullptr;
};

// The statements of recalc_dz_pn, update_N_pn and the balances, per plot and per fertiliser.
void bareRecompute(sqlite3 *db, const QList<qint64> &plots)
{
    Bare inputs(db,
                "SELECT t.id, t.rol_dz, t.pow_h, t.plon_t, t.col_tn_przed, t.id_kat_gleby, t.id_type_plant, t.id_uprawa,"
                " t.id_z_P2O5, t.id_z_K2O, t.id_z_Mg, t.id_z_pH, t.id_rod_przed,"
                " sc.id AS sc_id, sc.res AS sc_res, sc.coef_n AS sc_coef_n, sc.coef_P2O5 AS sc_P2O5, sc.coef_K2O AS sc_K2O,"
                " sc.coef_MgO AS sc_MgO, sc.coef_CaO AS sc_CaO, tp.id AS tp_id, tp.res AS tp_res,"
                " c.id AS c_id, c.max_daw_n_m, c.pobr_skladnik, c.redukcja, c.id_bob, c.CaO_coef AS c_CaO,"
                " c.P2O5_coef AS c_P2O5, c.K2O_coef AS c_K2O, c.MgO_coef AS c_MgO,"
                " g.id AS g_id, g.N AS g_N, g.P2O5 AS g_P2O5, g.K2O AS g_K2O, g.MgO AS g_MgO,"
                " cp.id AS cp_id, cp.P2O5_coef AS cp_coef, ck.id AS ck_id, ck.K2O_coef AS ck_coef,"
                " cm.id AS cm_id, cm.MgO_g_b_l, cm.MgO_g_l, cm.MgO_g_s, cm.MgO_g_c, cm.MgO_g_o,"
                " a.id AS a_id, a.g_b_l, a.g_l, a.g_s, a.g_c, q.id AS q_id, q.quantity,"
                " (SELECT n.col_Azot_tn FROM t_list_natural n WHERE n.id = t.id_ob_przed AND n.id_info = t.id_info"
                "    AND n.id_year = t.id_year ORDER BY n.id_1 LIMIT 1) AS n_azot,"
                " go.N_coef AS go_N, go.P2O5_coef AS go_P2O5, go.K2O_coef AS go_K2O, go.MgO AS go_MgO"
                " FROM t_plan_nawozovy t JOIN t_info i ON i.id = t.id_info AND i.id_year = t.id_year"
                " LEFT JOIN t_soil_category sc ON sc.id = t.id_kat_gleby LEFT JOIN t_type_plant tp ON tp.id = t.id_type_plant"
                " LEFT JOIN t_culture c ON c.id = t.id_uprawa LEFT JOIN t_group_culture_All g ON g.id = c.id_group_culture_all"
                " LEFT JOIN t_content_comp cp ON cp.id = t.id_z_P2O5 LEFT JOIN t_content_comp ck ON ck.id = t.id_z_K2O"
                " LEFT JOIN t_content_comp cm ON cm.id = t.id_z_Mg LEFT JOIN t_type_acidity a ON a.id = t.id_z_pH"
                " LEFT JOIN t_quantity_n_after_legumes q ON q.id = t.id_rod_przed"
                " LEFT JOIN t_group_ob_przed go ON go.id = (SELECT n.id_group_ob_przed FROM t_list_natural n"
                "    WHERE n.id = t.id_ob_przed AND n.id_info = t.id_info AND n.id_year = t.id_year ORDER BY n.id_1 LIMIT 1)"
                " WHERE t.id = ?");
    Bare figures(db, "UPDATE t_plan_nawozovy SET Field_1 = ?, Field_2 = ?, Field_3 = ?, Field_4 = ?, Field_5 = ?,"
                     " Field_6 = ?, Field_7 = ?, CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ? WHERE id = ?");
    Bare plot(db, "SELECT t.Field_3, t.Field_6, sc.coef_calc FROM t_plan_nawozovy t"
                  " JOIN t_info i ON i.id = t.id_info AND i.id_year = t.id_year"
                  " LEFT JOIN t_soil_category sc ON sc.id = t.id_kat_gleby WHERE t.id = ?");
    Bare natural(db, "SELECT d.col_naw_natur_tn, d.id_term, n.col_Azot_tn, n.id_group_ob_przed, n.J, n.W"
                     " FROM t_plan_nawozovy_natural_detail d JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
                     " JOIN t_list_natural n ON n.id = d.id_naw_natural AND n.id_info = t.id_info AND n.id_year = t.id_year"
                     " WHERE d.id_plan_nawozovy = ? ORDER BY d.id");
    Bare mineral(db, "SELECT sum(m.N * d.col_naw_mineral_tn_ga * ? / 100) AS N_rosl, sum(d.col_naw_mineral_tn_ga * m.N / 100)"
                     " FROM t_plan_nawozovy_mineral_detail d JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
                     " JOIN t_list_mineral_nitr_fert m ON m.id = d.id_naw_mineral AND m.id_info = t.id_info"
                     "   AND m.id_year = t.id_year WHERE d.id_plan_nawozovy = ?");
    Bare nitrogen(db, "UPDATE t_plan_nawozovy SET Daw_nn_N_st = ?, Daw_nn_N_pl = ?, Daw_nn_N_all = ?, N_nm_rosl = ?,"
                      " Daw_nm_N_all = ?, N_nn_s_rosl = ?, N_nn_p_rosl = ?, Field_5 = ?, Field_8 = ? WHERE id = ?");
    std::vector<double> v;
    for (qint64 id : plots) {
        sqlite3_exec(db, "SAVEPOINT plot", nullptr, nullptr, nullptr);
        inputs.bindInt(1, id).run(&v);
        figures.bindInt(13, id);
        for (int i = 1; i <= 12; ++i)
            figures.bind(i, v[i + 1]);
        figures.run();
        plot.bindInt(1, id).run(&v);
        const double calc = v.size() > 2 ? v[2] : 0;
        natural.bindInt(1, id).run(&v);
        mineral.bind(1, calc).bindInt(2, id).run(&v);
        nitrogen.bindInt(10, id);
        for (int i = 1; i <= 9; ++i)
            nitrogen.bind(i, v[i % 2]);
        nitrogen.run();
        sqlite3_exec(db, "RELEASE plot", nullptr, nullptr, nullptr);
    }
    Bare naturalApplied(db, "select sum(round(d.col_naw_natur_tn * p.pow_h, 2)) from t_plan_nawozovy p "
                            "join t_plan_nawozovy_natural_detail d on d.id_plan_nawozovy = p.id "
                            "where p.id_info = ? and p.id_year = ? and d.id_naw_natural = ?");
    Bare sold(db, "select sum(cd.col_naw) from t_contract c join t_contract_detail cd on cd.id_contract = c.id "
                  "where c.id_year = ? and c.id_info = ? and cd.id_naw = ?");
    Bare naturalBalance(db, "update t_list_natural set col_inv = ?, col_p = ?, saldo = round(col_natural - ? - ?, 2) "
                            "where id = ? and id_info = ? and id_year = ?");
    for (int code : {1100, 1400, 40001}) {
        naturalApplied.bindInt(1, Client).bindInt(2, Year).bindInt(3, code).run(&v);
        const double applied = v[0];
        sold.bindInt(1, Year).bindInt(2, Client).bindInt(3, code).run(&v);
        naturalBalance.bind(1, applied).bind(2, v[0]).bind(3, applied).bind(4, v[0]).bindInt(5, code).bindInt(6, Client).bindInt(7, Year).run();
    }
    Bare naturalSaldo(db, "update t_list_natural set saldo = round(col_natural - col_inv - col_p, 2), "
                          "Proc_saldo = round(((col_inv + col_p) / col_natural) * 100, 1) where id_info = ? and id_year = ?");
    naturalSaldo.bindInt(1, Client).bindInt(2, Year).run();
    Bare owner(db, "select id_info, id_year from t_list_mineral_nitr_fert where id = ?");
    Bare mineralApplied(db, "select sum(round(d.col_naw_mineral_tn_ga * p.pow_h, 2)) from t_plan_nawozovy p "
                            "join t_plan_nawozovy_mineral_detail d on d.id_plan_nawozovy = p.id "
                            "where p.id_info = ? and p.id_year = ? and d.id_naw_mineral = ?");
    Bare mineralBalance(db, "update t_list_mineral_nitr_fert set col_inv = ?, saldo = round(col - ?, 2) where id = ?");
    Bare mineralSaldo(db, "update t_list_mineral_nitr_fert set saldo = round(col - col_inv, 2), "
                          "Proc_saldo = round((col_inv / col) * 100, 1) where id_info = ? and id_year = ?");
    for (int id : {1, 2}) {
        owner.bindInt(1, id).run(&v);
        mineralApplied.bindInt(1, Client).bindInt(2, Year).bindInt(3, id).run(&v);
        mineralBalance.bind(1, v[0]).bind(2, v[0]).bindInt(3, id).run();
        mineralSaldo.bindInt(1, Client).bindInt(2, Year).run();
    }
    mineralSaldo.bindInt(1, Client).bindInt(2, Year).run();
}

void ourRecompute(Database &db, const QList<qint64> &plots)
{
    // The way a command that recomputes many plots runs them: one computer, its statements
    // prepared once, each plot in its own savepoint (as the bare side does).
    PlotComputer computer(db);
    for (qint64 id : plots)
        computer.recalcPlot(id);
    for (int code : {1100, 1400, 40001})
        fert::recalcNatural(db, Client, Year, code);
    fert::saldoNatural(db, Client, Year);
    for (int id : {1, 2})
        fert::recalcMineral(db, id);
    fert::saldoMineral(db, Client, Year);
}

// What the register tab reads: the client's plots, the reference lists behind the names the
// grids show, and the applications of each plot it stops on.
void bareRegister(sqlite3 *db, const QList<qint64> &plots)
{
    Bare list(db, "select * from t_plan_nawozovy where id_year = ? and id_info = ? order by id_year, id_info");
    list.bindInt(1, Year).bindInt(2, Client).run();
    for (const char *sql : {"select * from t_culture", "select * from t_type_plant", "select * from t_soil_category",
                            "select * from t_content_comp", "select * from t_type_acidity", "select * from t_quantity_n_after_legumes",
                            "select * from t_term", "select * from t_list_natural where id_info = 1 and id_year = 902",
                            "select * from t_list_mineral_nitr_fert where id_info = 1 and id_year = 902"})
        Bare(db, sql).run();
    Bare natural(db, "select * from t_plan_nawozovy_natural_detail where id_plan_nawozovy = ?");
    Bare mineral(db, "select * from t_plan_nawozovy_mineral_detail where id_plan_nawozovy = ?");
    for (int i = 0; i <= 100; ++i) {
        natural.bindInt(1, plots.at(i)).run();
        mineral.bindInt(1, plots.at(i)).run();
    }
}

// The register tab of the main window: its three panels and the nitrogen panel beside them.
struct RegisterWindow
{
    QWidget window;
    QWidget *panels[4];
    std::unique_ptr<kes::ui::TRegisterPage> page;
    explicit RegisterWindow(TDM &dm)
    {
        auto *l = new QVBoxLayout(&window);
        for (QWidget *&p : panels) {
            p = new QWidget(&window);
            new QVBoxLayout(p);
            l->addWidget(p);
        }
        window.resize(1366, 768);
        page = std::make_unique<kes::ui::TRegisterPage>(dm, panels[0], panels[1], panels[2], panels[3]);
    }
};

// The client's plots read, the tab shown (it reopens the natural list), then 100 moves; on
// screen every move is painted before the next.
void openRegisterAndMove(TDM &dm, RegisterWindow &w, bool shown)
{
    Dataset *plan = dm.t_plan_nawozovy;
    plan->refresh();
    w.page->TabSheet2Show();
    if (shown && !w.window.isVisible()) {
        w.window.show();
        QApplication::processEvents();
    }
    plan->first();
    for (int i = 0; i < 100; ++i) {
        plan->next();
        if (shown)
            QApplication::processEvents();
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int repetitions = std::max(1, argc > 1 ? std::atoi(argv[1]) : 3);
    kes::test::PlanFixture f;
    Database &db = f.db();
    buildFarm(db);
    QList<qint64> plots;
    for (const QVariantMap &r : db.selectAll(QStringLiteral("select id from t_plan_nawozovy order by id")))
        plots << r.value(QStringLiteral("id")).toLongLong();
    std::printf("farm: %d plots, %d applications\n", int(plots.size()),
                db.scalar(QStringLiteral("select (select count(*) from t_plan_nawozovy_natural_detail)"
                                         " + (select count(*) from t_plan_nawozovy_mineral_detail)"))
                    .toInt());

    // Both sides in one transaction each, as the commands that recompute many plots run.
    QList<double> bare, ours;
    for (int r = 0; r < repetitions; ++r) {
        bare << timed([&] {
            Transaction tx(db);
            bareRecompute(db.handle(), plots);
            tx.commit();
        });
        ours << timed([&] {
            Transaction tx(db);
            ourRecompute(db, plots);
            tx.commit();
        });
    }
    std::printf("recompute every plot, then every balance: %.1f ms; bare statements %.1f ms; ratio %.2f\n", median(ours),
                median(bare), median(ours) / median(bare));

    f.openDatasets();
    if (qEnvironmentVariableIsSet("BENCH_PLAN_HIDDEN_ONLY")) { // for a profiler
        RegisterWindow w(f.dm());
        for (int r = 0; r < repetitions * 10; ++r)
            openRegisterAndMove(f.dm(), w, false);
        return 0;
    }
    // Hidden: the datasets, grids and panel following the moves without painting (the data
    // work alone); built: the same with the page's widgets built (and taken down) in the run;
    // shown: on screen, painted after every move.
    QList<double> bareTab, hidden, building, built, shown;
    {
        RegisterWindow w(f.dm());
        openRegisterAndMove(f.dm(), w, false); // the first opening reads what is read once
        for (int r = 0; r < repetitions; ++r) {
            bareTab << timed([&] { bareRegister(db.handle(), plots); });
            hidden << timed([&] { openRegisterAndMove(f.dm(), w, false); });
        }
    }
    // (one page at a time: a second page would follow the same moves)
    for (int r = 0; r < repetitions; ++r) {
        bareTab << timed([&] { bareRegister(db.handle(), plots); });
        building << timed([&] { RegisterWindow w(f.dm()); });
        built << timed([&] {
            RegisterWindow w(f.dm());
            openRegisterAndMove(f.dm(), w, false);
        });
    }
    {
        RegisterWindow w(f.dm());
        openRegisterAndMove(f.dm(), w, true);
        for (int r = 0; r < repetitions; ++r)
            shown << timed([&] { openRegisterAndMove(f.dm(), w, true); });
    }
    const double b = median(bareTab);
    std::printf("register tab opened, moved through 100 plots, data work: %.1f ms; bare statements %.1f ms; ratio %.2f\n",
                median(hidden), b, median(hidden) / b);
    std::printf("  building the page's widgets and taking them down (done once, at the tab's first showing): %.1f ms\n", median(building));
    std::printf("  the data work with the page built in the run: %.1f ms; ratio to the bare statements %.2f\n", median(built),
                median(built) / b);
    std::printf("the same on screen, painted after every move: %.1f ms; ratio to the bare statements %.2f\n", median(shown),
                median(shown) / b);
    return 0;
}
