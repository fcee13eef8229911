// Times a group change of a dose: 1,000 mineral applications, one on each of 1,000 plots,
// set to 150 kg/ha at once ("Przelicz wybrane" of "Zbiorcza modyfikacja danych"), with the
// plot computations, the balances of the farm's fertilisers and the refreshes the dialog
// does afterwards (plan, both register datasets, both fertiliser lists, the application
// list), against its bare statements in the same run: the same writes through plain
// sqlite3 prepared statements (dose and amount on the area per application, the balance
// statements of every fertiliser) and the same plot computation per plot, in one
// transaction, with no data module. A third line times the dose writes alone.
// Each figure is the median of the runs; the ratio is group change / bare statements.
// Run: build/bin/bench_group_change [runs]
#include "BenchTiming.h"
#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "plan/GroupChange.h"
#include "plan/PlotComputation.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kes;

using kes::bench::median;

namespace {

// Client and Year are the ids that buildFarm gives to the t_info and t_year rows, and every plot,
// fertiliser row and balance statement is bound to this pair. Year is a row id, not the calendar
// year '2024'.
constexpr int Client = 1;
constexpr int Year = 902;
// buildFarm makes one plot per pass, each with one mineral application, so the application list
// has Plots entries; main checks the listed applications against this count.
constexpr int Plots = 1000;

// A prepared statement of the C interface, reset after each step.
class Raw
{
public:
    // The SQL is compiled once here and reused for every application; -1 makes SQLite read the
    // text up to its terminating NUL.
    Raw(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr); }
    ~Raw() { sqlite3_finalize(m_st); }
    Raw &bind(int i, double v)
    {
        sqlite3_bind_double(m_st, i, v);
        return *this;
    }
    Raw &bind(int i, qint64 v)
    {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    // True only when a row is ready; an update's step ends with SQLITE_DONE, so callers of update
    // statements ignore the result.
    bool step() { return sqlite3_step(m_st) == SQLITE_ROW; }
    double real(int c) { return sqlite3_column_double(m_st, c); }
    qint64 integer(int c) { return sqlite3_column_int64(m_st, c); }
    // Resetting lets the same statement run for the next application, and the next bind calls
    // replace the earlier values.
    void reset() { sqlite3_reset(m_st); }

private:
    sqlite3_stmt *m_st = nullptr;
};

// Returns the smallest id of a catalogue table, so the plots point at rows that exist whatever ids
// the built database gave them; on an empty table the null minimum converts to 0.
qint64 firstId(Database &db, const QString &table)
{
    // Table names of this file.
    return db.scalar(QStringLiteral("select min(id) from %1").arg(table)).toLongLong();
}

// In one transaction, creates the year, the client, two mineral fertilisers and one natural one,
// then Plots plots, each with one natural application and one mineral application at 100. Returns
// the mineral application ids in plot order.
QList<qint64> buildFarm(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("insert into t_year (id, year) values (?, '2024')"), {Year});
    db.exec(QStringLiteral("insert into t_info (id, name_firm, id_year, chk_visible) values (?, 'Gospodarstwo', ?, 1)"),
            {Client, Year});
    db.exec(QStringLiteral("insert into t_list_mineral_nitr_fert (id, Name, N, col, id_info, id_year) values "
                           "(1, 'Saletra amonowa 34%', 34, 500000, ?, ?), (2, 'Mocznik 46%', 46, 200000, ?, ?)"),
            {Client, Year, Client, Year});
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_Azot_tn, J, W, id_group_ob_przed, id_natural_fert, "
                           "col_natural, id_info, id_year) values (1100, 'Obornik', 5, 0.3, 0.5, 3, 11, 5000, ?, ?)"),
            {Client, Year});
    const QVariantList refs{firstId(db, QStringLiteral("t_culture")), firstId(db, QStringLiteral("t_type_plant")),
                            firstId(db, QStringLiteral("t_soil_category")), firstId(db, QStringLiteral("t_content_comp")),
                            firstId(db, QStringLiteral("t_type_acidity"))};
    QList<qint64> applications;
    // Areas cycle over 0.5 to 8.5 ha by p % 9 (p = 10 gives 1.5 ha), and the mineral fertiliser
    // alternates between ids 1 and 2 by p % 2, so both list balances change. Names are padded to
    // four digits, as in P0007.
    for (int p = 0; p < Plots; ++p) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h, pow_h_real, id_uprawa, plon_t, "
                               "id_type_plant, id_kat_gleby, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH) "
                               "values (?, ?, ?, ?, ?, ?, 6, ?, ?, ?, ?, ?, ?)"),
                {Client, Year, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), 0.5 + p % 9, 0.5 + p % 9, refs[0], refs[1],
                 refs[2], refs[3], refs[3], refs[3], refs[4]});
        const qint64 plot = db.lastInsertId();
        db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn, "
                               "id_term, data_add_natural) values (?, 1100, 20, 1, '01.09.2023')"),
                {plot});
        db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, col_naw_mineral_tn_ga, "
                               "id_term, data_add_mineral) values (?, ?, 100, 2, '15.03.2024')"),
                {plot, 1 + p % 2});
        applications << db.lastInsertId();
        // Each plot is computed before the timing starts, so the group change works on plots that
        // already carry figures.
        recalcPlot(db, QString::number(plot));
    }
    tx.commit();
    return applications;
}

