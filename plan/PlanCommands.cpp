/*
 * Runs the plan's single-item commands and the recomputations behind them: deleting plots or one
 * application, reacting to a saved application, copying last year's plots, and reading summaries.
 * Each write runs in a Transaction that is committed only after recalcPlot has recomputed the plot
 * and the fert functions have updated the affected fertiliser balances. ownerOf supplies the
 * client and year a plot belongs to. recalcAllBalances, also used by the group commands, refreshes
 * every natural and mineral balance of a client and year.
 */
#include "PlanCommands.h"

#include "DataModule.h"
#include "PlotComputation.h"
#include "PlotFigures.h"
#include "db/Database.h"
#include "fertilisers/Balances.h"

#include <QVariant>

namespace kes::plan {

// Recomputes each natural fertiliser listed for the client and year, then the natural balance
// once. It then recomputes each mineral fertiliser, identified by its list id alone, and then the
// mineral balance. No transaction is opened here; callers run it inside theirs.
void recalcAllBalances(Database &db, qint64 idInfo, qint64 idYear)
{
    const QList<QVariantMap> natural = db.selectAll(
        QStringLiteral("SELECT DISTINCT id FROM t_list_natural WHERE id_info = ? AND id_year = ? ORDER BY id"), {idInfo, idYear});
    for (const QVariantMap &r : natural)
        fert::recalcNatural(db, idInfo, idYear, r.value(QStringLiteral("id")).toLongLong());
    fert::saldoNatural(db, idInfo, idYear);
    const QList<QVariantMap> mineral = db.selectAll(
        QStringLiteral("SELECT id FROM t_list_mineral_nitr_fert WHERE id_info = ? AND id_year = ? ORDER BY id"), {idInfo, idYear});
    for (const QVariantMap &r : mineral)
        fert::recalcMineral(db, r.value(QStringLiteral("id")).toLongLong());
    fert::saldoMineral(db, idInfo, idYear);
}

namespace {

// The client and year of a plot; both are 0 when the plot is not found, which
// recalcPlotFertilisers uses to stop early.
struct PlotOwner
{
    qint64 idInfo = 0;
    qint64 idYear = 0;
};

PlotOwner ownerOf(Database &db, qint64 plotId)
{
    const QList<QVariantMap> rows =
        db.selectAll(QStringLiteral("SELECT id_info, id_year FROM t_plan_nawozovy WHERE id = ?"), {plotId});
    if (rows.isEmpty())
        return {};
    return {rows.first().value(QStringLiteral("id_info")).toLongLong(), rows.first().value(QStringLiteral("id_year")).toLongLong()};
}

bool isSet(const QVariant &v) { return v.isValid() && !v.isNull(); }

void recalcFertiliser(Database &db, bool natural, const PlotOwner &owner, const QVariant &fertiliser)
{
    // An empty fertiliser touches no balance.
    if (!isSet(fertiliser))
        return;
    if (natural) {
        fert::recalcNatural(db, owner.idInfo, owner.idYear, fertiliser.toLongLong());
        fert::saldoNatural(db, owner.idInfo, owner.idYear);
    } else {
        fert::recalcMineral(db, fertiliser.toLongLong());
        fert::saldoMineral(db, owner.idInfo, owner.idYear);
    }
}

// Reads the plot and the fertiliser before deleting, since the row holds both. Then, in one
// transaction, it deletes, recomputes the plot (recalcPlot takes the id as text) and recomputes
// the fertiliser with the plot's owner. An unknown id returns before any transaction is opened.
void removeApplication(TDM &dm, bool natural, qint64 applicationId)
{
    Database &db = dm.db();
    const QString table = natural ? QStringLiteral("t_plan_nawozovy_natural_detail") : QStringLiteral("t_plan_nawozovy_mineral_detail");
    const QString column = natural ? QStringLiteral("id_naw_natural") : QStringLiteral("id_naw_mineral");
    // Table and column names are fixed above.
    const QList<QVariantMap> rows =
        db.selectAll(QStringLiteral("SELECT id_plan_nawozovy, %1 AS fert FROM %2 WHERE id = ?").arg(column, table), {applicationId});
    if (rows.isEmpty())
        return;
    const qint64 plotId = rows.first().value(QStringLiteral("id_plan_nawozovy")).toLongLong();
    const QVariant fertiliser = rows.first().value(QStringLiteral("fert"));
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {applicationId});
    recalcPlot(db, QString::number(plotId));
    recalcFertiliser(db, natural, ownerOf(db, plotId), fertiliser);
    tx.commit();
}

} // namespace

