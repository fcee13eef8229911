/*
 * Pure rules over the herd dataset and the animal-type catalogue, shared by the herd page, its
 * grid columns and its dialogs. Housing checks look up a system by its count field and read the
 * row's flag for that system. The drop of an average stock uses the same lookup but demands a flag
 * of exactly 1, then edits, writes and posts the current row. Empty values are read as 0
 * throughout.
 */
#include "herd/HerdRules.h"

#include "DataModule.h"
#include "Utils_prog.h"
#include "herd/HerdFields.h"

#include <cmath>

namespace kes::herd {

bool saveChangesEnabled(Dataset::State state) { return state == Dataset::Edit || state == Dataset::Insert; }

void saveChanges(Dataset &herd)
{
    // A row in Insert state is not posted here.
    if (herd.state() == Dataset::Edit)
        herd.post();
}

bool housingEditable(const QVariant &flag) { return !isEmpty(flag) && flag.toDouble() != 0; }

bool housingEditable(const Dataset &herd, int row, const QString &countField)
{
    const HousingSystem *system = housingSystem(countField);
    return system && housingEditable(herd.valueAt(row, system->flag));
}

bool averageStockMismatch(const Dataset &herd, int row)
{
    double heads = 0;
    for (const HousingSystem &s : housingSystems())
        heads += orZero(herd.valueAt(row, s.count));
    // Example: counts 10.5, 4.5 and two empty ones give 15; against stan_sr 15 the difference is
    // 0, so no mismatch; against 15.25 it is 0.25, a mismatch.
    return std::fabs(heads - orZero(herd.valueAt(row, QStringLiteral("stan_sr")))) > 1e-6;
}

std::optional<double> carriedValue(const QString &displayText)
{
    try {
        return parseFloat(displayText);
    } catch (const ConvertError &) {
        return std::nullopt;
    }
}

bool dropAverageStock(Dataset &herd, const QString &targetField, double carried)
{
    const HousingSystem *system = housingSystem(targetField);
    if (!system || herd.isEmpty())
        return false;
    const QVariant flag = herd.value(system->flag);
    // A flag of 2 leaves the count open to input in the grid, yet a drop onto it is refused.
    if (isEmpty(flag) || flag.toDouble() != 1.0)
        return false;
    herd.edit();
    herd.setValue(system->count, carried);
    herd.post();
    return true;
}

QVariantMap animalType(TDM &dm, const QVariant &typeId)
{
    if (isEmpty(typeId))
        return {};
    // The shared query is closed before and after use, so it is left closed whichever caller used
    // it last.
    dm.FDQuery.close();
    dm.FDQuery.setSql(QStringLiteral("select * from t_type_animal t where t.id = :id"));
    dm.FDQuery.setParam(QStringLiteral("id"), typeId);
    dm.FDQuery.open();
    QVariantMap row;
    if (!dm.FDQuery.isEmpty())
        for (const QString &f : dm.FDQuery.fieldNames())
            row.insert(f, dm.FDQuery.fieldByName(f));
    dm.FDQuery.close();
    return row;
}

void applyTypeMonths(TDM &dm, Dataset &herd)
{
    const QVariantMap type = animalType(dm, herd.value(QStringLiteral("id_type_animal")));
    // A type without a catalogue row leaves the months as they were.
    if (type.isEmpty())
        return;
    herd.setValue(QStringLiteral("Il_mies_grup"), type.value(QStringLiteral("time_p")));
}

HerdReportParams herdReportParams(const Dataset &herd)
{
    if (!herd.isOpen() || herd.isEmpty())
        return {};
    const QVariant year = herd.value(QStringLiteral("id_year"));
    const QVariant info = herd.value(QStringLiteral("id_info"));
    return {isEmpty(year) ? 0 : year.toLongLong(), isEmpty(info) ? 0 : info.toLongLong()};
}

bool groupFertiliserKindEditable(const QVariant &groupId)
{
    if (isEmpty(groupId))
        return false;
    static const QList<qint64> groups{12, 13, 14, 15, 18, 19, 29};
    return groups.contains(groupId.toLongLong());
}

QList<QPair<QString, int>> groupFertiliserKinds()
{
    return {{QStringLiteral("Odchody stałe"), 1}, {QStringLiteral("Gnojowica"), 0}};
}

} // namespace kes::herd
