#pragma once
// Commands of the plan and register tabs that change or read many rows: removing plots
// and applications, copying last year's plots, the crop summary and the register's check
// before printing. Each command that writes runs in one transaction: a failure leaves the
// database as it was. Callers refresh the datasets afterwards.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kes {
class Database;
class TDM;
} // namespace kes

namespace kes::plan {

// Recomputes the stock balance of every natural and mineral fertiliser of the client and
// year (after their applications changed).
void recalcAllBalances(Database &db, qint64 idInfo, qint64 idYear);

// Removes the plots with their natural and mineral applications, then recomputes the stock
// balance of every natural and mineral fertiliser of the client and year.
void removePlots(TDM &dm, const QList<qint64> &plotIds, qint64 idInfo, qint64 idYear);

// Removes one application, recomputes its plot (recalc_dz_pn, update_N_pn) and the balance
// of that application's fertiliser only. Throws PlotInputError (nothing removed) when the
// plot cannot be computed.
void removeNaturalApplication(TDM &dm, qint64 applicationId);
void removeMineralApplication(TDM &dm, qint64 applicationId);

// After an application was stored: the plot's figures and the balance of the fertiliser it
// names now and, when it was changed to another one, of the fertiliser it named before (an
// empty previous value when the application is new or kept its fertiliser).
void applicationSaved(TDM &dm, bool natural, qint64 plotId, const QVariant &fertiliser, const QVariant &previousFertiliser);

// After a plot was saved in the plot dialog: the balance of every natural and mineral
// fertiliser applied on it. What a fertiliser has applied is dose x area summed over the
// plots, so a changed fertilised area changes it (and what is left) as much as a changed
// dose does; the amount on the plot of each of its mineral doses follows the area too.
void recalcPlotFertilisers(Database &db, qint64 plotId);

// Copies last year's plots (areas, soil data, crop and yield; no previous crop, no figures,
// no applications) into the client's year.
enum class CopyResult { Copied, CurrentYearHasPlots, NoPreviousYear };
CopyResult copyPlotsFromPreviousYear(Database &db, qint64 idInfo, qint64 idYear);

// "crop - area (ha)" per crop name, plots without a crop as "Nie rozmieszczone".
QString cropSummary(Database &db, qint64 idInfo, qint64 idYear);

// True when a plot of the client's year is in error: natural nitrogen above 170 kg N/ha,
// nitrogen applied where none may be (Field_6 = 0 and coverage above 0.01 %) or coverage
// above 100 %.
bool registerHasErrors(Database &db, qint64 idInfo, qint64 idYear);

// A plot takes applications once it has a crop and a planned yield above 0.
bool plotTakesApplications(const QVariant &idUprawa, const QVariant &plonT);

} // namespace kes::plan