void recalcPlotFertilisers(Database &db, qint64 plotId)
{
    const PlotOwner owner = ownerOf(db, plotId);
    if (owner.idInfo == 0)
        return;
    const QList<QVariantMap> natural = db.selectAll(
        QStringLiteral("SELECT DISTINCT id_naw_natural AS id FROM t_plan_nawozovy_natural_detail"
                       " WHERE id_plan_nawozovy = ? AND id_naw_natural IS NOT NULL ORDER BY 1"),
        {plotId});
    // The mineral doses with the plot's area: the amount of each on the plot (kg on the
    // fertilised area, shown beside the dose and printed in the register) is the dose per
    // hectare times that area.
    const QList<QVariantMap> doses = db.selectAll(
        QStringLiteral("SELECT d.id, d.id_naw_mineral, d.col_naw_mineral_tn_ga, p.pow_h FROM t_plan_nawozovy_mineral_detail d"
                       " JOIN t_plan_nawozovy p ON p.id = d.id_plan_nawozovy WHERE d.id_plan_nawozovy = ?"),
        {plotId});
    QList<qint64> mineral;
    // Distinct mineral ids in first-seen order, taken from the dose rows already read instead of a
    // second query.
    for (const QVariantMap &r : doses) {
        const QVariant id = r.value(QStringLiteral("id_naw_mineral"));
        if (!id.isNull() && !mineral.contains(id.toLongLong()))
            mineral << id.toLongLong();
    }
    // A plot without applications returns before any transaction is opened.
    if (natural.isEmpty() && doses.isEmpty())
        return;
    Transaction tx(db);
    for (const QVariantMap &r : doses) {
        const QVariant dose = r.value(QStringLiteral("col_naw_mineral_tn_ga"));
        // Doses without an amount keep their stored on-plot value.
        if (dose.isNull())
            continue;
        const QVariant area = r.value(QStringLiteral("pow_h"));
        // An unknown area is passed as an empty Value rather than as 0.
        const Value areaHa = area.isNull() ? Value() : Value(area.toDouble());
        db.exec(QStringLiteral("UPDATE t_plan_nawozovy_mineral_detail SET col_naw_mineral_tn_pow = ? WHERE id = ?"),
                {mineralAmountOnPlot(areaHa, dose.toDouble()), r.value(QStringLiteral("id"))});
    }
    for (const QVariantMap &r : natural)
        fert::recalcNatural(db, owner.idInfo, owner.idYear, r.value(QStringLiteral("id")).toLongLong());
    // Each kind's overall balance is recomputed only when that kind occurs on the plot.
    if (!natural.isEmpty())
        fert::saldoNatural(db, owner.idInfo, owner.idYear);
    for (qint64 id : std::as_const(mineral))
        fert::recalcMineral(db, id);
    if (!mineral.isEmpty())
        fert::saldoMineral(db, owner.idInfo, owner.idYear);
    tx.commit();
}

void removePlots(TDM &dm, const QList<qint64> &plotIds, qint64 idInfo, qint64 idYear)
{
    Database &db = dm.db();
    // All plots and their natural and mineral applications are deleted in one transaction, and
    // every balance of the client and year is recomputed before the commit; no plot is recomputed
    // since none remains.
    Transaction tx(db);
    for (qint64 id : plotIds) {
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy WHERE id = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy_mineral_detail WHERE id_plan_nawozovy = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy_natural_detail WHERE id_plan_nawozovy = ?"), {id});
    }
    recalcAllBalances(db, idInfo, idYear);
    tx.commit();
}

void removeNaturalApplication(TDM &dm, qint64 applicationId) { removeApplication(dm, true, applicationId); }
void removeMineralApplication(TDM &dm, qint64 applicationId) { removeApplication(dm, false, applicationId); }

void applicationSaved(TDM &dm, bool natural, qint64 plotId, const QVariant &fertiliser, const QVariant &previousFertiliser)
{
    Database &db = dm.db();
    Transaction tx(db);
    // Recomputes the plot first, then the fertiliser now saved. When the fertiliser changed, for
    // example from id 4 to id 7, id 4 is recomputed too so it no longer counts this application;
    // with no previous fertiliser or the same id, only one is recomputed.
    recalcPlot(db, QString::number(plotId));
    const PlotOwner owner = ownerOf(db, plotId);
    recalcFertiliser(db, natural, owner, fertiliser);
    if (isSet(previousFertiliser) && previousFertiliser.toLongLong() != fertiliser.toLongLong())
        recalcFertiliser(db, natural, owner, previousFertiliser);
    tx.commit();
}

