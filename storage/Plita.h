#pragma once
// Sizing of the farm's manure slab and of its liquid-manure ("gnojówka") and slurry
// ("gnojowica") tanks from the herd turnover of a client and farming year, the storage
// coefficient sets and the answers kept in t_plita_obornika.
//
// Results, three objects by five figures (stored in X1_1 .. X1_15, 2 decimals):
//   manure slab m2:         X1_1 DJP, X1_4 norm 3.5,  X1_7 by the norm, X1_10 needed, X1_13 after contract sales
//   liquid-manure tank m3:  X1_2 DJP, X1_5 norm 3.0,  X1_8 by the norm, X1_11 needed, X1_14 after contract sales
//   slurry tank m3:         X1_3 DJP, X1_6 norm 10.0, X1_9 by the norm, X1_12 needed, X1_15 after contract sales
#include "db/Errors.h"

#include <QString>
#include <QVariant>
#include <array>

namespace kes {
class Database;
class Dataset;
class TDM;
} // namespace kes

namespace kes::storage {

inline const QString kHeightZeroMessage =
    QStringLiteral("Wysokość składowania obornika na płycie nie może wynosić 0. Zasugerowano 2m");
inline const QString kNoteBeef = QStringLiteral(
    "Obliczenia dokonano bez podziału na rodzaj bydła (uwzględniono sposób wyliczenia dla bydła mięsnego)");
inline const QString kNoteDairy = QStringLiteral(
    "Obliczenia dokonano bez podziału na rodzaj bydła (uwzględniono sposób wyliczenia dla bydła mlecznego)");
// Name of the storage document (Plita.sql, Plita.krt).
inline const QString kPlitaReport = QStringLiteral("Plita");

// The height of the heap is a divisor: a height of 0 sizes nothing.
class HeightZeroError : public kes::Error
{
public:
    HeightZeroError() : kes::Error(kHeightZeroMessage) {}
    QString className() const override { return QStringLiteral("EPlitaHeight"); }
};

// The answers, in the order in which the sizing takes them. Percentages and areas take
// part as whole numbers (64-bit: a large area typed by mistake gives a large tank, not one
// of a wrapped-round, negative size); the height in metres with two decimals.
struct PlitaInputs
{
    std::array<int, 8> chk{};          // chk_1 .. chk_8 (chk_8 is kept, not used)
    qint64 G2 = 0, G3 = 0;             // uncovered run area, m2 (litter, litter-free)
    qint64 H1 = 0, H2 = 1, H3 = 0;     // share of manure / slurry processed, %; H2 not used
    qint64 U1 = 0, U2 = 0, U3 = 0;     // share sold under contracts, % (manure, liquid manure, slurry)
    double W = 0;                      // stacking height on the slab, m
};

// The fifteen results, index 0 = X1_1.
using PlitaResults = std::array<double, 15>;

// A stored value as a whole number: the nearest, halves to the even neighbour (12.5 -> 12,
// 13.5 -> 14); an empty value gives 0. Throws ConvertError for a value beyond the range of
// whole numbers (about 9.2e18).
qint64 wholeNumber(const QVariant &value);

// The answers of a t_plita_obornika row (dataset's current record), read as the
// save command reads them: whole numbers, H2 = 1, the height as a number (empty: 0).
PlitaInputs plitaInputsOf(const kes::Dataset &plita);

// Runs the sizing statement for the client and year; the typed answers reach it as bound
// values. Throws HeightZeroError when the height, at two decimals, is 0.
PlitaResults computePlita(kes::Database &db, qint64 idInfo, qint64 idYear, const PlitaInputs &in);

// Computes and stores the results into the client's and year's storage row (a new row is
// started when there is none), then shows them in the dataset t_Plita.
void Recalc_plita(kes::TDM &dm, qint64 idInfo, qint64 idYear, const PlitaInputs &in);

// "Zapisz i przelicz". When the row is being edited or is new: refuses an empty height or
// a height of 0 with the message above (nothing stored); otherwise stores the row with
// empty areas and shares set to 0. Then recomputes. A stored row whose height is 0 is
// refused with the same message and keeps its results; when the client and year have no
// row, one is started with the height 2 and the message shown. True when the results
// were recomputed.
bool saveAndRecalc(kes::TDM &dm, qint64 idInfo, qint64 idYear);

// Note under the questions for the state of chk_3.
inline QString cattleNote(bool beefPredominates) { return beefPredominates ? kNoteBeef : kNoteDairy; }

} // namespace kes::storage
