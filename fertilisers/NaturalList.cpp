/*
 * Rebuilds a client's natural-fertiliser list for one year from its herd rows in t_obrot_stada.
 * createNaturalList deletes the generated rows and writes the two field operations. Then, for each
 * fixed Kind, it writes either one row per animal group (insertPerGroup) or one mixed row
 * (insertMixed), as the MixFlags choose. It then restores old contents where the catalogue has no
 * entry and finally moves clashing kept rows aside. Mixed rows gather their components in the
 * shared scratch table t_natural_calc_hl, which mixedContents averages and then empties.
 * generateNaturalList wraps creation and the balance recompute in one transaction, and the
 * remaining entry points read the client from the t_info_n_natur dataset.
 */
#include "fertilisers/NaturalList.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "db/Errors.h"
#include "fertilisers/Balances.h"

#include <QRandomGenerator>
#include <QSet>

namespace kes {

namespace fert {

namespace {

// One per-group kind of the generator. Column names come from this fixed table only.
struct Kind
{
    // Text put before the group's decimal id to form the row's code, e.g. prefix "1400" and group
    // 7 give 14007.
    const char *prefix;
    const char *name;       // followed by the group's name and ")"
    // Summed per group into col_natural and col_azot; col_Azot_tn is their ratio.
    const char *production; // t_obrot_stada columns
    const char *nitrogen;
    int kind;               // id_natural_fert
    // Averaged per group into the row's J and W.
    const char *autumn;     // t_nitr_fert_by_time columns
    const char *spring;
    int afterEffect;        // id_group_ob_przed
    // Raw SQL appended after the year and client filter; when not empty it begins with " and ".
    const char *groupCondition;
    // Stored as id_type of this kind's rows in t_natural_calc_hl when it is the component of a
    // mixed row.
    int scratchType;        // id_type in t_natural_calc_hl
};

const Kind Deep{"1100", "Obornik z obory głębokiej (", "gl_ob_prod_og", "gl_ob_og_v_naw", 11, "term_autumn_Ob",
                "term_spring_Ob", 3, "", 11};
const Kind Shallow{"1200", "Obornik z obory płytkiej (", "pl_ob_prod_og", "pl_ob_og_v_naw", 12, "term_autumn_Ob",
                   "term_spring_Ob", 3, "", 12};
const Kind Liquid{"1300", "Gnojówka z obory płytkiej (", "pl_ob_g_prod_og", "pl_ob_g_og_v_naw", 13, "term_autumn_Gn",
                  "term_spring_Gn", 5, "", 12};
const Kind Open{"2200", "Obornik z sytemu otwartego (", "so_prod_og", "so_og_v_naw", 11, "term_autumn_Ob",
                "term_spring_Ob", 3, "", 11};
// Litter-free housing yields slurry unless the group says droppings.
const Kind Slurry{"1400", "Gnojowica z obory bezściółkowej (", "bz_prod_og", "bz_og_v_naw", 14, "term_autumn_G_P_Od",
                  "term_spring_G_P_Od", 4, " and ifnull(t_ga.chk_pom_odch, 0) = 0", 14};
// Poultry and Droppings share the prefix 1500; their group conditions pick od_type 3 against 1 or
// 2, so one group falls under at most one of them.
const Kind Poultry{"1500", "Pomiot (", "bz_prod_og", "bz_og_v_naw", 15, "term_autumn_G_P_Od", "term_spring_G_P_Od", 1,
                   " and t_ga.chk_pom_odch = 1 and t_ga.od_type = 3", 15};
const Kind Droppings{"1500", "Odchody (", "bz_prod_og", "bz_og_v_naw", 16, "term_autumn_G_P_Od", "term_spring_G_P_Od", 1,
                     " and t_ga.chk_pom_odch = 1 and t_ga.od_type in (1, 2)", 16};

// One mixed row that replaces the per-group rows of its components; code is the row's whole id,
// not a prefix.
struct Mixed
{
    qint64 code;
    const char *name;
    int afterEffect;
    QList<const Kind *> components; // all share the shares' columns and the group condition
};

// Deep and Shallow have the same share columns and an empty group condition, so taking them from
// the first component serves both.
const Mixed MixedManure{20001, "Obornik mieszany", 3, {&Deep, &Shallow}};
const Mixed MixedLiquid{20002, "Gnojówka mieszana", 5, {&Liquid}};
// Code 2200 is Open's prefix alone, while per-group open-system codes carry the group's id after
// 2200.
const Mixed MixedOpen{2200, "Obornik mieszany z systemu otwartego", 3, {&Open}};
const Mixed MixedSlurry{20003, "Gnojowica mieszana", 4, {&Slurry}};
const Mixed MixedPoultry{20004, "Pomiot mieszany", 1, {&Poultry}};
const Mixed MixedDroppings{20005, "Odchody mieszany", 1, {&Droppings}};

// Common from-clause of every generator query: herd rows t with their animal type, group (t_ga)
// and the group's share row (t_n). The left joins keep a herd row whose group or share row is
// missing, and t_ga.id and the shares are then null.
const QString HerdJoins = QStringLiteral(
    " from t_obrot_stada t left join t_type_animal t_ta on t_ta.id = t.id_type_animal "
    "left join t_group_animal t_ga on t_ga.id = t_ta.id_group_animal "
    "left join t_nitr_fert_by_time t_n on t_n.id = t_ga.id_term_s ");

// Qualifies a column of the fixed table with the herd alias, e.g. "bz_prod_og" gives
// "t.bz_prod_og".
QString col(const char *name) { return QStringLiteral("t.") + QLatin1String(name); }

// Writes one generated row per animal group with production in the year. Example: two herd rows of
// group 11 with 10 t and 30 t and 50 and 150 kg N give col_natural 40, col_azot 200 and
// col_Azot_tn 5.00, and J and W are the plain averages of the two rows' shares.
void insertPerGroup(Database &db, qint64 idInfo, qint64 idYear, const Kind &k)
{
    const QString p = col(k.production), n = col(k.nitrogen);
    // The condition %1 > 0 drops herd rows whose production is null or zero, so a group row's
    // quantity is never zero. The bound values follow the placeholders in text order: prefix,
    // name, kind, after-effect, then year and client.
    db.exec((QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, id_year, id_natural_fert, "
                            "col_Azot_tn, J, W, id_group_ob_przed, id_info, chk_zakup, chk_add) "
                            "select cast(? || t_ga.id as integer), ? || t_ga.name || ')', sum(%1), sum(%2), t.id_year, ?, "
                            "round(sum(%2) / sum(%1), 2), round(avg(t_n.%3), 2), round(avg(t_n.%4), 2), ?, t.id_info, 0, 0")
             + HerdJoins + QStringLiteral("where %1 > 0 and t.id_year = ? and t.id_info = ?%5 group by t.id_year, t_ga.id"))
                .arg(p, n, QLatin1String(k.autumn), QLatin1String(k.spring), QLatin1String(k.groupCondition)),
            {QLatin1String(k.prefix), QString::fromUtf8(k.name), k.kind, k.afterEffect, idYear, idInfo});
}

// Writes the single mixed row for the components' summed production, then collects the components
// per group for the nutrient averages.
void insertMixed(Database &db, qint64 idInfo, qint64 idYear, const Mixed &m)
{
    QStringList productions, nitrogens;
    for (const Kind *k : m.components) {
        // ifnull keeps an empty production from nulling the whole sum, e.g. 12 t deep and null
        // shallow count as 12.
        productions << QStringLiteral("ifnull(%1, 0)").arg(col(k->production));
        nitrogens << QStringLiteral("ifnull(%1, 0)").arg(col(k->nitrogen));
    }
    // Share columns and group condition come from the first component only.
    const Kind &first = *m.components.first();
    const QString tn = QStringLiteral("(") + productions.join(QStringLiteral(" + ")) + QStringLiteral(")");
    const QString kgN = QStringLiteral("(") + nitrogens.join(QStringLiteral(" + ")) + QStringLiteral(")");
    // Shares weighted by tonnage: each herd row's share x quantity rounded to 2 decimals,
    // the sum divided by the farm's quantity and rounded to 3.
    const auto rows = db.selectAll(
        QStringLiteral("select tn, kg_n, round(term_j / tn, 3) as J, round(term_w / tn, 3) as W from "
                       "(select sum(%1) as tn, sum(%2) as kg_n, sum(round(t_n.%3 * %1, 2)) as term_j, "
                       "sum(round(t_n.%4 * %1, 2)) as term_w")
                .arg(tn, kgN, QLatin1String(first.autumn), QLatin1String(first.spring))
            + HerdJoins
            + QStringLiteral("where %1 > 0 and t.id_year = ? and t.id_info = ?%2) where tn > 0")
                  .arg(tn, QLatin1String(first.groupCondition)),
        {idYear, idInfo});
    // An aggregate without group by always yields one row, so the outer tn > 0 filter is what
    // empties the result when no herd row has production, and then no mixed row is written.
    // Example for J: 10 t at share 0.5 and 30 t at 0.3 give term_j 5 + 9 = 14 and J = round(14 /
    // 40, 3) = 0.35.
    if (rows.isEmpty())
        return;
    const QVariantMap &r = rows.first();
    // quantity is above 0 here, so the nitrogen per tonne below never divides by zero.
    const double quantity = r.value(QStringLiteral("tn")).toDouble();
    const double nitrogen = r.value(QStringLiteral("kg_n")).toDouble();
    // id_natural_fert 19 marks the mixed row; createNaturalList uses it to keep mixed rows out of
    // its content restore.
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, id_year, id_natural_fert, "
                           "col_Azot_tn, J, W, id_group_ob_przed, id_info, chk_zakup, chk_add) "
                           "values (?, ?, ?, ?, ?, 19, ?, ?, ?, ?, ?, 0, 0)"),
            {m.code, QString::fromUtf8(m.name), quantity, nitrogen, idYear, roundTo(nitrogen / quantity, 2),
             r.value(QStringLiteral("J")), r.value(QStringLiteral("W")), m.afterEffect, idInfo});

