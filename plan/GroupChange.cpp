/*
 * Carries out group commands over many plots or applications. Each public command checks its typed
 * input and builds the SQL text once. It then hands runGroup a per-item step and, for application
 * commands, a balance step. runGroup wraps everything in one transaction with a nested transaction
 * per item and counts done, skipped and uncomputable items into a GroupOutcome, which groupMessage
 * turns into the user's text. plotState and computeIfComplete decide which plots the shared
 * PlotComputer recalculates, and applicationList reads the register back in plot, term and date
 * order.
 */
#include "GroupChange.h"

#include "PlanCommands.h"
#include "PlotComputation.h"
#include "Utils_prog.h"
#include "db/Database.h"
#include "fertilisers/Balances.h"

#include <cmath>
#include <functional>

namespace kes::plan {

namespace {

// A value counts as set only when it is valid and not null; an explicit 0 is still set, which
// emptyOrZero handles separately.
bool isSet(const QVariant &v) { return v.isValid() && !v.isNull(); }

// Prefers the message of kes::Error so the user reads the program's own text; any other exception
// gives its what() decoded as UTF-8.
QString errorText(const std::exception &e)
{
    if (const auto *err = dynamic_cast<const kes::Error *>(&e))
        return err->message();
    return QString::fromUtf8(e.what());
}

// What the per-item step reports: Done counts into GroupOutcome::done, Skipped into skipped.
enum class Step { Done, Skipped };

// Runs `one` for every item, each in a savepoint of one transaction, then `finish` (the
// balances). The transaction is committed up to a failure on purpose: what was done before
// it stays done. A failure of `finish` or of the commit leaves nothing of the command.
GroupOutcome runGroup(Database &db, const QList<qint64> &items, const std::function<Step(qint64)> &one,
                      const std::function<void()> &finish)
{
    GroupOutcome out;
    // requested is set even for an empty list, so an empty call reports 0 of 0 with no error.
    out.requested = int(items.size());
    if (items.isEmpty())
        return out;
    try {
        Transaction tx(db);
        for (qint64 item : items) {
            try {
                // Each item gets its own nested transaction; when `one` throws, step is never
                // committed, so that item's writes are not kept while earlier items stay.
                Transaction step(db);
                const Step r = one(item);
                step.commit();
                if (r == Step::Done)
                    ++out.done;
                else
                    ++out.skipped;
            } catch (const PlotInputError &e) {
                // An uncomputable plot is recorded and the loop goes on with the next item; it
                // counts neither as done nor as skipped.
                out.notComputed << e.message();
            } catch (const std::exception &e) {
                // Any other failure ends the loop, but finish still runs and the outer transaction
                // is still committed below, so the items before the failure and their balances are
                // kept.
                out.error = errorText(e);
                break;
            }
        }
        // finish is empty for the plot commands, so they recompute no balances.
        if (finish)
            finish();
        tx.commit();
    } catch (const std::exception &e) {
        // Reaching here means finish or the commit threw, so nothing is kept and the counts are
        // zeroed; an error already recorded by the loop stays in front, as in "A; B".
        out.done = 0;
        out.skipped = 0;
        out.notComputed.clear();
        out.error = out.error.isEmpty() ? errorText(e) : out.error + QStringLiteral("; ") + errorText(e);
    }
    return out;
}

// An outcome for input rejected before any write: requested is the selection size and done stays
// 0, so groupMessage prints the "nothing changed" form.
GroupOutcome invalid(int requested, const QString &why)
{
    GroupOutcome out;
    out.requested = requested;
    out.error = why;
    return out;
}

// The figures a plot command needs; for a plot id with no row, exists is false, area 0 and
// complete false.
struct PlotState
{
    bool exists = false;
    double area = 0;
    bool complete = false;
};

PlotState plotState(Database &db, qint64 plot)
{
    const QList<QVariantMap> rows = db.selectAll(
        QStringLiteral("SELECT pow_h, id_uprawa, plon_t, id_type_plant FROM t_plan_nawozovy WHERE id = ?"), {plot});
    if (rows.isEmpty())
        return {};
    const QVariantMap &r = rows.first();
    // complete uses plotComplete: crop, yield and plant kind must all be set and non-zero.
    return {true, r.value(QStringLiteral("pow_h")).toDouble(),
            plotComplete(r.value(QStringLiteral("id_uprawa")), r.value(QStringLiteral("plon_t")),
                         r.value(QStringLiteral("id_type_plant")))};
}

// recalc_dz_pn and update_N_pn for a plot that has crop, yield and plant kind.
void computeIfComplete(Database &db, PlotComputer &computer, qint64 plot)
{
    // A plot lacking crop, yield or plant kind keeps its old figures, yet the calling step still
    // reports it as Done.
    if (plotState(db, plot).complete)
        computer.recalcPlot(plot);
}

// Only these two literal table names are ever produced; callers splice them into their SQL with
// arg().
QString detailTable(FertiliserKind kind)
{
    return kind == FertiliserKind::Natural ? QStringLiteral("t_plan_nawozovy_natural_detail")
                                           : QStringLiteral("t_plan_nawozovy_mineral_detail");
}

// The message shown when a typed number is rejected; `what` names the field.
QString notANumber(const QString &what, const QString &text)
{
    return QStringLiteral("%1 nie jest liczbą: „%2”.").arg(what, text);
}

} // namespace

// Returns empty on full success, including when some plots were only Skipped. On a failure it
// gives the fixed error text, then "nothing changed" (done 0 and no uncomputable plots) or the
// done count. For example, doneText "%1 of %2" with 3 done of 10 gives "3 of 10" plus the note
// that the rest stayed unchanged, and finally the cause.
QString groupMessage(const GroupOutcome &outcome, const QString &doneText)
{
    if (!outcome.failed() && outcome.notComputed.isEmpty())
        return {};
    QStringList parts;
    if (outcome.failed()) {
        parts << QString::fromUtf8(GroupErrorText);
        if (outcome.done == 0 && outcome.notComputed.isEmpty())
            parts << QStringLiteral("Nic nie zostało zmienione.");
        else
            parts << doneText.arg(outcome.done).arg(outcome.requested) + QStringLiteral(" Pozostałe nie zostały zmienione.");
        parts << QStringLiteral("Przyczyna: ") + outcome.error;
    } else {
        // Without a failure the message exists only because some plots could not be computed, and
        // it still states how many were done.
        parts << doneText.arg(outcome.done).arg(outcome.requested);
    }
    if (!outcome.notComputed.isEmpty())
        parts << QStringLiteral("Bez zmian pozostały działki, których nie można przeliczyć:\n") + outcome.notComputed.join(u'\n');
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<double> typedNumber(const QString &text)
{
    // Blank text is rejected before parsing; a parse that throws or yields infinity or NaN also
    // gives nullopt, so callers treat any nullopt as "not a number".
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        const double v = parseFloat(text);
        if (std::isfinite(v))
            return v;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

bool emptyOrZero(const QVariant &v) { return !isSet(v) || v.toDouble() == 0; }

bool plotComplete(const QVariant &idUprawa, const QVariant &plonT, const QVariant &idTypePlant)
{
    return !emptyOrZero(idUprawa) && !emptyOrZero(plonT) && !emptyOrZero(idTypePlant);
}

bool PlotSoilChange::any() const
{
    // True when at least one soil field was chosen; changePlotSoil returns early otherwise, so its
    // SET list is never empty.
    return isSet(soilCategory) || isSet(acidity) || isSet(p2o5) || isSet(k2o) || isSet(mg);
}

bool cropChangeReady(const QString &yieldText, const QVariant &crop, const QVariant &plantKind)
{
    // Only checks that the yield text is not blank; whether it is a number is decided later by
    // typedNumber in changePlotCrop.
    return !yieldText.trimmed().isEmpty() && isSet(crop) && isSet(plantKind);
}

GroupOutcome changePlotCrop(Database &db, const QList<qint64> &plots, const QString &yieldText, qint64 crop, qint64 plantKind)
{
    // An empty selection gives a default outcome with 0 requested, so groupMessage returns no
    // message.
    if (plots.isEmpty())
        return {};
    const std::optional<double> yield = typedNumber(yieldText);
    // A yield that is not a number stops the command before the transaction starts, so no plot is
    // written.
    if (!yield)
        return invalid(int(plots.size()), notANumber(QStringLiteral("Plon w t/ha"), yieldText));
    PlotComputer computer(db);
    return runGroup(
        db, plots,
        [&](qint64 plot) {
            // Crop and plant kind are written as given; if either is 0 the plot becomes incomplete
            // and computeIfComplete leaves its figures uncomputed.
            db.exec(QStringLiteral("UPDATE t_plan_nawozovy SET plon_t = ?, id_uprawa = ?, id_type_plant = ? WHERE id = ?"),
                    {*yield, crop, plantKind, plot});
            computeIfComplete(db, computer, plot);
            return Step::Done;
        },
        {});
}

GroupOutcome changePlotSoil(Database &db, const QList<qint64> &plots, const PlotSoilChange &change)
{
    if (plots.isEmpty() || !change.any())
        return {};
    // Column names from this fixed list, in the order the soil data are shown.
    const QList<std::pair<const char *, QVariant>> columns{{"id_kat_gleby", change.soilCategory},
                                                            {"id_z_pH", change.acidity},
                                                            {"id_z_P2O5", change.p2o5},
                                                            {"id_z_K2O", change.k2o},
                                                            {"id_z_Mg", change.mg}};
    QStringList sets;
    QVariantList values;
    // Only chosen columns enter the SET list, and values gets them in the same order so the
    // placeholders line up; for example, only acidity and mg chosen gives "id_z_pH = ?, id_z_Mg =
    // ?" with two values.
    for (const auto &[column, value] : columns)
        if (isSet(value)) {
            sets << QLatin1String(column) + QStringLiteral(" = ?");
            values << value;
        }
    const QString sql = QStringLiteral("UPDATE t_plan_nawozovy SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", ")));
    PlotComputer computer(db);
    return runGroup(
        db, plots,
        [&](qint64 plot) {
            // The plot id is appended last for the WHERE placeholder; the statement text is the
            // same for all plots.
            db.exec(sql, values + QVariantList{plot});
            computeIfComplete(db, computer, plot);
            return Step::Done;
        },
        {});
}

double mineralAmountOnArea(double kgPerHa, double areaHa) { return roundTo(kgPerHa * areaHa + 0.0001, 2); }

GroupOutcome addApplications(Database &db, qint64 idInfo, qint64 idYear, const QList<qint64> &plots, const NewApplication &app)
{
    if (plots.isEmpty())
        return {};
    const std::optional<double> amount = typedNumber(app.amountText);
    const bool natural = app.kind == FertiliserKind::Natural;
    if (!amount)
        return invalid(int(plots.size()), notANumber(natural ? QStringLiteral("Ilość w t/ha lub m3/ha") : QStringLiteral("Ilość w kg/ha"),
                                                     app.amountText));
    // Only terms 1 and 2 are accepted, and a date must be chosen; the date is turned into text
    // once for all plots.
    if (!app.date.isValid() || (app.term != 1 && app.term != 2))
        return invalid(int(plots.size()), QStringLiteral("Nie wybrano terminu nawożenia i daty zastosowania nawozu."));
    const QString date = dateToText(app.date);
    // The checkbox flags are stored as 1 or 0.
    const int full = app.fullDate ? 1 : 0;
    const int actual = app.actualDate ? 1 : 0;
    PlotComputer computer(db);
    return runGroup(
        db, plots,
        [&](qint64 plot) {
            const PlotState p = plotState(db, plot);
            // Missing and incomplete plots are skipped without any write, so applications never
            // reach plots lacking crop, yield or plant kind.
            if (!p.exists || !p.complete)
                return Step::Skipped;
            // A natural application stores only the amount per hectare; a mineral one stores both
            // the per-hectare amount and the amount on this plot's area.
            if (natural)
                db.exec(QStringLiteral("INSERT INTO t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term,"
                                       " id_naw_natural, col_naw_natur_tn, chk_full_data, chk_fact_data) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {plot, date, app.term, app.fertiliser, *amount, full, actual});
            else
                db.exec(QStringLiteral("INSERT INTO t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral,"
                                       " col_naw_mineral_tn_ga, col_naw_mineral_tn_pow, data_add_mineral, id_term, chk_full_data,"
                                       " chk_fact_data) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {plot, app.fertiliser, *amount, mineralAmountOnArea(*amount, p.area), date, app.term, full, actual});
            // Called directly, without computeIfComplete, because the plot was just found
            // complete.
            computer.recalcPlot(plot);
            return Step::Done;
        },
        [&] {
            // Recomputes only the fertiliser that was added and then the balance of its kind, once
            // for the whole group rather than once per plot.
            if (natural) {
                fert::recalcNatural(db, idInfo, idYear, app.fertiliser);
                fert::saldoNatural(db, idInfo, idYear);
            } else {
                fert::recalcMineral(db, app.fertiliser);
                fert::saldoMineral(db, idInfo, idYear);
            }
        });
}

bool ApplicationChange::any() const
{
    // A date alone changes nothing: it counts only through a non-zero term.
    return term != 0 || isSet(fertiliser) || !amountText.trimmed().isEmpty() || setActualDate || setFullDate;
}

GroupOutcome changeApplications(Database &db, qint64 idInfo, qint64 idYear, const QList<qint64> &applications,
                                const ApplicationChange &change)
{
    if (applications.isEmpty())
        return {};
    const bool natural = change.kind == FertiliserKind::Natural;
    std::optional<double> amount;
    // The amount is optional here: blank text leaves it unchanged, while text that is not a number
    // rejects the whole command.
    if (!change.amountText.trimmed().isEmpty()) {
        amount = typedNumber(change.amountText);
        if (!amount)
            return invalid(int(applications.size()),
                           notANumber(natural ? QStringLiteral("Ilość w t/ha lub m3/ha") : QStringLiteral("Ilość w kg/ha"),
                                      change.amountText));
    }
    // A non-zero term needs a valid date and must be 1 or 2; with term 0 the date is ignored.
    if (change.term != 0 && (!change.date.isValid() || (change.term != 1 && change.term != 2)))
        return invalid(int(applications.size()), QStringLiteral("Nie wybrano daty zastosowania nawozu."));
    // The columns set, from the fixed names below; the amount on the area depends on the plot.
    QStringList sets;
    QVariantList values;
    // The term and the kind's own date column are always set together.
    if (change.term != 0) {
        sets << QStringLiteral("id_term = ?") << (natural ? QStringLiteral("data_add_natural = ?") : QStringLiteral("data_add_mineral = ?"));
        values << change.term << dateToText(change.date);
    }
    if (isSet(change.fertiliser)) {
        sets << (natural ? QStringLiteral("id_naw_natural = ?") : QStringLiteral("id_naw_mineral = ?"));
        values << change.fertiliser.toLongLong();
    }
    if (amount) {
        sets << (natural ? QStringLiteral("col_naw_natur_tn = ?") : QStringLiteral("col_naw_mineral_tn_ga = ?"));
        values << *amount;
    }
    // The flags are literal assignments without placeholders, so they add nothing to values.
    if (change.setActualDate)
        sets << QStringLiteral("chk_fact_data = 1");
    if (change.setFullDate)
        sets << QStringLiteral("chk_full_data = 1");
    const QString table = detailTable(change.kind);
    // The on-area amount is rewritten only for mineral applications whose amount changes. Its
    // placeholder goes last, after the flags, so the per-plot value can be appended after values.
    const bool perArea = amount && !natural;
    if (perArea)
        sets << QStringLiteral("col_naw_mineral_tn_pow = ?");
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QStringLiteral(", ")));
    // Finds the application's plot, which gives the area and which plot to recompute.
    const QString plotOf = QStringLiteral("SELECT id_plan_nawozovy FROM %1 WHERE id = ?").arg(table);
    PlotComputer computer(db);
    return runGroup(
        db, applications,
        [&](qint64 application) {
            const QVariant plotId = db.scalar(plotOf, {application});
            // An application id with no row, or with no plot, is skipped.
            if (!isSet(plotId))
                return Step::Skipped;
            const qint64 plot = plotId.toLongLong();
            // With nothing to set (for example only a date with term 0) no UPDATE runs, but the
            // plot and the balances are still recomputed.
            if (!sets.isEmpty()) {
                QVariantList params = values;
                // The amount on the area with the area of the application's own plot.
                if (perArea)
                    params << mineralAmountOnArea(*amount, plotState(db, plot).area);
                params << application;
                db.exec(update, params);
            }
            computeIfComplete(db, computer, plot);
            return Step::Done;
        },
        [&] { recalcAllBalances(db, idInfo, idYear); });
}

GroupOutcome removeApplications(Database &db, qint64 idInfo, qint64 idYear, FertiliserKind kind, const QList<qint64> &applications)
{
    if (applications.isEmpty())
        return {};
    const QString table = detailTable(kind);
    const QString plotOf = QStringLiteral("SELECT id_plan_nawozovy FROM %1 WHERE id = ?").arg(table);
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table);
    PlotComputer computer(db);
    return runGroup(
        db, applications,
        [&](qint64 application) {
            // The plot is read before the row is deleted, since afterwards it can no longer be
            // found.
            const QVariant plotId = db.scalar(plotOf, {application});
            if (!isSet(plotId))
                return Step::Skipped;
            db.exec(remove, {application});
            // The plot is recomputed without the removed application, if it is complete.
            computeIfComplete(db, computer, plotId.toLongLong());
            return Step::Done;
        },
        [&] { recalcAllBalances(db, idInfo, idYear); });
}

// Application dates are stored as dd.mm.yyyy text: ordered by year, month and day.
QList<QVariantMap> applicationList(Database &db, FertiliserKind kind, qint64 idInfo, qint64 idYear)
{
    static const QString natural = QStringLiteral(
        "SELECT t_d.id, t_d.id_plan_nawozovy, t_pn.rol_dz, t_pn.nom_dz, t_cult.uprawa AS uprawa, t_pn.pow_h, t_pn.plon_t,"
        " t_ln.Proc_saldo, t_ln.name AS naw, t_d.data_add_natural AS data_add, t_t.name_term,"
        " t_d.col_naw_natur_tn AS col_naw, t_pn.Daw_nn_N_all AS N_all, t_pn.Field_6, t_pn.Field_8, t_d.chk_full_data,"
        " t_d.chk_fact_data, printf('%5.2f', t_pn.pow_h * t_d.col_naw_natur_tn) AS Tn_all"
        " FROM t_plan_nawozovy_natural_detail t_d"
        " LEFT JOIN t_plan_nawozovy t_pn ON t_pn.id = t_d.id_plan_nawozovy"
        " LEFT JOIN t_list_natural t_ln ON t_ln.id = t_d.id_naw_natural AND t_ln.id_info = :I AND t_ln.id_year = :D"
        " LEFT JOIN t_term t_t ON t_t.id = t_d.id_term"
        " LEFT JOIN t_culture t_cult ON t_cult.id = t_pn.id_uprawa"
        " WHERE t_pn.id_year = :D AND t_pn.id_info = :I"
        " ORDER BY t_pn.rol_dz, t_d.id_term ASC,"
        " substr(t_d.data_add_natural, 7, 4) || substr(t_d.data_add_natural, 4, 2) || substr(t_d.data_add_natural, 1, 2)");
    // Same shape as the natural query, so both kinds give the same column names. col_naw is the
    // per-hectare amount, N_all comes from the kind's own plot column, and Tn_all is area times
    // that amount printed with '%5.2f'.
    static const QString mineral = QStringLiteral(
        "SELECT t_d.id, t_d.id_plan_nawozovy, t_pn.rol_dz, t_pn.nom_dz, t_cult.uprawa AS uprawa, t_pn.pow_h, t_pn.plon_t,"
        " t_ln.Proc_saldo, t_ln.name AS naw, t_d.data_add_mineral AS data_add, t_t.name_term,"
        " t_d.col_naw_mineral_tn_ga AS col_naw, t_pn.Daw_nm_N_all AS N_all, t_pn.Field_6, t_pn.Field_8, t_d.chk_full_data,"
        " t_d.chk_fact_data, printf('%5.2f', t_pn.pow_h * t_d.col_naw_mineral_tn_ga) AS Tn_all"
        " FROM t_plan_nawozovy_mineral_detail t_d"
        " LEFT JOIN t_plan_nawozovy t_pn ON t_pn.id = t_d.id_plan_nawozovy"
        " LEFT JOIN t_list_mineral_nitr_fert t_ln ON t_ln.id = t_d.id_naw_mineral AND t_ln.id_info = :I AND t_ln.id_year = :D"
        " LEFT JOIN t_term t_t ON t_t.id = t_d.id_term"
        " LEFT JOIN t_culture t_cult ON t_cult.id = t_pn.id_uprawa"
        " WHERE t_pn.id_year = :D AND t_pn.id_info = :I"
        " ORDER BY t_pn.rol_dz, t_d.id_term ASC,"
        " substr(t_d.data_add_mineral, 7, 4) || substr(t_d.data_add_mineral, 4, 2) || substr(t_d.data_add_mineral, 1, 2)");
    Statement st(db, kind == FertiliserKind::Natural ? natural : mineral);
    st.bind(QStringLiteral("D"), idYear);
    st.bind(QStringLiteral("I"), idInfo);
    QList<QVariantMap> rows;
    // All rows are read into memory in query order.
    while (st.step())
        rows << st.row();
    return rows;
}

} // namespace kes::plan
