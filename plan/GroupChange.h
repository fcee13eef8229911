#pragma once
// Group changes of the plan and the register: one command changes many plots, or adds,
// changes or removes many applications, and ends with the computations of every plot it
// touched (recalcPlot) and the stock balances of the fertilisers concerned.
//
// Invariants:
//  - Every value is bound; typed numbers are checked before anything is written.
//  - A command runs in one transaction and each plot (or application) in a savepoint of
//    it: a plot is changed together with its figures or not at all. At the first failure
//    the loop ends and what was done before it is kept on purpose (an adviser distributing
//    fertiliser over many plots keeps the plots already done); the balances are then
//    recomputed for what is stored. A plot whose figures cannot be computed (missing soil
//    data, for example) keeps its earlier state and the loop goes on with the next one.
//  - Plots without a crop, a yield or a plant kind (empty or 0) are not computed; new
//    applications are not added to them at all.
//  - The datasets are not touched: the dialogs refresh them afterwards.
#include "plan/ApplicationPeriod.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace kes {
class Database;
}

namespace kes::plan {

// How a group command ended, for the message the user reads.
struct GroupOutcome
{
    int requested = 0;       // plots or applications selected
    int done = 0;            // changed and kept
    int skipped = 0;         // plots without crop, yield or plant kind (add page only)
    QStringList notComputed; // left unchanged because their plot cannot be computed
    QString error;           // the failure that ended the command; empty when none
    bool failed() const { return !error.isEmpty(); }
};

// What the user reads after a group command; empty when all went through (plots skipped
// for lack of crop, yield or plant kind are not reported). `doneText` names what was done,
// with %1 for the count done and %2 for the count selected.
QString groupMessage(const GroupOutcome &outcome, const QString &doneText);
inline constexpr const char *GroupErrorText = "Błąd modyfikacji danych grupy. Spróbuj ponownie";

// A typed yield or amount: "," or "." as the decimal separator; empty when the text is
// not a number.
std::optional<double> typedNumber(const QString &text);

// True when a value is empty or 0 (a plot without crop, yield or plant kind).
bool emptyOrZero(const QVariant &v);
// The plot has a crop, a yield and a plant kind: it can be computed and take applications.
bool plotComplete(const QVariant &idUprawa, const QVariant &plonT, const QVariant &idTypePlant);

// ---- plots (plan tab)

struct PlotSoilChange
{
    QVariant soilCategory; // t_soil_category.id, empty = unchanged
    QVariant acidity;      // t_type_acidity.id
    QVariant p2o5;         // t_content_comp.id
    QVariant k2o;
    QVariant mg;
    bool any() const;
};

// Enabling of "Przelicz": the yield item needs the yield text, the crop and the plant kind;
// the soil item needs at least one chosen value.
bool cropChangeReady(const QString &yieldText, const QVariant &crop, const QVariant &plantKind);
inline bool soilChangeReady(const PlotSoilChange &change) { return change.any(); }

// Sets yield, crop and plant kind of the plots. The yield text must be a number (the
// outcome says so otherwise, and nothing is written).
GroupOutcome changePlotCrop(Database &db, const QList<qint64> &plots, const QString &yieldText, qint64 crop, qint64 plantKind);
GroupOutcome changePlotSoil(Database &db, const QList<qint64> &plots, const PlotSoilChange &change);

// ---- applications (register tab)

struct NewApplication
{
    FertiliserKind kind = FertiliserKind::Natural;
    int term = 0;
    QDate date;
    qint64 fertiliser = 0; // natural code or mineral list id
    QString amountText;    // t/ha or m3/ha (natural), kg/ha (mineral)
    bool fullDate = false;   // "Wydrukować pełną datę"
    bool actualDate = false; // "Rzeczywisty termin stosowania nawozu"
};

// Adds the application to every plot of the list that has crop, yield and plant kind, then
// computes those plots and the balance of the fertiliser.
GroupOutcome addApplications(Database &db, qint64 idInfo, qint64 idYear, const QList<qint64> &plots, const NewApplication &app);

struct ApplicationChange
{
    FertiliserKind kind = FertiliserKind::Natural;
    int term = 0;  // 0 = unchanged; otherwise the term and the date are set
    QDate date;
    QVariant fertiliser; // empty = unchanged
    QString amountText;  // empty = unchanged
    // A ticked box sets its flag to 1; an unticked one leaves the flag as it is.
    bool setActualDate = false;
    bool setFullDate = false;
    bool any() const;
};

// Changes the applications, computes their plots and recomputes the balances of every
// natural and mineral fertiliser of the client and year.
GroupOutcome changeApplications(Database &db, qint64 idInfo, qint64 idYear, const QList<qint64> &applications,
                                const ApplicationChange &change);
GroupOutcome removeApplications(Database &db, qint64 idInfo, qint64 idYear, FertiliserKind kind, const QList<qint64> &applications);

// Mineral amount on the fertilised area, kg, two decimals: kg/ha x area + 0.0001.
double mineralAmountOnArea(double kgPerHa, double areaHa);

// The applications of a kind of the client and year with their plot's figures, ordered by
// plot, term and date. Columns: id, id_plan_nawozovy, rol_dz, nom_dz, uprawa, pow_h, plon_t,
// Proc_saldo, naw, data_add, name_term, col_naw, N_all, Field_6, Field_8, chk_full_data,
// chk_fact_data, Tn_all (the amount on the fertilised area as text with two decimals).
QList<QVariantMap> applicationList(Database &db, FertiliserKind kind, qint64 idInfo, qint64 idYear);

} // namespace kes::plan
