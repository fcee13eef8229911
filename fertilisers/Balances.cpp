/*
 * Recomputes the applied, sold and left quantities and the share used for the natural and mineral
 * fertiliser lists, using SQL on the database, and copies catalogue nutrient contents into
 * generated natural rows. The kes-level entry points parse the code text and run the fert routines
 * on dm.db(). Two of them then refresh the list dataset, but only when it is not being edited. For
 * a natural code, recalcNatural writes col_inv, col_p and saldo for that code, and saldoNatural
 * must follow to rewrite saldo and Proc_saldo for the whole client and year. recalcMineral does
 * both steps itself.
 */
#include "fertilisers/Balances.h"

#include "DataModule.h"
#include "Utils_prog.h"
#include "db/Errors.h"

namespace kes {

namespace fert {

namespace {
// An empty sum, which is what the database returns when no rows match, counts as 0.
double orZero(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }
} // namespace

qint64 codeFromText(const QString &code)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 1100 " parses; empty or non-numeric text throws before
    // anything is written.
    const qint64 value = code.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą całkowitą.").arg(code));
    return value;
}

void recalcNatural(Database &db, qint64 idInfo, qint64 idYear, qint64 code)
{
    // Each application counts with its own dose x area rounded to 2 decimals.
    const double applied = orZero(db.scalar(QStringLiteral(
        "select sum(round(d.col_naw_natur_tn * p.pow_h, 2)) from t_plan_nawozovy p "
        "join t_plan_nawozovy_natural_detail d on d.id_plan_nawozovy = p.id "
        "where p.id_info = ? and p.id_year = ? and d.id_naw_natural = ?"),
        {idInfo, idYear, code}));
    // The summed value is rounded once more by the overload, so col_inv and the saldo expression
    // use the same two-decimal figure.
    recalcNatural(db, idInfo, idYear, code, applied);
}

void recalcNatural(Database &db, qint64 idInfo, qint64 idYear, qint64 code, double applied)
{
    // Only contract lines of the same year and client that name this code are summed.
    const double sold = orZero(db.scalar(QStringLiteral(
        "select sum(cd.col_naw) from t_contract c join t_contract_detail cd on cd.id_contract = c.id "
        "where c.id_year = ? and c.id_info = ? and cd.id_naw = ?"),
        {idYear, idInfo, code}));
    // Example: col_natural 10, applied 3.456 and sold 2 store col_inv 3.46, col_p 2 and saldo
    // 4.54. The row is matched by code, client and year, so a code with no row in this list writes
    // nothing.
    db.exec(QStringLiteral("update t_list_natural set col_inv = ?, col_p = ?, saldo = round(col_natural - ? - ?, 2) "
                           "where id = ? and id_info = ? and id_year = ?"),
            {roundTo(applied, 2), roundTo(sold, 2), roundTo(applied, 2), roundTo(sold, 2), code, idInfo, idYear});
}

// Covers every row of the client and year. Example: col_natural 12.5, col_inv 5 and col_p 5 give
// saldo 2.5 and Proc_saldo 80.0.
void saldoNatural(Database &db, qint64 idInfo, qint64 idYear)
{
    // Division by a quantity of 0 gives an empty share, not an error.
    db.exec(QStringLiteral("update t_list_natural set saldo = round(col_natural - col_inv - col_p, 2), "
                           "Proc_saldo = round(((col_inv + col_p) / col_natural) * 100, 1) "
                           "where id_info = ? and id_year = ?"),
            {idInfo, idYear});
}

void recalcMineral(Database &db, qint64 id)
{
    // A mineral fertiliser is identified by its row id alone, so client and year are read from the
    // row itself; an unknown id returns without writing.
    const QList<QVariantMap> row = db.selectAll(
        QStringLiteral("select id_info, id_year from t_list_mineral_nitr_fert where id = ?"), {id});
    if (row.isEmpty())
        return;
    const QVariant idInfo = row.first().value(QStringLiteral("id_info"));
    const QVariant idYear = row.first().value(QStringLiteral("id_year"));
    const double applied = roundTo(orZero(db.scalar(QStringLiteral(
        "select sum(round(d.col_naw_mineral_tn_ga * p.pow_h, 2)) from t_plan_nawozovy p "
        "join t_plan_nawozovy_mineral_detail d on d.id_plan_nawozovy = p.id "
        "where p.id_info = ? and p.id_year = ? and d.id_naw_mineral = ?"),
        {idInfo, idYear, id})), 2);
    db.exec(QStringLiteral("update t_list_mineral_nitr_fert set col_inv = ?, saldo = round(col - ?, 2) where id = ?"),
            {applied, applied, id});
    // The update above leaves Proc_saldo alone; this pass sets it, together with saldo, for every
    // mineral row of the same client and year.
    saldoMineral(db, idInfo.toLongLong(), idYear.toLongLong());
}

void saldoMineral(Database &db, qint64 idInfo, qint64 idYear)
{
    db.exec(QStringLiteral("update t_list_mineral_nitr_fert set saldo = round(col - col_inv, 2), "
                           "Proc_saldo = round((col_inv / col) * 100, 1) where id_info = ? and id_year = ?"),
            {idInfo, idYear});
}

void contentsFromCatalogue(Database &db, qint64 idInfo, qint64 idYear, qint64 code)
{
    // The catalogue is keyed by code only; client and year restrict only which list rows are
    // written.
    const QList<QVariantMap> entry =
        db.selectAll(QStringLiteral("select P, K2O, MgO, Ca from t_list_natural_sprav where id = ?"), {code});
    if (entry.isEmpty())
        return;
    const QVariantMap &e = entry.first();
    // An empty content of the catalogue reaches the list as 0.
    auto content = [&e](const char *column) { return roundTo(orZero(e.value(QLatin1String(column))), 2); };
    // Catalogue column P goes to col_P2O5, MgO to col_Mg and Ca to col_CaO. Rows with chk_zakup or
    // chk_add set (null counts as unset) are left untouched.
    db.exec(QStringLiteral("update t_list_natural set col_K2O = ?, col_Mg = ?, col_P2O5 = ?, col_CaO = ? "
                           "where id = ? and id_info = ? and id_year = ? and ifnull(chk_zakup, 0) = 0 "
                           "and ifnull(chk_add, 0) = 0"),
            {content("K2O"), content("MgO"), content("P"), content("Ca"), code, idInfo, idYear});
}

} // namespace fert

