// Times the generation of a farm's natural-fertiliser list with the recompute of every
// row's balance and contents (the command behind "Wygienierować dane dotyczące nawozów
// naturalnych w gospodarstwie", list dataset refreshed afterwards) against the bare work:
// the same statements run one after another on the same database in one transaction,
// without the data module. Farm: 30 herd rows across 12 animal groups, 200 kept (bought
// or hand-entered) rows, 60 plots with applications of most rows, 40 contract lines.
// Run: build/bin/bench_fertilisers [repetitions]
#include "BenchTiming.h"
#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "fertilisers/NaturalList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kes;

using kes::bench::median;

namespace {

// Messages whose confirm always answers yes, so a command that asks the user runs through without
// a dialog; everything else is inherited from LogMessages.
class YesMessages : public LogMessages
{
public:
    bool confirm(const QString &) override { return true; }
};

// The farm and the year that every inserted row and every statement uses. Year matches the id
// given to the t_year row in buildFarm.
constexpr int Client = 1;
constexpr int Year = 902;

// Replaces the groups, types, herd rows and list rows with a fixed synthetic farm. It runs in one
// transaction, so all the inserts commit together.
void buildFarm(Database &db)
{
    Transaction tx(db);
    // The tables are emptied first, so the groups and types can take the fixed ids 1 to 12 and 101
    // to 112 used below.
    db.execBatch(QStringLiteral(
        "delete from t_group_animal; delete from t_type_animal; delete from t_obrot_stada; delete from t_list_natural;"
        "insert into t_year (id, year) values (902, '2024');"
        "insert into t_info (id, name_firm, id_year, chk_visible) values (1, 'Gospodarstwo', 902, 1);"));
    // 12 groups: 9 producing manure, slurry and liquid manure, 2 poultry, 1 other droppings.
    for (int g = 1; g <= 12; ++g) {
        // Groups 10 to 12 are droppings groups. od_type is 3 for groups 10 and 11, 1 for group 12
        // and 0 for the rest, so each droppings group matches exactly one of the two 1500 kinds in
        // bareStatements.
        const int droppings = g >= 10 ? 1 : 0;
        db.exec(QStringLiteral("insert into t_group_animal (id, name, chk_pom_odch, od_type, id_term_s) values (?, ?, ?, ?, 1)"),
                {g, QStringLiteral("Grupa %1").arg(g), droppings, g == 12 ? 1 : (droppings ? 3 : 0)});
        db.exec(QStringLiteral("insert into t_type_animal (id, id_group_animal, name, coef_DJP) values (?, ?, ?, 1)"),
                {100 + g, g, QStringLiteral("Typ %1").arg(g)});
    }
    for (int i = 0; i < 30; ++i) {
        // The 30 rows cycle through the 12 groups: groups 1 to 6 get three herd rows each, and
        // groups 7 to 12 get two.
        const int g = i % 12 + 1;
        // Head counts run from 10 to 39. For example, i = 13 is group 2 with 23 heads, which gives
        // 230 and 1150 in the first column pair.
        const double heads = 10 + i;
        // The first pair is filled for groups 1 to 9, the next two pairs for groups 1 to 5, bz for
        // every group, and so for groups 3, 6, 9 and 12. A null fails a kind's `t.x > 0` test, so
        // that group gets no row of that kind.
        db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, gl_ob_prod_og, gl_ob_og_v_naw, "
                               "pl_ob_prod_og, pl_ob_og_v_naw, pl_ob_g_prod_og, pl_ob_g_og_v_naw, bz_prod_og, bz_og_v_naw, "
                               "so_prod_og, so_og_v_naw) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Client, Year, 100 + g, g < 10 ? heads * 10 : QVariant(), g < 10 ? heads * 50 : QVariant(),
                 g < 6 ? heads * 8 : QVariant(), g < 6 ? heads * 40 : QVariant(), g < 6 ? heads * 2 : QVariant(),
                 g < 6 ? heads * 6 : QVariant(), heads * 12, heads * 48, g % 3 == 0 ? heads : QVariant(),
                 g % 3 == 0 ? heads * 5 : QVariant()});
    }
    // Kept rows get ids 900000 to 900199. Even k is hand-entered (chk_add 1) and odd k is bought
    // (chk_zakup 1), so the first delete in bareStatements keeps them all. For example, k = 3
    // gives a bought row with col_natural 53 and col_azot 265.
    for (int k = 0; k < 200; ++k)
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, id_natural_fert, "
                               "id_group_ob_przed, chk_zakup, chk_add, id_info, id_year) values (?, ?, ?, ?, 5, 11, 3, ?, ?, ?, ?)"),
                {900000 + k, QStringLiteral("Nawóz %1").arg(k), 50 + k, 250 + 5 * k, k % 2, 1 - k % 2, Client, Year});
    // Plots run from 1.5 to 7.5 ha. The first application of each uses code 11001 to 11009, which
    // are the ids kind 1100 generates for groups 1 to 9. For example, p = 50 gives 2.5 ha and code
    // 11006.
    for (int p = 0; p < 60; ++p) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (?, ?, ?, ?)"),
                {Client, Year, QStringLiteral("P%1").arg(p), 1.5 + p % 7});
        // Read before the detail inserts change the last insert id.
        const qint64 plot = db.lastInsertId();
        // The three other applications use kept rows 900000 + (4p + a) mod 200; for example, p =
        // 50 gives 900001 to 900003.
        for (int a = 0; a < 4; ++a)
            db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, "
                                   "col_naw_natur_tn, id_term) values (?, ?, ?, 1)"),
                    {plot, a == 0 ? QVariant(11000 + p % 9 + 1) : QVariant(900000 + (p * 4 + a) % 200), 10 + a});
    }
    // Each of the 40 contracts sells 3.5 of one kept row: 900000, 900005 and so on up to 900195.
    for (int c = 0; c < 40; ++c) {
        db.exec(QStringLiteral("insert into t_contract (id_info, id_year, nom_contract) values (?, ?, ?)"),
                {Client, Year, QStringLiteral("%1/2024").arg(c)});
        // lastInsertId is evaluated while the argument list is built, before this insert runs, so
        // it is the contract just inserted.
        db.exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw, id_year) values (?, ?, ?, ?)"),
                {db.lastInsertId(), 900000 + c * 5, 3.5, Year});
    }
    tx.commit();
}

