/*
 * Builds the column list of the herd grid as plain data: each column starts read-only on the light
 * 3D face colour, and entry columns, footers, formats and paint callbacks are set on top of that.
 * The callbacks read the row through the dataset at paint time, so the housing columns and the
 * average stock restyle as soon as a flag or a count changes. The housing columns share one title
 * prefix before the bar and take their flag field from the housing-system lookup.
 */
#include "HerdColumns.h"

#include "db/Dataset.h"
#include "herd/HerdFields.h"
#include "herd/HerdRules.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace kes::herd {

namespace {
const QString Hash2 = QStringLiteral("#0.#0");
// The bar ends the part shared by the four housing titles; the system name follows it.
const QString Housing = QStringLiteral("SYSTEM UTRZYMANIA liczba w szt. st. średniorocznego|");

GridColumn column(const QString &field, const QString &title, bool visible = true, const QString &format = {})
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.visible = visible;
    c.format = format;
    c.readOnly = true;
    c.background = GridColors::face3DLight;
    return c;
}

GridFooter sum(bool bold, QColor color = {})
{
    GridFooter f;
    f.kind = GridFooter::Sum;
    f.bold = bold;
    f.color = color;
    return f;
}

// A housing count: open only where the row's type allows the system; an allowed empty
// count shows as 0.
GridColumn housing(const QString &field, const QString &title)
{
    GridColumn c = column(field, Housing + title, true, Hash2);
    c.readOnly = false;
    c.background = QColor();
    c.alignment = Qt::AlignRight; // "0,00" of an empty count lines up with the numbers
    // Used without a check: field must be one of the housing count fields that the lookup knows.
    const QString flag = housingSystem(field)->flag;
    c.paint = [field, flag](const Dataset &ds, int row, CellStyle &style) {
        const QVariant allowed = ds.valueAt(row, flag);
        // A flag of 0 or an empty flag marks the cell as not applicable and returns before any
        // 0,00 is shown.
        if (!housingEditable(allowed)) {
            style.notApplicable = true;
            return;
        }
        // Only a flag of exactly 1 shows an empty count as 0,00; any other non-zero flag shows the
        // empty value as it is.
        if (allowed.toDouble() == 1.0 && isEmpty(ds.valueAt(row, field)))
            style.text = QStringLiteral("0,00");
    };
    return c;
}
} // namespace

QList<GridColumn> herdColumns()
{
    QList<GridColumn> cols;
    GridColumn group = column(QStringLiteral("group_animal_name"), QStringLiteral("Grup zwierząt"));
    group.hideDuplicates = true;
    group.width = 130;
    cols << group;
    GridColumn type = column(QStringLiteral("type_animal_name"), QStringLiteral("Rodzaj zwierząt "));
    // The type is the one entry column among the first two, chosen from a drop-down showing ten
    // rows; the page freezes these two columns.
    type.readOnly = false;
    type.dropDownRows = 10;
    type.width = 280;
    cols << type;
    cols << column(QStringLiteral("coef_DJP"), QStringLiteral("Wsp. przelicznia na DJP"), false, Hash2);
    cols << column(QStringLiteral("Il_mies_grup"), QStringLiteral("Okres przebywania w grupie w miesiącach"), true, Hash2);
    GridColumn start = column(QStringLiteral("stan_na_pocz"), QStringLiteral("Stan na początku roku (w sztukach)"));
    start.bold = true;
    start.footer = sum(true);
    cols << start;
    // The admission and disposal details are hidden but editable; only their totals and the stocks
    // are shown.
    for (const auto &[field, title] : {std::pair{"pr_z_ur", "urodzenia"}, {"pr_z_przek", "z przeklaso- wania"}, {"pr_z_zakup", "zakup"}}) {
        GridColumn c = column(QLatin1String(field), QStringLiteral("Przychody (w sztukach)|") + QString::fromUtf8(title), false);
        c.readOnly = false;
        cols << c;
    }
    GridColumn admissions = column(QStringLiteral("pr_razem"), QStringLiteral("Przychody razem"));
    admissions.footer = sum(true);
    cols << admissions;
    for (const auto &[field, title] : {std::pair{"roz_przek", "na przklaso- wanie"},
                                       {"roz_sprzed", "sprzedaż, uboje na własny użytek"},
                                       {"roz_pad", "upadki, uboje z konieczności"}}) {
        GridColumn c = column(QLatin1String(field), QStringLiteral("Rozchody (w sztukach)|") + QString::fromUtf8(title), false);
        c.readOnly = false;
        cols << c;
    }
    GridColumn disposals = column(QStringLiteral("roz_razem"), QStringLiteral("Rozchody razem"));
    disposals.footer = sum(true);
    cols << disposals;
    GridColumn end = column(QStringLiteral("stan_na_kon"), QStringLiteral("Stan na koniec roku (w sztukach)"));
    end.bold = true;
    end.footer = sum(true);
    cols << end;
    cols << column(QStringLiteral("przelotow"), QStringLiteral("Stan przelotowy"), true, Hash2);
    GridColumn average = column(QStringLiteral("stan_sr"), QStringLiteral("Stan średnio- roczny"), true, Hash2);
    average.bold = true;
    // The average-stock footer sums without bold, unlike the other head totals.
    average.footer = sum(false);
    // The housing counts of the row no longer add up to its average stock.
    average.paint = [](const Dataset &ds, int row, CellStyle &style) {
        // Example: housing counts 8 and 4 against an average stock of 12.5 paint the cell in the
        // warning colour, in bold.
        if (averageStockMismatch(ds, row)) {
            style.color = GridColors::warning;
            style.bold = true;
        }
    };
    cols << average;
    cols << housing(QStringLiteral("gl_ob_col_sr"), QStringLiteral("Głęboka ściółka"));
    cols << housing(QStringLiteral("pl_ob_col_sr"), QStringLiteral("Płytka ściółka"));
    cols << housing(QStringLiteral("bz_col_sr"), QStringLiteral("Bezściół kowo"));
    cols << housing(QStringLiteral("so_col_sr"), QStringLiteral("System otwarty"));
    GridColumn units = column(QStringLiteral("col_DJP"), QStringLiteral("Ilość DJP"), true, Hash2);
    units.bold = true;
    units.footer = sum(true, footerMaroon);
    // The farm's livestock units are read off this footer (the 60 DJP plan threshold), so
    // the column fits a bold total of five whole digits, not only its short title: fitted
    // to "Ilość DJP", it cut the first digit off every total from 100 DJP up.
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    // Example: the advance of 99999,99 in the bold application font, plus 16 pixels for the cell
    // margins.
    units.width = QFontMetrics(bold).horizontalAdvance(QStringLiteral("99999,99")) + 16;
    cols << units;
    return cols;
}

} // namespace kes::herd
