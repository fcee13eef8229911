#pragma once
// Rules the herd page and its dialogs apply, kept here so that they can be tested
// without a screen: the "Zapisz zmiany" state rule, which housing counts are open to
// input, the average-stock mismatch, the drop of the average stock onto a housing
// column, the default months of a type, the herd report's parameters, the reporting
// period caption and the editable groups of the animal-group catalogue.
#include "db/Dataset.h"

#include <QVariantMap>
#include <optional>

namespace kes {
class TDM;
}

namespace kes::herd {

// Name of the herd report ("PRODUKCJA ZWIERZĘCA").
inline constexpr const char *HerdReportName = "ObrotStada";

// "Zapisz zmiany" is enabled exactly while a row is being edited or inserted.
bool saveChangesEnabled(Dataset::State state);
// "Zapisz zmiany": stores a row in edit state; a new row is stored by the animal dialog.
void saveChanges(Dataset &herd);

// A housing count is open to input unless the type's flag for the system is 0 (or empty).
bool housingEditable(const QVariant &flag);
// Whether the housing count `countField` of the herd row is open to input.
bool housingEditable(const Dataset &herd, int row, const QString &countField);

// The four housing counts of the row do not add up to its average stock (empty counts
// as 0). The values carry at most a few decimals, so differences below a millionth of a
// head are binary noise of the sum, not a mismatch.
bool averageStockMismatch(const Dataset &herd, int row);

// The value a drag carries: the number shown in the cell, if the text is a number.
std::optional<double> carriedValue(const QString &displayText);
// Drop of an average stock onto the column `targetField` of the herd grid: for a housing
// count whose system applies to the current row's type (flag exactly 1) the value is
// written into the current row and the row is stored; returns false and changes nothing
// for any other column or flag.
bool dropAverageStock(Dataset &herd, const QString &targetField, double carried);

// The catalogue row of an animal type (all its columns); empty when there is none.
QVariantMap animalType(TDM &dm, const QVariant &typeId);
// Sets the months of the current herd row to the usual months (time_p) of its type,
// which recomputes the turnover. Used when the type choice closes.
void applyTypeMonths(TDM &dm, Dataset &herd);

struct HerdReportParams
{
    qint64 idYear = 0;
    qint64 idInfo = 0;
};
// id_year and id_info of the current herd row, 0 and 0 for an empty list.
HerdReportParams herdReportParams(const Dataset &herd);

// Groups whose litter-free output the user may declare as solid droppings or slurry.
bool groupFertiliserKindEditable(const QVariant &groupId);
// Choices of chk_pom_odch: (caption, stored value).
QList<QPair<QString, int>> groupFertiliserKinds();

} // namespace kes::herd