namespace {
// A null or closed dataset is skipped.
void refreshList(Dataset *ds)
{
    // A list being edited in a dialog is refreshed by that dialog after it posts.
    if (ds && ds->isOpen() && !ds->isEditing())
        ds->refresh();
}
} // namespace

// The code's own row is computed first, then the shares of all rows of the client and year, then
// the grid is refreshed. A bad code throws before any of these steps.
void recalc_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &code)
{
    fert::recalcNatural(dm.db(), idInfo, idYear, fert::codeFromText(code));
    fert::saldoNatural(dm.db(), idInfo, idYear);
    refreshList(dm.t_list_natural);
}

void recalc_nm(TDM &dm, const QString &id)
{
    // recalcMineral already runs saldoMineral, so no separate share pass is needed here.
    fert::recalcMineral(dm.db(), fert::codeFromText(id));
    refreshList(dm.t_list_mineral);
}

// The code argument is ignored, since every row of the client and year is recomputed; no dataset
// is refreshed.
void update_saldo_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &)
{
    fert::saldoNatural(dm.db(), idInfo, idYear);
}

// A non-numeric id throws ConvertError and an id with no row does nothing. Unlike recalc_nm,
// nothing is refreshed.
void update_saldo_nm(TDM &dm, const QString &id)
{
    const QList<QVariantMap> row = dm.db().selectAll(
        QStringLiteral("select id_info, id_year from t_list_mineral_nitr_fert where id = ?"), {fert::codeFromText(id)});
    if (!row.isEmpty())
        fert::saldoMineral(dm.db(), row.first().value(QStringLiteral("id_info")).toLongLong(),
                           row.first().value(QStringLiteral("id_year")).toLongLong());
}

// No dataset is refreshed, so callers showing the list refresh it themselves.
void update_h_el_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &code)
{
    fert::contentsFromCatalogue(dm.db(), idInfo, idYear, fert::codeFromText(code));
}

} // namespace kes