    // The components, for the averages of their catalogue contents.
    int collected = 0;
    for (const Kind *k : m.components) {
        const QString p = col(k->production), n = col(k->nitrogen);
        // Each component's groups go to the scratch table under their per-group codes, which
        // mixedContents matches against catalogue ids.
        db.exec(QStringLiteral("insert into t_natural_calc_hl (id, name, col, id_type, N) "
                               "select cast(? || t_ga.id as integer), ? || t_ga.name || ')', sum(%1), ?, "
                               "round(sum(%2) / sum(%1), 2)")
                    .arg(p, n)
                    + HerdJoins
                    + QStringLiteral("where %1 > 0 and t.id_year = ? and t.id_info = ?%2 group by t.id_year, t_ga.id")
                          .arg(p, QLatin1String(k->groupCondition)),
                {QLatin1String(k->prefix), QString::fromUtf8(k->name), k->scratchType, idYear, idInfo});
        // collected adds db.changes() after each component's insert.
        collected += db.changes();
    }
    // With no component row mixedContents is not called, and this function leaves the mixed row's
    // nutrient contents unset.
    if (collected > 0)
        mixedContents(db, idInfo, idYear, m.code);
}

// A kept row holding a code that the generator has just written moves to a free
// hand-entry code; what referred to the kept row follows it.
void separateKeptRows(Database &db, qint64 idInfo, qint64 idYear)
{
    // A clash is a kept row (bought or hand-added) that shares id, client and year with a freshly
    // generated row.
    const auto clashes = db.selectAll(
        QStringLiteral("select k.id_1, k.id from t_list_natural k where k.id_info = ? and k.id_year = ? "
                       "and (ifnull(k.chk_zakup, 0) <> 0 or ifnull(k.chk_add, 0) <> 0) and exists (select 1 from "
                       "t_list_natural g where g.id = k.id and g.id_info = k.id_info and g.id_year = k.id_year "
                       "and ifnull(g.chk_zakup, 0) = 0 and ifnull(g.chk_add, 0) = 0)"),
        {idInfo, idYear});
    for (const QVariantMap &row : clashes) {
        const QVariant oldCode = row.value(QStringLiteral("id"));
        // Each code is drawn after the previous clash was moved, so the free-code check sees
        // earlier moves and two clashes never get the same code.
        const qint64 newCode = drawHandCode(db, idInfo, idYear);
        // The row is addressed by id_1 because its id is shared with the generated row at this
        // point.
        db.exec(QStringLiteral("update t_list_natural set id = ? where id_1 = ?"), {newCode, row.value(QStringLiteral("id_1"))});
        // Every reference of this client and year that carries the old code moves to the new one:
        // plan applications, plan after-effect fields and contract lines.
        db.exec(QStringLiteral("update t_plan_nawozovy_natural_detail set id_naw_natural = ? where id_naw_natural = ? "
                               "and id_plan_nawozovy in (select id from t_plan_nawozovy where id_info = ? and id_year = ?)"),
                {newCode, oldCode, idInfo, idYear});
        db.exec(QStringLiteral("update t_plan_nawozovy set id_ob_przed = ? where id_ob_przed = ? and id_info = ? and id_year = ?"),
                {newCode, oldCode, idInfo, idYear});
        db.exec(QStringLiteral("update t_contract_detail set id_naw = ? where id_naw = ? "
                               "and id_contract in (select id from t_contract where id_info = ? and id_year = ?)"),
                {newCode, oldCode, idInfo, idYear});
    }
}

} // namespace