// The bare statements of a generation and recompute, in one transaction.
void bareStatements(Database &db)
{
    Transaction tx(db);
    // Year comes first, then client, which is the order of the placeholders in the delete below.
    const QVariantList yi{Year, Client};
    // Drops this farm's generated rows for the year; rows flagged as bought or hand-entered stay.
    db.exec(QStringLiteral("delete from t_list_natural where id_year = ? and id_info = ? and ifnull(chk_zakup, 0) = 0 "
                           "and ifnull(chk_add, 0) = 0"), yi);
    db.exec(QStringLiteral("delete from t_natural_calc_hl"));
    for (int code : {40001, 40002})
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, id_year, id_natural_fert, "
                               "col_Azot_tn, J, W, id_group_ob_przed, id_info, chk_zakup, chk_add) "
                               "values (?, 'op', 0, 0, ?, 0, 0, 0, 0, 0, ?, 0, 0)"), {code, Year, Client});
    // Each kind holds, in order: the id prefix, the produced and nitrogen columns of
    // t_obrot_stada, the fertiliser kind, the autumn and spring columns of t_nitr_fert_by_time,
    // the value for id_group_ob_przed, and an extra condition on the group.
    const QList<QStringList> kinds{
        {"1100", "gl_ob_prod_og", "gl_ob_og_v_naw", "11", "term_autumn_Ob", "term_spring_Ob", "3", ""},
        {"1200", "pl_ob_prod_og", "pl_ob_og_v_naw", "12", "term_autumn_Ob", "term_spring_Ob", "3", ""},
        {"1300", "pl_ob_g_prod_og", "pl_ob_g_og_v_naw", "13", "term_autumn_Gn", "term_spring_Gn", "5", ""},
        {"2200", "so_prod_og", "so_og_v_naw", "11", "term_autumn_Ob", "term_spring_Ob", "3", ""},
        {"1400", "bz_prod_og", "bz_og_v_naw", "14", "term_autumn_G_P_Od", "term_spring_G_P_Od", "4",
         " and ifnull(t_ga.chk_pom_odch, 0) = 0"},
        {"1500", "bz_prod_og", "bz_og_v_naw", "15", "term_autumn_G_P_Od", "term_spring_G_P_Od", "1",
         " and t_ga.chk_pom_odch = 1 and t_ga.od_type = 3"},
        {"1500", "bz_prod_og", "bz_og_v_naw", "16", "term_autumn_G_P_Od", "term_spring_G_P_Od", "1",
         " and t_ga.chk_pom_odch = 1 and t_ga.od_type in (1, 2)"}};
    // Gives one row per kind and matching group, with the id made by joining the prefix and the
    // group id (1400 with group 7 gives 14007). For example, kind 1100 for group 2 sums the rows
    // with 11, 23 and 35 heads to 690 and 3450, so col_Azot_tn is 5.
    for (const QStringList &k : kinds)
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, id_year, id_natural_fert, "
                               "col_Azot_tn, J, W, id_group_ob_przed, id_info, chk_zakup, chk_add) "
                               "select cast(? || t_ga.id as integer), 'x (' || t_ga.name || ')', sum(t.%1), sum(t.%2), "
                               "t.id_year, %3, round(sum(t.%2) / sum(t.%1), 2), round(avg(t_n.%4), 2), "
                               "round(avg(t_n.%5), 2), %6, t.id_info, 0, 0 from t_obrot_stada t "
                               "left join t_type_animal t_ta on t_ta.id = t.id_type_animal "
                               "left join t_group_animal t_ga on t_ga.id = t_ta.id_group_animal "
                               "left join t_nitr_fert_by_time t_n on t_n.id = t_ga.id_term_s "
                               "where t.%1 > 0 and t.id_year = ? and t.id_info = ?%7 group by t.id_year, t_ga.id")
                    .arg(k[1], k[2], k[3], k[4], k[5], k[6], k[7]),
                {k[0], Year, Client});
    // Every id now in the farm's list, generated or kept, is recomputed in turn.
    const auto codes = db.selectAll(QStringLiteral("select distinct id from t_list_natural where id_info = ? and id_year = ?"),
                                    {Client, Year});
    for (const QVariantMap &row : codes) {
        const QVariant code = row.value(QStringLiteral("id"));
        const QVariant applied = db.scalar(
            QStringLiteral("select sum(round(d.col_naw_natur_tn * p.pow_h, 2)) from t_plan_nawozovy p "
                           "join t_plan_nawozovy_natural_detail d on d.id_plan_nawozovy = p.id "
                           "where p.id_info = ? and p.id_year = ? and d.id_naw_natural = ?"), {Client, Year, code});
        // The amount sold under the farm's contracts for the year; for example, 900005 is sold
        // once, 3.5.
        const QVariant sold = db.scalar(
            QStringLiteral("select sum(cd.col_naw) from t_contract c join t_contract_detail cd on cd.id_contract = c.id "
                           "where c.id_year = ? and c.id_info = ? and cd.id_naw = ?"), {Year, Client, code});
        // Each of the two values is bound twice: once into its own column and once into the
        // balance of produced minus applied minus sold.
        db.exec(QStringLiteral("update t_list_natural set col_inv = ?, col_p = ?, saldo = round(col_natural - ? - ?, 2) "
                               "where id = ? and id_info = ? and id_year = ?"),
                {applied.toDouble(), sold.toDouble(), applied.toDouble(), sold.toDouble(), code, Client, Year});
        const auto entry = db.selectAll(QStringLiteral("select P, K2O, MgO, Ca from t_list_natural_sprav where id = ?"), {code});
        // Contents are copied only when a reference entry with the same id exists, and the flag
        // test in the update leaves kept rows untouched.
        if (!entry.isEmpty())
            db.exec(QStringLiteral("update t_list_natural set col_K2O = ?, col_Mg = ?, col_P2O5 = ?, col_CaO = ? where id = ? "
                                   "and id_info = ? and id_year = ? and ifnull(chk_zakup, 0) = 0 and ifnull(chk_add, 0) = 0"),
                    {entry[0].value(QStringLiteral("K2O")), entry[0].value(QStringLiteral("MgO")),
                     entry[0].value(QStringLiteral("P")), entry[0].value(QStringLiteral("Ca")), code, Client, Year});
    }
    // A final pass over all of the farm's rows recomputes the balance and the share used, in
    // percent. For example, col_natural 53 with 10 applied and 0 sold gives saldo 43 and
    // Proc_saldo 18.9.
    db.exec(QStringLiteral("update t_list_natural set saldo = round(col_natural - col_inv - col_p, 2), "
                           "Proc_saldo = round(((col_inv + col_p) / col_natural) * 100, 1) where id_info = ? and id_year = ?"),
            {Client, Year});
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The default is seven repetitions; a zero, negative or unreadable argument still gives one.
    const int reps = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setLogDir(dir.path());
    YesMessages messages;
    buildDatabase(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR), ProgramFolder::databaseFile(), ProgramFolder::databaseKey(), true);
    TDM dm(messages);
    // The migration chain runs before the farm is written, so the farm's inserts go into the
    // migrated tables.
    Update_data_DB(dm);
    buildFarm(dm.db());
    dm.connect_table();
    dm.t_info_n_natur->locate(QStringLiteral("id"), Client);

    QList<double> command, bare;
    QElapsedTimer t;
    // The command and the bare work alternate on the same database, so each run starts from the
    // list the other one left.
    for (int i = 0; i < reps; ++i) {
        t.start();
        // A false result ends the benchmark with exit code 1 before any figure is printed.
        if (!fert::generateNaturalListCommand(dm))
            return 1;
        // Reopening the list is inside the timed span of the command.
        dm.t_list_natural->close();
        dm.t_list_natural->open();
        command << t.nsecsElapsed() / 1e6;
        // Restarting resets the timer, so the bare figure leaves out the command.
        t.start();
        bareStatements(dm.db());
        bare << t.nsecsElapsed() / 1e6;
    }
    // Counted after the last repetition, which ends with the bare statements. Those leave the 200
    // kept rows, the 2 fixed rows and the 35 rows the kinds generate for this farm.
    const int rows = dm.db().scalar(QStringLiteral("select count(*) from t_list_natural where id_info = 1 and id_year = 902")).toInt();
    std::printf("list rows after generation:         %d\n", rows);
    std::printf("generation command + list reopened: %8.2f ms (median of %d)\n", median(command), reps);
    std::printf("bare statements:                    %8.2f ms\n", median(bare));
    // A ratio above 1 is the time the command and the reopen take beyond the bare statements.
    std::printf("ratio:                              %8.2f\n", median(command) / median(bare));
    return 0;
}
