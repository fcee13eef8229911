#pragma once
// Reactions of the herd dataset (t_obrot_stada): whoever changes a count (the animal
// dialog, the grid, a drop of the average stock) gets the same derived values while the
// row is still being edited. None of them posts the row.
//
// Invariants:
//  - Every derived REAL value is rounded to two decimals ("0.##", half away from zero).
//    Livestock units and fertiliser figures add 0.001 first, so the threshold is 0.004;
//    the throughput and the average stock are rounded without it.
//  - Empty counts take part as 0. The months are compared with 12 after rounding to the
//    nearest whole number with halves to even (11.5 and 12.5 both mean a whole year);
//    in arithmetic their exact value is used.
//  - A housing count outside its range, or entered for a type that lacks the coefficients
//    of that system, is refused as a whole: the field keeps its previous value, none of
//    the system's results changes, and the user is told why.
#include <QHash>
#include <QObject>
#include <QVariant>

namespace kes {
class Dataset;
class TDM;
} // namespace kes

namespace kes::herd {

struct HousingSystem;

// Two-decimal rounding of a derived value.
double roundDerived(double raw);
// Two-decimal rounding after adding 0.001.
double roundShifted(double raw);
// True when the months, rounded half to even, are 12.
bool isWholeYear(double months);

class HerdReactions : public QObject
{
    Q_OBJECT
public:
    explicit HerdReactions(TDM &dm);

Q_SIGNALS:
    // A herd row has been stored: the storage-sizing page enables its b_Save_plita.
    void storageSaveEnabled();

private:
    void t_herd_turnoverChange(Dataset &ds);
    void t_obrot_stadastan_na_konChange(Dataset &ds);
    void housingChange(Dataset &ds, const HousingSystem &system);
    void t_obrot_stadaNewRecord();
    void rememberHousingCounts();
    void refuse(Dataset &ds, const HousingSystem &system, const QString &message);
    void setLivestockUnits(Dataset &ds);
    bool simplifiedTurnover() const;

    TDM &m_dm;
    // Housing counts as they were before the value being checked (lower-case field).
    QHash<QString, QVariant> m_previous;
    bool m_restoring = false;
};

// Adds the catalogue lookups to dm.t_obrot_stada and installs its reactions. The main
// window calls it once; a second call returns the installed object.
HerdReactions *installHerdReactions(TDM &dm);

} // namespace kes::herd