// Tries up to 1000 random codes, then scans all 60000 in order. Distinct numbers give distinct
// codes because their decimal text has no leading zero, so the scan covers every possible code
// before it throws.
qint64 drawHandCode(Database &db, qint64 idInfo, qint64 idYear)
{
    // A code is free when no row of this client and year has it, kept or generated.
    auto isFree = [&](qint64 code) {
        return db.scalar(QStringLiteral("select count(*) from t_list_natural where id = ? and id_info = ? and id_year = ?"),
                         {code, idInfo, idYear})
                   .toLongLong()
               == 0;
    };
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const qint64 code = QStringLiteral("9%1").arg(QRandomGenerator::global()->bounded(60000)).toLongLong();
        if (isFree(code))
            return code;
    }
    // A list that full is not realistic; take the first free code in order.
    for (qint64 n = 0; n < 60000; ++n) {
        const qint64 code = QStringLiteral("9%1").arg(n).toLongLong();
        if (isFree(code))
            return code;
    }
    throw Error(QStringLiteral("Brak wolnego kodu nawozu dodanego ręcznie."));
}

// Sets P2O5, K2O, Mg and CaO of the non-kept row `code` from the whole scratch table, so the table
// must hold only that row's components. Example: components with catalogue P of 2.0 and 3.0, plus
// one without an entry, give col_P2O5 2.5.
void mixedContents(Database &db, qint64 idInfo, qint64 idYear, qint64 code)
{
    // Plain averages: each component counts once; a component without a catalogue entry
    // (or an empty content) is left out, and no entry at all gives 0.
    db.exec(QStringLiteral(
                "update t_list_natural set "
                "col_CaO = ifnull((select avg(s.Ca) from t_natural_calc_hl c left join t_list_natural_sprav s on s.id = c.id), 0), "
                "col_K2O = ifnull((select avg(s.K2O) from t_natural_calc_hl c left join t_list_natural_sprav s on s.id = c.id), 0), "
                "col_Mg = ifnull((select avg(s.MgO) from t_natural_calc_hl c left join t_list_natural_sprav s on s.id = c.id), 0), "
                "col_P2O5 = ifnull((select avg(s.P) from t_natural_calc_hl c left join t_list_natural_sprav s on s.id = c.id), 0) "
                "where id = ? and id_info = ? and id_year = ? and ifnull(chk_zakup, 0) = 0 and ifnull(chk_add, 0) = 0"),
            {code, idInfo, idYear});
    // Emptying the scratch table here keeps one mixed row's components out of the next mixed row's
    // averages.
    db.exec(QStringLiteral("delete from t_natural_calc_hl"));
}

