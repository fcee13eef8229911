#pragma once
// A report template (.krt): the declarative layout of one printed document.
//
// The file is JSON with full-line "//" comments allowed. It describes the page, the
// styles, the column sets of tables and the bands:
//   reportTitle  once, at the top of the first page
//   pageHeader   at the top of every page (optionally not on the first)
//   pageFooter   at the bottom of every page (page number and page count)
//   sections     tables over the dataset, each with a title, a column header repeated on
//                every page, groups on a column's change (header, footer with sums),
//                a data band per row and a footer with the section's sums
//   summary      once, after the last section
// Cell texts are mustache templates over the row's fields and the report variables
// (page, pages, today, sum.<field>, total.<field>, count, line...).
//
// Invariants after loading:
//  - every style name used by a band or cell exists; every table a band names exists;
//  - a cell placed by column lies inside its table, a cell placed by row inside the band's rows;
//  - every cell text and printIf is a valid mustache template (parsed once, rendered many times).
#include "db/Errors.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kes::reports {

class ReportError : public kes::Error
{
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("EReportError"); }
};

class CompiledText; // a parsed mustache text

// Sides of a cell frame.
enum Side { NoSide = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };

// Text and frame attributes; every member optional so that styles can be layered
// (template font, band style, named cell style, the cell's own attributes).
struct Style
{
    std::optional<QString> family;
    std::optional<double> size; // points
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QColor> color;
    std::optional<QColor> fill;
    std::optional<Qt::Alignment> align;  // horizontal
    std::optional<Qt::Alignment> valign; // vertical
    std::optional<bool> wrap;
    std::optional<int> border;           // Side flags
    std::optional<double> borderWidth;   // mm
    std::optional<double> padding;       // mm

    // Values of `over` win over this style's values.
    Style merged(const Style &over) const;
};

// A style with every attribute resolved.
struct ResolvedStyle
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    Qt::Alignment align = Qt::AlignLeft;
    Qt::Alignment valign = Qt::AlignVCenter;
    bool wrap = true;
    int border = NoSide;
    double borderWidth = 0.2;
    double padding = 0.8;

    static ResolvedStyle resolve(const Style &s);
};

struct Cell
{
    // Placement: by column of the band's table (col, span) or by millimetres (x, w);
    // vertically by the band's rows (row, rowSpan) or by millimetres (y, h).
    // Absent placement covers the whole band in that direction.
    std::optional<int> col;
    int span = 1;
    std::optional<double> x;
    std::optional<double> w;
    std::optional<int> row;
    int rowSpan = 1;
    std::optional<double> y;
    std::optional<double> h;
    QString text;
    std::shared_ptr<CompiledText> compiled;
    Style style; // named style merged with the cell's own attributes
};

struct Band
{
    bool present = false;
    double height = 0;   // mm; the sum of rows when rows are given
    QList<double> rows;  // mm, row heights for cells placed by row
    QString table;       // column set for cells placed by column
    bool grow = false;   // the band grows to fit wrapped texts
    bool firstPage = true; // page header: also on the first page
    bool repeat = true;    // section header: repeated at the top of every further page
    QString printIf;       // mustache; the band is skipped when this renders empty or "0"
    std::shared_ptr<CompiledText> compiledPrintIf;
    Style style;
    QList<Cell> cells;
};

struct Group
{
    QString by; // column whose change starts a new group
    Band header;
    Band footer;
};

struct Section
{
    QString dataset;
    double gapBefore = 0; // mm of free space before the section
    bool newPage = false; // the section starts on a new page
    Band title;           // once, before the header
    Band header;          // column header
    QList<Group> groups;
    Band data;
    Band footer;          // section sums
};

struct PageSetup
{
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 15, 15, 15}; // mm

    // Page size in mm with the orientation applied.
    QSizeF sizeMm() const;
    QPageLayout pageLayout() const; // the whole sheet, zero device margins
    bool operator==(const PageSetup &o) const
    {
        return size == o.size && orientation == o.orientation && margins == o.margins;
    }
};

// One column set: widths in mm, scaled to `width` (default: the printable width).
struct TableColumns
{
    QList<double> widths;
    double x = 0;                 // left offset inside the printable area, mm
    std::optional<double> width;  // total width, mm
};

struct ReportTemplate
{
    QString title;
    PageSetup page;
    Style font; // base text style
    QHash<QString, QString> formats; // field name (lower case) -> format pattern
    QHash<QString, TableColumns> tables;
    Band reportTitle;
    Band pageHeader;
    Band pageFooter;
    QList<Section> sections;
    Band summary;

    // Format pattern of a field ("" when none).
    QString formatOf(const QString &field) const { return formats.value(field.toLower()); }
    // Left edges and widths of a table's columns in mm, relative to the printable area.
    QList<QPair<double, double>> columnsOf(const QString &table, const PageSetup &page) const;
};

// Parses a template text. Throws ReportError with the line and the reason when the text
// is not a valid template. `origin` names the file in messages.
ReportTemplate parseTemplate(const QByteArray &text, const QString &origin = {});
// Reads and parses a template file. Throws ReportError.
ReportTemplate loadTemplate(const QString &path);

} // namespace kes::reports
