#pragma once
// A grid's columns are declared as data: the field, the title (levels separated by "|"),
// the display pattern, the footer, the editing mode and the paint rule of each column.
// The item model formats and paints from this list; it computes nothing of the domain.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kes {

class Dataset;

// Colours shared by every grid and control.
namespace GridColors {
// A value out of bounds: bold text in this colour.
inline const QColor warning{255, 99, 71};
// An actual (not planned) application date.
inline const QColor actualDate{39, 115, 11};
// The light 3-D face colour: cells that do not apply and read-only controls.
inline const QColor face3DLight{227, 227, 227};
} // namespace GridColors

// How one cell is drawn. A paint rule receives it filled from the column and may change it.
struct CellStyle
{
    QString text;          // the formatted value
    QColor color;          // font colour; invalid = default
    QColor background;     // invalid = default
    bool bold = false;
    // The cell does not apply to this row: drawn empty in the light 3-D face colour, read-only.
    bool notApplicable = false;
};

// Paint rule of a column (or of every cell of a row): `row` is the dataset's row.
using PaintRule = std::function<void(const Dataset &dataset, int row, CellStyle &style)>;

struct GridFooter
{
    enum Kind { None, Sum, Count, Text }; // Count: the rows shown
    Kind kind = None;
    QString format; // display pattern of the sum; the column's when empty (a count has none)
    QString text;   // for Text
    bool bold = false;
    QColor color;
};

struct GridColumn
{
    QString field;
    QString title; // "upper|lower": the upper level is shown once over neighbours that share it
    QString format; // number pattern such as "#0.#0" or "#0.#0%"; empty: the value as it is
    Qt::Alignment alignment{}; // empty: numbers right, text left
    bool visible = true;
    bool readOnly = false;
    int width = 0; // designed width in pixels; 0 = fitted to the title
    bool bold = false;
    QColor color;
    QColor background;
    QColor titleBackground; // of the column's title (and of a group title all of whose columns share it)
    // A value equal to the one in the row above is shown once. With duplicateKey set, the
    // cell is hidden when that field repeats (the values of one plot shown on its first row).
    bool hideDuplicates = false;
    QString duplicateKey;
    // A check box column: ticked when the value equals checkedValue; a click stores
    // checkedValue or uncheckedValue.
    bool checkBox = false;
    QVariant checkedValue = 1;
    QVariant uncheckedValue = 0;
    // A choice from a fixed list: the items are shown, the keys stored (the items when no keys).
    QStringList pickList;
    QVariantList keyList;
    // Rows of the drop-down of a pick list or of a lookup field's reference.
    int dropDownRows = 10;
    GridFooter footer;
    PaintRule paint;

    QStringList titleLevels() const { return title.split(QLatin1Char('|')); }
};

} // namespace kes