// The order of steps matters. Contents are read before the delete, the field operations and
// generated rows are written next, and old contents go back only once the new rows exist. Kept
// rows are moved aside last, when every generated code is known.
void createNaturalList(Database &db, qint64 idInfo, qint64 idYear, const MixFlags &flags)
{
    // The nutrient contents of the rows about to be rebuilt: a row whose catalogue entry has
    // been deleted gets nothing from the catalogue and keeps what it had.
    const auto previousContents = db.selectAll(
        QStringLiteral("select id, col_P2O5, col_K2O, col_Mg, col_CaO from t_list_natural where id_year = ? and id_info = ? "
                       "and ifnull(chk_zakup, 0) = 0 and ifnull(chk_add, 0) = 0 and ifnull(id_natural_fert, 0) <> 19"),
        {idYear, idInfo});
    // Kept rows (chk_zakup or chk_add non-zero) survive; mixed rows are deleted too and rebuilt
    // below.
    db.exec(QStringLiteral("delete from t_list_natural where id_year = ? and id_info = ? and ifnull(chk_zakup, 0) = 0 "
                           "and ifnull(chk_add, 0) = 0"),
            {idYear, idInfo});
    // Clears leftovers so the first mixed row averages only its own components.
    db.exec(QStringLiteral("delete from t_natural_calc_hl"));
    // The field operations 40001 and 40002 are written with zero quantity and nitrogen on every
    // generation.
    for (const auto &[code, name] : {std::pair{40001, "Wymieszanie nawozu z glebą"}, std::pair{40002, "Przyoranie słomy"}})
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, id_year, id_natural_fert, "
                               "col_Azot_tn, J, W, id_group_ob_przed, id_info, chk_zakup, chk_add) "
                               "values (?, ?, 0, 0, ?, 0, 0, 0, 0, 0, ?, 0, 0)"),
                {code, QString::fromUtf8(name), idYear, idInfo});

    // Each flag writes either the mixed row or the per-group rows of its kinds, never both: with
    // ob, manure, liquid manure and open-system manure each become one mixed row.
    if (flags.ob) {
        for (const Mixed *m : {&MixedManure, &MixedLiquid, &MixedOpen})
            insertMixed(db, idInfo, idYear, *m);
    } else {
        for (const Kind *k : {&Deep, &Shallow, &Liquid, &Open})
            insertPerGroup(db, idInfo, idYear, *k);
    }
    if (flags.gnca)
        insertMixed(db, idInfo, idYear, MixedSlurry);
    else
        insertPerGroup(db, idInfo, idYear, Slurry);
    if (flags.pomiot)
        insertMixed(db, idInfo, idYear, MixedPoultry);
    else
        insertPerGroup(db, idInfo, idYear, Poultry);
    if (flags.odch)
        insertMixed(db, idInfo, idYear, MixedDroppings);
    else
        insertPerGroup(db, idInfo, idYear, Droppings);
    // The restore skips kept rows, mixed rows and any code that now has a catalogue entry; a
    // previous code that was not regenerated matches no row and changes nothing.
    for (const QVariantMap &row : previousContents)
        db.exec(QStringLiteral("update t_list_natural set col_P2O5 = ?, col_K2O = ?, col_Mg = ?, col_CaO = ? where id = ? "
                               "and id_info = ? and id_year = ? and ifnull(chk_zakup, 0) = 0 and ifnull(chk_add, 0) = 0 "
                               "and ifnull(id_natural_fert, 0) <> 19 "
                               "and not exists (select 1 from t_list_natural_sprav s where s.id = t_list_natural.id)"),
                {row.value(QStringLiteral("col_P2O5")), row.value(QStringLiteral("col_K2O")), row.value(QStringLiteral("col_Mg")),
                 row.value(QStringLiteral("col_CaO")), row.value(QStringLiteral("id")), idInfo, idYear});
    separateKeptRows(db, idInfo, idYear);
}

