#pragma once
// The computations of one plot of the fertilisation plan, run after every change of the
// plot or of its register of applications, always as the pair recalc_dz_pn then
// update_N_pn for the same plot (recalcPlot runs both in one transaction).
//
// Invariants:
//  - Only a plot of its client's current farming year is computed; any other id changes
//    nothing (the computations count only the fertilisers of that year).
//  - All figures of a step are computed before any is written and are written by one
//    statement: a plot never holds a half-written set of Field_* columns.
//  - When a reference row or an input that a figure needs is missing (crop, crop group,
//    soil category, content or acidity class, plant kind or previous crop that no longer
//    exists, yield, an area of 0) recalc_dz_pn throws PlotInputError naming what is missing,
//    and the plot keeps all its earlier figures.
//  - The datasets are not touched: callers refresh the plan dataset afterwards.
#include "db/Errors.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace kes {

class TDM;
class Database;

// A plot that cannot be computed; the message names the plot and the missing inputs.
class PlotInputError : public ConvertError
{
public:
    PlotInputError(const QString &message, const QStringList &missing) : ConvertError(message), m_missing(missing) {}
    QStringList missing() const { return m_missing; }

private:
    QStringList m_missing;
};

// Nitrogen figures Field_1..Field_7 (kept when the need or the maximum dose is missing or
// the maximum is 0), the CaO, MgO, P2O5 and K2O needs and the nitrogen check value N_bilans.

void recalc_dz_pn(TDM &dm, const QString &plotId);
// Nitrogen of the register's applications: natural (solid, liquid, all) and mineral nitrogen
// applied per hectare, its effective share for the crop, Field_5 (effective nitrogen) and
// Field_8 (coverage of the need, empty when there is nothing to divide by).
void update_N_pn(TDM &dm, const QString &plotId);
// recalc_dz_pn then update_N_pn for the same plot, in one transaction (a savepoint when the
// caller already holds one). A PlotInputError leaves the plot as it was.
void recalcPlot(TDM &dm, const QString &plotId);

// The same on a bare connection (imports and benchmarks that have no data module).
void recalc_dz_pn(Database &db, const QString &plotId);
void update_N_pn(Database &db, const QString &plotId);
void recalcPlot(Database &db, const QString &plotId);

// The same computations for many plots in a row (an import touching thousands of plots):
// each statement is prepared once for the computer's life instead of once per plot.
class PlotComputer
{
public:
    explicit PlotComputer(Database &db);
    ~PlotComputer();
    PlotComputer(const PlotComputer &) = delete;
    PlotComputer &operator=(const PlotComputer &) = delete;

    void recalc_dz_pn(qint64 plotId);
    void update_N_pn(qint64 plotId);
    // Both, in one transaction (a savepoint inside the caller's); a PlotInputError leaves
    // the plot as it was.
    void recalcPlot(qint64 plotId);
    // recalc_dz_pn then update_N_pn for each of the plots that belongs to the client's
    // current farming year (others are left alone), with the inputs and applications of
    // all of them read at once and each plot written by one statement: the figures are
    // those the pair gives plot by plot. A plot that cannot be computed keeps all its
    // figures; the messages of those plots are returned, in the order of the list. Runs
    // in the caller's transaction, without a savepoint per plot.
    //
    // When `applied` is given, it receives what each natural fertiliser code of the client's
    // year has been applied, summed from the same reading of the applications as
    // fert::recalcNatural sums it: round(dose x area, 2) over the applications of the year's
    // plots. It is complete only when every dose and area is stored as a number (or empty)
    // and every code as a whole number; otherwise the statement must sum it.
    struct NaturalApplied
    {
        bool complete = false;
        qint64 yearId = 0;            // the client's year the sums belong to
        QHash<qint64, double> byCode; // a code without applications is absent: it sums to 0
    };
    QStringList recalcPlots(qint64 clientId, const QList<qint64> &plotIds, NaturalApplied *applied = nullptr);

private:
    struct Statements;
    Database &m_db;
    std::unique_ptr<Statements> m_st;
};

} // namespace kes
