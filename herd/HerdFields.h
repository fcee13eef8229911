#pragma once
// Field names of the herd turnover (t_obrot_stada) shared by the reactions, the page and
// the dialogs: the housing systems with their coefficient lookups, and the lookup fields
// the herd dataset carries from the animal-type and animal-group catalogues.
#include <QList>
#include <QString>
#include <QVariant>

namespace kes::herd {

// One fertiliser line of a housing system: production = heads x per-head production,
// nitrogen = production x content, then the average content of what was produced.
struct HousingLine
{
    QString perHead;    // lookup of the type's per-head production
    QString content;    // lookup of the type's nitrogen content
    QString production; // stored results
    QString nitrogen;
    QString average;
};

struct HousingSystem
{
    QString count;     // heads of the average stock kept in this system (entered)
    QString flag;      // lookup of the type's flag: 1 = the system applies
    QString caption;   // short Polish name, as in the column titles
    bool limited;      // counts restricted to 0..MaxHousingCount
    QList<HousingLine> lines;
};

// Upper bound of the deep-litter, shallow-litter and litter-free counts.
inline constexpr double MaxHousingCount = 99999999.0;

// Deep litter, shallow litter (manure, then liquid manure), litter-free, open system.
const QList<HousingSystem> &housingSystems();
// The system whose count field is `countField` (case-insensitive), or nullptr.
const HousingSystem *housingSystem(const QString &countField);

// Head counts whose change recomputes the turnover totals, end stock and average stock.
const QStringList &turnoverFields();

// Lookup fields of the herd dataset: (shown name, column of t_type_animal).
const QList<QPair<QString, QString>> &typeLookups();

// A value that is empty (NULL) counts as 0.
double orZero(const QVariant &v);
bool isEmpty(const QVariant &v);

} // namespace kes::herd