void recomputeNaturalList(Database &db, qint64 idInfo, qint64 idYear)
{
    const auto codes = db.selectAll(
        QStringLiteral("select distinct id from t_list_natural where id_info = ? and id_year = ? order by id"),
        {idInfo, idYear});
    // Each distinct code is processed once in ascending order, kept rows included: recalcNatural
    // first, then contentsFromCatalogue.
    for (const QVariantMap &row : codes) {
        const qint64 code = row.value(QStringLiteral("id")).toLongLong();
        recalcNatural(db, idInfo, idYear, code);
        contentsFromCatalogue(db, idInfo, idYear, code);
    }
    // The left quantity and share of every row from the stored values, once for all rows.
    saldoNatural(db, idInfo, idYear);
}

void generateNaturalList(Database &db, qint64 idInfo, qint64 idYear, const MixFlags &flags)
{
    // An exception from creation or recompute leaves before commit, so neither step's writes are
    // kept and the exception reaches the caller.
    Transaction transaction(db);
    createNaturalList(db, idInfo, idYear, flags);
    recomputeNaturalList(db, idInfo, idYear);
    transaction.commit();
}

namespace {
// Client id, year and mixing flags taken from the client dataset's current row.
struct CurrentClient
{
    qint64 idInfo = 0;
    qint64 idYear = 0;
    MixFlags flags;
};

// False when the client dataset is missing, closed or empty, or its current row lacks id or
// id_year.
bool currentClient(TDM &dm, CurrentClient &out)
{
    const Dataset *client = dm.t_info_n_natur;
    if (!client || !client->isOpen() || client->isEmpty() || client->isNull(QStringLiteral("id"))
        || client->isNull(QStringLiteral("id_year")))
        return false;
    // A flag is on only when the field holds 1; null, 0 or any other number leaves it off.
    auto flag = [client](const char *name) {
        const QVariant v = client->value(QLatin1String(name));
        return !v.isNull() && v.toInt() == 1;
    };
    out.idInfo = client->value(QStringLiteral("id")).toLongLong();
    out.idYear = client->value(QStringLiteral("id_year")).toLongLong();
    // The order follows MixFlags: ob, gnca, pomiot, odch.
    out.flags = {flag("Ob_mix"), flag("Gnca_mix"), flag("Pomiot_mix"), flag("Odch_mix")};
    return true;
}
} // namespace