CopyResult copyPlotsFromPreviousYear(Database &db, qint64 idInfo, qint64 idYear)
{
    // Copying is refused while the current year has any plot, so plots are never doubled.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM t_plan_nawozovy WHERE id_info = ? AND id_year = ?"), {idInfo, idYear}).toInt() > 0)
        return CopyResult::CurrentYearHasPlots;
    const QVariant year = db.scalar(QStringLiteral("SELECT year FROM t_year WHERE id = ?"), {idYear});
    bool ok = false;
    // The year is stored as text: it is trimmed and parsed, and text that is not a number, or an
    // empty value, ends as NoPreviousYear; year N looks up N-1, again as text.
    const int previous = year.toString().trimmed().toInt(&ok) - 1;
    if (!ok)
        return CopyResult::NoPreviousYear;
    // If several t_year rows hold that year, the one with the lowest id is used.
    const QVariant previousId =
        db.scalar(QStringLiteral("SELECT id FROM t_year WHERE year = ? ORDER BY id LIMIT 1"), {QString::number(previous)});
    if (!previousId.isValid() || previousId.isNull())
        return CopyResult::NoPreviousYear;
    Transaction tx(db);
    // Copies only layout, soil data, crop, plant kind and yield under the current year;
    // applications and computed figures are not copied.
    db.exec(QStringLiteral("INSERT INTO t_plan_nawozovy (id_info, id_year, rol_dz, nom_dz, pow_h, pow_h_real, id_kat_gleby,"
                           " id_type_plant, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH, id_uprawa, plon_t)"
                           " SELECT ?, ?, t.rol_dz, t.nom_dz, t.pow_h, t.pow_h_real, t.id_kat_gleby, t.id_type_plant,"
                           " t.id_z_P2O5, t.id_z_K2O, t.id_z_Mg, t.id_z_pH, t.id_uprawa, t.plon_t"
                           " FROM t_plan_nawozovy t WHERE t.id_year = ? AND t.id_info = ? ORDER BY t.id"),
            {idInfo, idYear, previousId, idInfo});
    tx.commit();
    return CopyResult::Copied;
}

QString cropSummary(Database &db, qint64 idInfo, qint64 idYear)
{
    // Plots are grouped by crop name; plots without a crop, or whose crop id is not in t_culture,
    // form one group with an empty name, shown as "Nie rozmieszczone".
    const QList<QVariantMap> rows = db.selectAll(
        QStringLiteral("SELECT c.uprawa, sum(t.pow_h) AS s_p FROM t_plan_nawozovy t LEFT JOIN t_culture c ON c.id = t.id_uprawa"
                       " WHERE t.id_year = ? AND t.id_info = ? GROUP BY c.uprawa"),
        {idYear, idInfo});
    QString text;
    for (const QVariantMap &r : rows) {
        const QString crop = r.value(QStringLiteral("uprawa")).toString();
        const double area = r.value(QStringLiteral("s_p")).toDouble();
        // The area is printed with up to 15 significant digits and a decimal comma, for example
        // 12.5 as "12,5"; each line ends with "\n\r".
        text += (crop.isEmpty() ? QStringLiteral("Nie rozmieszczone") : crop) + QStringLiteral(" - ")
              + QString::number(area, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" (ha)\n\r");
    }
    return text;
}

bool registerHasErrors(Database &db, qint64 idInfo, qint64 idYear)
{
    // True as soon as one plot of the client and year meets any of the three conditions; LIMIT 1
    // stops at the first match.
    return !db.selectAll(QStringLiteral("SELECT t.Daw_nn_N_all FROM t_plan_nawozovy t WHERE ((t.Daw_nn_N_all > 170)"
                                        " OR (t.Field_6 = 0 AND t.Field_8 > 0.01) OR (t.Field_8 > 100))"
                                        " AND t.id_year = ? AND t.id_info = ? LIMIT 1"),
                         {idYear, idInfo})
                .isEmpty();
}

// Requires a non-zero crop and a positive yield. Unlike plotComplete, it does not look at the
// plant kind, and it refuses a negative yield, which plotComplete accepts.
bool plotTakesApplications(const QVariant &idUprawa, const QVariant &plonT)
{
    if (!isSet(idUprawa) || idUprawa.toLongLong() == 0)
        return false;
    return isSet(plonT) && plonT.toDouble() > 0;
}

} // namespace kes::plan