// The dose writes: the dose and the amount on the area of the application's own plot.
void bareDoseWrites(sqlite3 *h, const QList<qint64> &applications, QList<qint64> *plots)
{
    Raw area(h, "select p.id, p.pow_h from t_plan_nawozovy_mineral_detail d join t_plan_nawozovy p on p.id = d.id_plan_nawozovy "
                "where d.id = ?");
    Raw write(h, "update t_plan_nawozovy_mineral_detail set col_naw_mineral_tn_ga = ?, col_naw_mineral_tn_pow = ? where id = ?");
    for (qint64 app : applications) {
        area.bind(1, app);
        area.step();
        const qint64 plot = area.integer(0);
        // The amount is 150 times the area, rounded to two decimals, with 0.0001 pushing halves
        // upward; for 1.5 ha, round(225.0001 * 100) / 100 = 225.
        const double onArea = std::round((150 * area.real(1) + 0.0001) * 100) / 100;
        area.reset();
        write.bind(1, 150.0).bind(2, onArea).bind(3, app);
        write.step();
        write.reset();
        if (plots)
            *plots << plot;
    }
}

// The bare counterpart in a single transaction: the dose writes, then one PlotComputer pass per
// collected plot, then the natural and mineral balance updates for this client and year.
void bareStatements(Database &db, const QList<qint64> &applications)
{
    sqlite3 *h = db.handle();
    // BEGIN IMMEDIATE takes the write lock at once, so all writes below commit together instead of
    // each one in its own implicit transaction.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    QList<qint64> plots;
    bareDoseWrites(h, applications, &plots);
    PlotComputer computer(db);
    for (qint64 plot : plots)
        computer.recalcPlot(plot);
    // col_inv becomes the sum, over this farm's plots, of each natural application's amount per
    // hectare times the plot area, each product rounded to two decimals; for example, 20 t/ha on
    // 1.5 ha adds 30.
    Raw natural(h, "update t_list_natural set col_inv = (select ifnull(sum(round(d.col_naw_natur_tn * p.pow_h, 2)), 0) "
                   "from t_plan_nawozovy p join t_plan_nawozovy_natural_detail d on d.id_plan_nawozovy = p.id "
                   "where p.id_info = t_list_natural.id_info and p.id_year = t_list_natural.id_year "
                   "and d.id_naw_natural = t_list_natural.id), saldo = round(col_natural - col_inv - ifnull(col_p, 0), 2), "
                   "Proc_saldo = round(((col_inv + ifnull(col_p, 0)) / col_natural) * 100, 1) where id_info = ? and id_year = ?");
    natural.bind(1, qint64(Client)).bind(2, qint64(Year));
    natural.step();
    // The same sum for the mineral fertilisers; a dose of 150 on 1.5 ha adds 225 to its
    // fertiliser's col_inv.
    Raw mineral(h, "update t_list_mineral_nitr_fert set col_inv = (select ifnull(sum(round(d.col_naw_mineral_tn_ga * p.pow_h, 2)), 0) "
                   "from t_plan_nawozovy p join t_plan_nawozovy_mineral_detail d on d.id_plan_nawozovy = p.id "
                   "where p.id_info = t_list_mineral_nitr_fert.id_info and p.id_year = t_list_mineral_nitr_fert.id_year "
                   "and d.id_naw_mineral = t_list_mineral_nitr_fert.id), saldo = round(col - col_inv, 2), "
                   "Proc_saldo = round((col_inv / col) * 100, 1) where id_info = ? and id_year = ?");
    mineral.bind(1, qint64(Client)).bind(2, qint64(Year));
    mineral.step();
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The run count comes from the first argument and is at least 1, since a non-number converts
    // to 0 and is then raised to 1; without an argument there are 5 runs.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    // The program folder, log folder and database all live in this temporary directory, which is
    // removed when dir goes out of scope.
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setLogDir(dir.path());
    LogMessages messages;
    buildDatabase(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR), ProgramFolder::databaseFile(), ProgramFolder::databaseKey(), true);
    TDM dm(messages);
    Update_data_DB(dm);
    const QList<qint64> applications = buildFarm(dm.db());
    dm.connect_table();
    dm.t_info_n_natur->locate(QStringLiteral("id"), Client);

    QList<double> command, bare, writes;
    int done = 0;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        // Every run sets the same dose of 150, so from the second run on the values written are
        // unchanged, but every statement still executes.
        plan::ApplicationChange change;
        change.kind = plan::FertiliserKind::Mineral;
        change.amountText = QStringLiteral("150");
        // The timed span includes the change itself, all five dataset refreshes and the rebuilt
        // application list.
        t.start();
        const plan::GroupOutcome out = plan::changeApplications(dm.db(), Client, Year, applications, change);
        dm.t_plan_nawozovy->refresh();
        dm.t_plan_nawozovy_natural->refresh();
        dm.t_plan_nawozovy_mineral->refresh();
        dm.t_list_natural->refresh();
        dm.t_list_mineral->refresh();
        const int listed = int(plan::applicationList(dm.db(), plan::FertiliserKind::Mineral, Client, Year).size());
        command << t.nsecsElapsed() / 1e6;
        done = out.done;
        // Exits with status 1 if the change reports a failure or the list does not show all Plots
        // applications, so medians are printed only when every run completed.
        if (out.failed() || listed != Plots) {
            std::printf("group change failed: %s\n", qPrintable(out.error));
            return 1;
        }
        // The bare statements run right after, in the same pass, on the data that the group change
        // just left.
        t.start();
        bareStatements(dm.db(), applications);
        bare << t.nsecsElapsed() / 1e6;
        t.start();
        // The third figure covers only the dose writes in their own transaction, with no plot
        // computations or balances.
        sqlite3_exec(dm.db().handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bareDoseWrites(dm.db().handle(), applications, nullptr);
        sqlite3_exec(dm.db().handle(), "COMMIT", nullptr, nullptr, nullptr);
        writes << t.nsecsElapsed() / 1e6;
    }
    std::printf("applications changed:                          %d on %d plots\n", done, Plots);
    std::printf("group change with computations and refreshes:  %9.1f ms (median of %d)\n", median(command), runs);
    std::printf("bare statements with the same computations:    %9.1f ms\n", median(bare));
    // A ratio above 1 means that the group change with its refreshes took longer than its bare
    // statements.
    std::printf("ratio:                                          %9.2f\n", median(command) / median(bare));
    std::printf("(dose writes alone, plain statements:          %9.1f ms)\n", median(writes));
    return 0;
}