// Returns false with no message when no client is selected, false when the user declines, and
// false after showing the error text when generation throws; only a completed generation gives
// true.
bool generateNaturalListCommand(TDM &dm)
{
    CurrentClient c;
    if (!currentClient(dm, c))
        return false;
    if (!dm.messages().confirm(QStringLiteral("Czy naprawdę chcesz liczyć obornik w gospodarstwie?")))
        return false;
    bool done = false;
    try {
        generateNaturalList(dm.db(), c.idInfo, c.idYear, c.flags);
        done = true;
    } catch (const std::exception &e) {
        dm.messages().error(QStringLiteral("Nie udało się wygenerować listy nawozów naturalnych; lista pozostała bez "
                                           "zmian.\n\n%1")
                                .arg(shownText(e)));
    }
    return done;
}

} // namespace fert

// Reads id and id_year through toInteger without first checking the dataset as currentClient does,
// and runs only createNaturalList, without the recompute, in its own transaction.
void Create_list_natural_client(TDM &dm)
{
    const Dataset *client = dm.t_info_n_natur;
    auto flag = [client](const char *name) {
        const QVariant v = client->value(QLatin1String(name));
        return !v.isNull() && v.toInt() == 1;
    };
    const qint64 idInfo = toInteger(client->value(QStringLiteral("id")), QStringLiteral("id"));
    const qint64 idYear = toInteger(client->value(QStringLiteral("id_year")), QStringLiteral("id_year"));
    Transaction transaction(dm.db());
    fert::createNaturalList(dm.db(), idInfo, idYear, {flag("Ob_mix"), flag("Gnca_mix"), flag("Pomiot_mix"), flag("Odch_mix")});
    transaction.commit();
}

// Converts the text code with codeFromText and runs mixedContents on the bare connection, with no
// transaction of its own.
void Update_HL_smes(TDM &dm, const QString &id)
{
    const Dataset *client = dm.t_info_n_natur;
    fert::mixedContents(dm.db(), toInteger(client->value(QStringLiteral("id")), QStringLiteral("id")),
                        toInteger(client->value(QStringLiteral("id_year")), QStringLiteral("id_year")),
                        fert::codeFromText(id));
}

} // namespace kes
