/*
 * Turns the JSON text of a report template into a ReportTemplate, checking every key and value and
 * throwing ReportError on the first problem with a path such as "sections[0].data.cells[2].col".
 * loadTemplate reads a file and hands its bytes to parseTemplate, which blanks full-line "//"
 * comments, parses the JSON, reports a syntax error by line and gives the root object to a Parser
 * made for that one call. Parser::parse reads the page, font and formats, then the named styles,
 * then the tables, then the bands and sections. The order matters because bands and cells check
 * names against the styles and tables the parser has already stored. Style::merged layers optional
 * attributes, ResolvedStyle::resolve fills the remaining gaps with defaults, and columnsOf turns a
 * table's relative widths into millimetre positions.
 */
#include "reports/ReportTemplate.h"

#include "reports/CompiledText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace kes::reports {

// ---------------------------------------------------------------- styles

Style Style::merged(const Style &o) const
{
    // Starts from this style; each attribute that `o` sets replaces it, and unset ones keep this
    // style's value. For example, {size 9, bold false} merged with {bold true} gives {size 9, bold
    // true}.
    Style r = *this;
    // The generic lambda serves every std::optional member. `if (src)` tests whether a value is
    // present, not the value itself, so an explicit `bold: false` in `o` still overrides a true
    // below it.
    auto take = [](auto &dst, const auto &src) {
        if (src)
            dst = src;
    };
    take(r.family, o.family);
    take(r.size, o.size);
    take(r.bold, o.bold);
    take(r.italic, o.italic);
    take(r.underline, o.underline);
    take(r.color, o.color);
    take(r.fill, o.fill);
    take(r.align, o.align);
    take(r.valign, o.valign);
    take(r.wrap, o.wrap);
    take(r.border, o.border);
    take(r.borderWidth, o.borderWidth);
    take(r.padding, o.padding);
    return r;
}

// Starts from the member defaults of ResolvedStyle, and every attribute the style sets wins over
// them. A Style with only size 12 gives size 12 with family "DejaVu Sans", black text, left and
// middle alignment and no border.
ResolvedStyle ResolvedStyle::resolve(const Style &s)
{
    ResolvedStyle r;
    r.family = s.family.value_or(r.family);
    r.size = s.size.value_or(r.size);
    r.bold = s.bold.value_or(r.bold);
    r.italic = s.italic.value_or(r.italic);
    r.underline = s.underline.value_or(r.underline);
    r.color = s.color.value_or(r.color);
    r.fill = s.fill.value_or(r.fill);
    r.align = s.align.value_or(r.align);
    r.valign = s.valign.value_or(r.valign);
    r.wrap = s.wrap.value_or(r.wrap);
    r.border = s.border.value_or(r.border);
    r.borderWidth = s.borderWidth.value_or(r.borderWidth);
    r.padding = s.padding.value_or(r.padding);
    return r;
}

// ---------------------------------------------------------------- page

QSizeF PageSetup::sizeMm() const
{
    // QPageSize reports portrait dimensions, so landscape swaps them; A4 210×297 mm becomes
    // 297×210 mm.
    const QSizeF s = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout PageSetup::pageLayout() const
{
    // The layout covers the whole sheet with no margins; the template's margins stay in
    // PageSetup::margins, and columnsOf subtracts them itself.
    return QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// An unknown table name yields an empty list. Otherwise the widths are scaled so that together
// they fill `width`, which defaults to the printable width minus x. For A4 portrait with 15 mm
// margins, the printable width is 180; widths [1, 2, 3] with x 0 sum to 6 and give (0, 30), (30,
// 60), (90, 90).
QList<QPair<double, double>> ReportTemplate::columnsOf(const QString &table, const PageSetup &pg) const
{
    QList<QPair<double, double>> out;
    const auto it = tables.constFind(table);
    if (it == tables.constEnd())
        return out;
    const TableColumns &t = *it;
    const double printable = pg.sizeMm().width() - pg.margins.left() - pg.margins.right();
    const double width = t.width.value_or(printable - t.x);
    double sum = 0;
    for (double w : t.widths)
        sum += w;
    double x = t.x;
    for (double w : t.widths) {
        // Parsed tables have every width at least 0.1, so sum is positive there; the guard only
        // keeps hand-built TableColumns with no positive widths from dividing by zero.
        const double cw = sum > 0 ? w * width / sum : 0;
        out << qMakePair(x, cw);
        // Each column starts where the previous one ended, so the columns abut without gaps.
        x += cw;
    }
    return out;
}

// ---------------------------------------------------------------- parser

namespace {

// Each Parser serves one parseTemplate call: it keeps the origin for messages plus the styles and
// tables read so far, which later steps of parse look up.
class Parser
{
public:
    explicit Parser(QString origin) : m_origin(std::move(origin)) {}

    // Builds "origin: where: why" and throws. Being noreturn, it can end a branch of a
    // value-returning function without a return statement.
    [[noreturn]] void fail(const QString &where, const QString &why) const
    {
        throw ReportError(QStringLiteral("%1: %2: %3").arg(m_origin, where, why));
    }

    // Any key outside the allowed list is an error, so a misspelt key is reported instead of
    // silently doing nothing.
    void allowOnly(const QJsonObject &o, const QStringList &keys, const QString &where) const
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.contains(it.key()))
                fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    // Only JSON numbers are accepted; a quoted "12" fails. The default minimum of 0 rejects
    // negatives unless the caller passes another bound.
    double number(const QJsonValue &v, const QString &where, double min = 0) const
    {
        if (!v.isDouble())
            fail(where, QStringLiteral("a number is expected"));
        const double d = v.toDouble();
        if (d < min)
            fail(where, QStringLiteral("the value %1 is below %2").arg(d).arg(min));
        return d;
    }

    int integer(const QJsonValue &v, const QString &where, int min = 0) const
    {
        // The number and its minimum are checked first. Truncating through int then detects
        // fractions: 2.5 becomes 2, 2.0 differs from 2.5, and the call fails.
        const double d = number(v, where, min);
        if (d != double(int(d)))
            fail(where, QStringLiteral("a whole number is expected"));
        return int(d);
    }

    bool boolean(const QJsonValue &v, const QString &where) const
    {
        if (!v.isBool())
            fail(where, QStringLiteral("true or false is expected"));
        return v.toBool();
    }

    QString string(const QJsonValue &v, const QString &where) const
    {
        if (!v.isString())
            fail(where, QStringLiteral("a text is expected"));
        return v.toString();
    }

    QColor color(const QJsonValue &v, const QString &where) const
    {
        // The value must be a string that QColor can parse, such as a colour name or a "#rrggbb"
        // form; anything else fails with the text quoted.
        const QColor c = QColor::fromString(string(v, where));
        if (!c.isValid())
            fail(where, QStringLiteral("\"%1\" is not a colour").arg(v.toString()));
        return c;
    }

    int border(const QJsonValue &v, const QString &where) const
    {
        // Lower-cased first, so "ALL" and "LT" work. Any other text combines letters, e.g. "lt"
        // gives Left|Top = 3; repeated letters change nothing because the flags are OR-ed.
        const QString s = string(v, where).toLower();
        if (s == QLatin1String("all"))
            return AllSides;
        if (s == QLatin1String("none") || s.isEmpty())
            return NoSide;
        int sides = NoSide;
        for (QChar c : s) {
            switch (c.unicode()) {
            case 'l': sides |= Left; break;
            case 't': sides |= Top; break;
            case 'r': sides |= Right; break;
            case 'b': sides |= Bottom; break;
            default: fail(where, QStringLiteral("a frame is \"all\", \"none\" or letters of \"ltrb\""));
            }
        }
        return sides;
    }

    // Built once on first call. Inline styles use it as is, named styles add "base", and cells add
    // their placement and text keys.
    static const QStringList &styleKeys()
    {
        static const QStringList k{QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                                   QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("color"),
                                   QStringLiteral("fill"), QStringLiteral("align"), QStringLiteral("valign"),
                                   QStringLiteral("wrap"), QStringLiteral("border"), QStringLiteral("borderWidth"),
                                   QStringLiteral("padding")};
        return k;
    }

    // Reads the style attributes present in `o` (other keys are left to the caller).
    Style styleAttributes(const QJsonObject &o, const QString &where) const
    {
        // Only keys present in `o` become set, so the returned Style overrides nothing else when
        // merged. size must be at least 1; borderWidth and padding at least 0.
        Style s;
        if (o.contains(QLatin1String("family")))
            s.family = string(o.value(QLatin1String("family")), where + QLatin1String(".family"));
        if (o.contains(QLatin1String("size")))
            s.size = number(o.value(QLatin1String("size")), where + QLatin1String(".size"), 1);
        if (o.contains(QLatin1String("bold")))
            s.bold = boolean(o.value(QLatin1String("bold")), where + QLatin1String(".bold"));
        if (o.contains(QLatin1String("italic")))
            s.italic = boolean(o.value(QLatin1String("italic")), where + QLatin1String(".italic"));
        if (o.contains(QLatin1String("underline")))
            s.underline = boolean(o.value(QLatin1String("underline")), where + QLatin1String(".underline"));
        if (o.contains(QLatin1String("color")))
            s.color = color(o.value(QLatin1String("color")), where + QLatin1String(".color"));
        if (o.contains(QLatin1String("fill")))
            s.fill = color(o.value(QLatin1String("fill")), where + QLatin1String(".fill"));
        // Unlike border, the alignment words are case-sensitive: "Left" fails.
        if (o.contains(QLatin1String("align"))) {
            const QString a = string(o.value(QLatin1String("align")), where + QLatin1String(".align"));
            if (a == QLatin1String("left"))
                s.align = Qt::AlignLeft;
            else if (a == QLatin1String("center"))
                s.align = Qt::AlignHCenter;
            else if (a == QLatin1String("right"))
                s.align = Qt::AlignRight;
            else if (a == QLatin1String("justify"))
                s.align = Qt::AlignJustify;
            else
                fail(where + QLatin1String(".align"), QStringLiteral("left, center, right or justify is expected"));
        }
        if (o.contains(QLatin1String("valign"))) {
            const QString a = string(o.value(QLatin1String("valign")), where + QLatin1String(".valign"));
            if (a == QLatin1String("top"))
                s.valign = Qt::AlignTop;
            else if (a == QLatin1String("middle"))
                s.valign = Qt::AlignVCenter;
            else if (a == QLatin1String("bottom"))
                s.valign = Qt::AlignBottom;
            else
                fail(where + QLatin1String(".valign"), QStringLiteral("top, middle or bottom is expected"));
        }
        if (o.contains(QLatin1String("wrap")))
            s.wrap = boolean(o.value(QLatin1String("wrap")), where + QLatin1String(".wrap"));
        if (o.contains(QLatin1String("border")))
            s.border = border(o.value(QLatin1String("border")), where + QLatin1String(".border"));
        if (o.contains(QLatin1String("borderWidth")))
            s.borderWidth = number(o.value(QLatin1String("borderWidth")), where + QLatin1String(".borderWidth"));
        if (o.contains(QLatin1String("padding")))
            s.padding = number(o.value(QLatin1String("padding")), where + QLatin1String(".padding"));
        return s;
    }

    // A band's or cell's "style": the name of a template style or an inline object.
    Style styleRef(const QJsonValue &v, const QString &where) const
    {
        // An absent "style" gives an empty Style, which changes nothing when merged. An object is
        // an inline style without "base"; anything else must be a string naming a template style,
        // and a number or bool fails in string().
        if (v.isUndefined())
            return {};
        if (v.isObject()) {
            allowOnly(v.toObject(), styleKeys(), where);
            return styleAttributes(v.toObject(), where);
        }
        return namedStyle(string(v, where), where, 0);
    }

    // Named styles may build on another ("base"); they are resolved on first use.
    Style namedStyle(const QString &name, const QString &where, int depth) const
    {
        // Resolved styles are cached in m_styles, which is mutable so that this const method can
        // fill it.
        const auto done = m_styles.constFind(name);
        if (done != m_styles.constEnd())
            return *done;
        const auto raw = m_rawStyles.constFind(name);
        if (raw == m_rawStyles.constEnd())
            fail(where, QStringLiteral("no style named \"%1\"").arg(name));
        // A style that builds on itself is never cached before its base returns, so the recursion
        // reaches depth 17 and fails here. Any chain of more than 17 styles fails the same way,
        // even if it is not a cycle.
        if (depth > 16)
            fail(where, QStringLiteral("the style \"%1\" builds on itself").arg(name));
        const QString w = QStringLiteral("styles.") + name;
        Style s;
        // The base is resolved first and this style's own attributes are merged over it, so they
        // win. With "body" {size 9} and "head" {base: "body", bold: true}, "head" resolves to size
        // 9, bold true.
        const QJsonValue base = raw->value(QLatin1String("base"));
        if (!base.isUndefined())
            s = namedStyle(string(base, w + QLatin1String(".base")), w + QLatin1String(".base"), depth + 1);
        s = s.merged(styleAttributes(*raw, w));
        // Once cached, later references to the name return the stored result without re-reading
        // the raw object.
        m_styles.insert(name, s);
        return s;
    }

    // Each text is parsed once here and shared through the pointer by every copy of the Band or
    // Cell that holds it; a parse error fails with CompiledText's message.
    std::shared_ptr<CompiledText> compile(const QString &text, const QString &where) const
    {
        auto c = std::make_shared<CompiledText>(text);
        if (!c->isValid())
            fail(where, QStringLiteral("invalid text template: %1").arg(c->errorMessage()));
        return c;
    }

    // An absent or null band gives the default Band with present false. extraKeys lets the page
    // header allow "firstPage" and section headers allow "repeat"; other bands never reach those
    // reads, because allowOnly rejects the keys first.
    Band band(const QJsonValue &v, const QString &where, const QStringList &extraKeys = {})
    {
        Band b;
        if (v.isUndefined() || v.isNull())
            return b;
        if (!v.isObject())
            fail(where, QStringLiteral("a band object is expected"));
        const QJsonObject o = v.toObject();
        allowOnly(o,
                  QStringList{QStringLiteral("height"), QStringLiteral("rows"), QStringLiteral("table"),
                              QStringLiteral("grow"), QStringLiteral("style"), QStringLiteral("cells"),
                              QStringLiteral("printIf")}
                      + extraKeys,
                  where);
        b.present = true;
        // "rows" lists row heights of at least 0.1 mm each, and the height is their sum: [5, 4]
        // gives height 9 with two rows. Giving "height" as well fails once the rows have been
        // read.
        if (o.contains(QLatin1String("rows"))) {
            const QJsonValue rv = o.value(QLatin1String("rows"));
            if (!rv.isArray() || rv.toArray().isEmpty())
                fail(where + QLatin1String(".rows"), QStringLiteral("a list of row heights is expected"));
            for (const QJsonValue &r : rv.toArray()) {
                b.rows << number(r, where + QLatin1String(".rows"), 0.1);
                b.height += b.rows.last();
            }
            if (o.contains(QLatin1String("height")))
                fail(where, QStringLiteral("give either height or rows"));
        } else {
            // Without rows, "height" is required: a missing value fails as "a number is expected".
            // Zero is allowed, and the band becomes a single row of that height.
            b.height = number(o.value(QLatin1String("height")), where + QLatin1String(".height"));
            b.rows << b.height;
        }
        if (o.contains(QLatin1String("table"))) {
            b.table = string(o.value(QLatin1String("table")), where + QLatin1String(".table"));
            // Tables were stored in m_tables before any band was parsed, so a band may only name a
            // table declared in "tables".
            if (!m_tables.contains(b.table))
                fail(where + QLatin1String(".table"), QStringLiteral("no table named \"%1\"").arg(b.table));
        }
        if (o.contains(QLatin1String("grow")))
            b.grow = boolean(o.value(QLatin1String("grow")), where + QLatin1String(".grow"));
        if (o.contains(QLatin1String("firstPage")))
            b.firstPage = boolean(o.value(QLatin1String("firstPage")), where + QLatin1String(".firstPage"));
        if (o.contains(QLatin1String("repeat")))
            b.repeat = boolean(o.value(QLatin1String("repeat")), where + QLatin1String(".repeat"));
        if (o.contains(QLatin1String("printIf"))) {
            b.printIf = string(o.value(QLatin1String("printIf")), where + QLatin1String(".printIf"));
            b.compiledPrintIf = compile(b.printIf, where + QLatin1String(".printIf"));
        }
        b.style = styleRef(o.value(QLatin1String("style")), where + QLatin1String(".style"));
        const QJsonValue cells = o.value(QLatin1String("cells"));
        if (!cells.isUndefined() && !cells.isArray())
            fail(where + QLatin1String(".cells"), QStringLiteral("a list of cells is expected"));
        const QJsonArray arr = cells.toArray();
        // Cells come last, because cell() checks them against the band's table and rows set above;
        // each cell's path reads like "pageHeader.cells[3]".
        for (int i = 0; i < arr.size(); ++i)
            b.cells << cell(arr.at(i), b, QStringLiteral("%1.cells[%2]").arg(where).arg(i));
        return b;
    }

    // Horizontally a cell uses either col/span or x/w, vertically either row/rowSpan or y/h;
    // mixing the two forms in one direction fails.
    Cell cell(const QJsonValue &v, const Band &b, const QString &where) const
    {
        if (!v.isObject())
            fail(where, QStringLiteral("a cell object is expected"));
        const QJsonObject o = v.toObject();
        allowOnly(o,
                  QStringList{QStringLiteral("col"), QStringLiteral("span"), QStringLiteral("x"), QStringLiteral("w"),
                              QStringLiteral("row"), QStringLiteral("rowSpan"), QStringLiteral("y"),
                              QStringLiteral("h"), QStringLiteral("text"), QStringLiteral("style")}
                      + styleKeys(),
                  where);
        Cell c;
        if (o.contains(QLatin1String("col"))) {
            if (b.table.isEmpty())
                fail(where, QStringLiteral("a cell placed by column needs the band's table"));
            if (o.contains(QLatin1String("x")) || o.contains(QLatin1String("w")))
                fail(where, QStringLiteral("give either col or x/w"));
            c.col = integer(o.value(QLatin1String("col")), where + QLatin1String(".col"));
            if (o.contains(QLatin1String("span")))
                c.span = integer(o.value(QLatin1String("span")), where + QLatin1String(".span"), 1);
            const int columns = int(m_tables.value(b.table).widths.size());
            // col is zero-based and must cover only existing columns: in a 4-column table, col 3
            // with span 2 needs columns 3..4, and since 3 + 2 = 5 > 4, it fails.
            if (*c.col + c.span > columns)
                fail(where, QStringLiteral("columns %1..%2 are outside the table \"%3\" of %4 columns")
                                .arg(*c.col)
                                .arg(*c.col + c.span - 1)
                                .arg(b.table)
                                .arg(columns));
        } else {
            if (o.contains(QLatin1String("span")))
                fail(where, QStringLiteral("span needs col"));
            if (o.contains(QLatin1String("x")))
                c.x = number(o.value(QLatin1String("x")), where + QLatin1String(".x"));
            if (o.contains(QLatin1String("w")))
                c.w = number(o.value(QLatin1String("w")), where + QLatin1String(".w"));
        }
        if (o.contains(QLatin1String("row"))) {
            if (o.contains(QLatin1String("y")) || o.contains(QLatin1String("h")))
                fail(where, QStringLiteral("give either row or y/h"));
            c.row = integer(o.value(QLatin1String("row")), where + QLatin1String(".row"));
            if (o.contains(QLatin1String("rowSpan")))
                c.rowSpan = integer(o.value(QLatin1String("rowSpan")), where + QLatin1String(".rowSpan"), 1);
            // The same rule applies to rows. A band given by "height" has one row, so only row 0
            // with rowSpan 1 fits.
            if (*c.row + c.rowSpan > b.rows.size())
                fail(where, QStringLiteral("rows %1..%2 are outside the band's %3 rows")
                                .arg(*c.row)
                                .arg(*c.row + c.rowSpan - 1)
                                .arg(b.rows.size()));
        } else {
            if (o.contains(QLatin1String("rowSpan")))
                fail(where, QStringLiteral("rowSpan needs row"));
            if (o.contains(QLatin1String("y")))
                c.y = number(o.value(QLatin1String("y")), where + QLatin1String(".y"));
            if (o.contains(QLatin1String("h")))
                c.h = number(o.value(QLatin1String("h")), where + QLatin1String(".h"));
        }
        if (o.contains(QLatin1String("text")))
            c.text = string(o.value(QLatin1String("text")), where + QLatin1String(".text"));
        // Compiled even when "text" is absent, so every parsed cell has a non-null compiled
        // template, possibly for empty text.
        c.compiled = compile(c.text, where + QLatin1String(".text"));
        // The referenced or inline style comes first and the cell's own style keys are merged on
        // top, so {"style": "head", "bold": false} keeps head's other attributes but not bold.
        c.style = styleRef(o.value(QLatin1String("style")), where + QLatin1String(".style"))
                      .merged(styleAttributes(o, where));
        return c;
    }

    // An absent page keeps the defaults: A4, portrait, 15 mm margins. Size names are
    // case-sensitive: "a4" fails.
    PageSetup page(const QJsonValue &v, const QString &where) const
    {
        PageSetup p;
        if (v.isUndefined())
            return p;
        if (!v.isObject())
            fail(where, QStringLiteral("a page object is expected"));
        const QJsonObject o = v.toObject();
        allowOnly(o, {QStringLiteral("size"), QStringLiteral("orientation"), QStringLiteral("margins")}, where);
        if (o.contains(QLatin1String("size"))) {
            static const QHash<QString, QPageSize::PageSizeId> sizes{
                {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
                {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("Letter"), QPageSize::Letter},
                {QStringLiteral("Legal"), QPageSize::Legal}};
            const QString s = string(o.value(QLatin1String("size")), where + QLatin1String(".size"));
            if (!sizes.contains(s))
                fail(where + QLatin1String(".size"), QStringLiteral("A3, A4, A5, Letter or Legal is expected"));
            p.size = sizes.value(s);
        }
        if (o.contains(QLatin1String("orientation"))) {
            const QString s = string(o.value(QLatin1String("orientation")), where + QLatin1String(".orientation"));
            if (s == QLatin1String("portrait"))
                p.orientation = QPageLayout::Portrait;
            else if (s == QLatin1String("landscape"))
                p.orientation = QPageLayout::Landscape;
            else
                fail(where + QLatin1String(".orientation"), QStringLiteral("portrait or landscape is expected"));
        }
        if (o.contains(QLatin1String("margins"))) {
            const QJsonValue m = o.value(QLatin1String("margins"));
            const QString w = where + QLatin1String(".margins");
            // A single number sets all four margins; an array must have exactly four numbers, and
            // any other length or type fails.
            if (m.isDouble()) {
                const double d = number(m, w);
                p.margins = QMarginsF(d, d, d, d);
            } else if (m.isArray() && m.toArray().size() == 4) {
                const QJsonArray a = m.toArray();
                // left, top, right, bottom
                p.margins = QMarginsF(number(a[0], w), number(a[1], w), number(a[2], w), number(a[3], w));
            } else {
                fail(w, QStringLiteral("a number or [left, top, right, bottom] is expected"));
            }
        }
        return p;
    }

    // Reads the sections in an order the checks depend on: styles before tables, and tables before
    // bands, because bands and cells look both up.
    ReportTemplate parse(const QJsonObject &root)
    {
        allowOnly(root,
                  {QStringLiteral("kestrolan-report"), QStringLiteral("title"), QStringLiteral("page"),
                   QStringLiteral("font"), QStringLiteral("formats"), QStringLiteral("styles"),
                   QStringLiteral("tables"), QStringLiteral("reportTitle"), QStringLiteral("pageHeader"),
                   QStringLiteral("pageFooter"), QStringLiteral("sections"), QStringLiteral("summary")},
                  QStringLiteral("template"));
        // toInt gives 0 for a missing, non-numeric or fractional value, so all of those fail the
        // version check.
        if (root.value(QLatin1String("kestrolan-report")).toInt() != 1)
            fail(QStringLiteral("template"), QStringLiteral("\"kestrolan-report\": 1 is expected (format version)"));
        ReportTemplate t;
        if (root.contains(QLatin1String("title")))
            t.title = string(root.value(QLatin1String("title")), QStringLiteral("title"));
        t.page = page(root.value(QLatin1String("page")), QStringLiteral("page"));
        t.font = styleRef(root.value(QLatin1String("font")), QStringLiteral("font"));

        const QJsonValue formats = root.value(QLatin1String("formats"));
        if (!formats.isUndefined() && !formats.isObject())
            fail(QStringLiteral("formats"), QStringLiteral("an object of field: pattern is expected"));
        const QJsonObject fo = formats.toObject();
        // Keys are lower-cased to match formatOf, which lower-cases the field it is asked for; two
        // keys that differ only in case keep the value of whichever is inserted last.
        for (auto it = fo.begin(); it != fo.end(); ++it)
            t.formats.insert(it.key().toLower(), string(it.value(), QStringLiteral("formats.") + it.key()));

        const QJsonValue styles = root.value(QLatin1String("styles"));
        if (!styles.isUndefined() && !styles.isObject())
            fail(QStringLiteral("styles"), QStringLiteral("an object of named styles is expected"));
        const QJsonObject so = styles.toObject();
        // The first pass only validates keys and stores the raw objects, so that a style may use
        // as its "base" a style declared after it.
        for (auto it = so.begin(); it != so.end(); ++it) {
            const QString w = QStringLiteral("styles.") + it.key();
            if (!it.value().isObject())
                fail(w, QStringLiteral("a style object is expected"));
            allowOnly(it.value().toObject(), styleKeys() + QStringList{QStringLiteral("base")}, w);
            m_rawStyles.insert(it.key(), it.value().toObject());
        }
        // The second pass resolves every named style, so a bad attribute or a missing base fails
        // even in a style that no band uses.
        for (auto it = so.begin(); it != so.end(); ++it)
            namedStyle(it.key(), QStringLiteral("styles.") + it.key(), 0);

        const QJsonValue tables = root.value(QLatin1String("tables"));
        if (!tables.isUndefined() && !tables.isObject())
            fail(QStringLiteral("tables"), QStringLiteral("an object of named column sets is expected"));
        const QJsonObject to = tables.toObject();
        // A table is either a bare array of widths or an object with "widths", "x" and "width" (at
        // least 1 mm). An object without "widths" reads as an empty array and fails below.
        for (auto it = to.begin(); it != to.end(); ++it) {
            const QString w = QStringLiteral("tables.") + it.key();
            TableColumns tc;
            QJsonArray widths;
            if (it.value().isArray()) {
                widths = it.value().toArray();
            } else if (it.value().isObject()) {
                const QJsonObject o = it.value().toObject();
                allowOnly(o, {QStringLiteral("widths"), QStringLiteral("x"), QStringLiteral("width")}, w);
                widths = o.value(QLatin1String("widths")).toArray();
                if (o.contains(QLatin1String("x")))
                    tc.x = number(o.value(QLatin1String("x")), w + QLatin1String(".x"));
                if (o.contains(QLatin1String("width")))
                    tc.width = number(o.value(QLatin1String("width")), w + QLatin1String(".width"), 1);
            } else {
                fail(w, QStringLiteral("a list of column widths is expected"));
            }
            if (widths.isEmpty())
                fail(w, QStringLiteral("a table needs at least one column"));
            for (const QJsonValue &cw : widths)
                tc.widths << number(cw, w, 0.1);
            t.tables.insert(it.key(), tc);
        }
        // The parser keeps its own copy of the tables so that band() and cell() can check table
        // names and column counts.
        m_tables = t.tables;

        t.reportTitle = band(root.value(QLatin1String("reportTitle")), QStringLiteral("reportTitle"));
        // Only the page header accepts "firstPage"; the other top-level bands reject it as an
        // unknown key.
        t.pageHeader = band(root.value(QLatin1String("pageHeader")), QStringLiteral("pageHeader"),
                            {QStringLiteral("firstPage")});
        t.pageFooter = band(root.value(QLatin1String("pageFooter")), QStringLiteral("pageFooter"));
        // grow is the only band attribute refused here, and only for the page footer.
        if (t.pageFooter.grow)
            fail(QStringLiteral("pageFooter"), QStringLiteral("the page footer has a fixed height"));
        t.summary = band(root.value(QLatin1String("summary")), QStringLiteral("summary"));

        const QJsonValue sections = root.value(QLatin1String("sections"));
        if (!sections.isUndefined() && !sections.isArray())
            fail(QStringLiteral("sections"), QStringLiteral("a list of sections is expected"));
        const QJsonArray sa = sections.toArray();
        for (int i = 0; i < sa.size(); ++i) {
            const QString w = QStringLiteral("sections[%1]").arg(i);
            if (!sa.at(i).isObject())
                fail(w, QStringLiteral("a section object is expected"));
            const QJsonObject o = sa.at(i).toObject();
            allowOnly(o,
                      {QStringLiteral("dataset"), QStringLiteral("gapBefore"), QStringLiteral("newPage"),
                       QStringLiteral("title"), QStringLiteral("header"), QStringLiteral("groups"),
                       QStringLiteral("data"), QStringLiteral("footer")},
                      w);
            Section s;
            // dataset is required: a missing value fails as "a text is expected".
            s.dataset = string(o.value(QLatin1String("dataset")), w + QLatin1String(".dataset"));
            if (o.contains(QLatin1String("gapBefore")))
                s.gapBefore = number(o.value(QLatin1String("gapBefore")), w + QLatin1String(".gapBefore"));
            if (o.contains(QLatin1String("newPage")))
                s.newPage = boolean(o.value(QLatin1String("newPage")), w + QLatin1String(".newPage"));
            s.title = band(o.value(QLatin1String("title")), w + QLatin1String(".title"));
            // Only a section header accepts "repeat".
            s.header = band(o.value(QLatin1String("header")), w + QLatin1String(".header"), {QStringLiteral("repeat")});
            s.data = band(o.value(QLatin1String("data")), w + QLatin1String(".data"));
            // Title, header, footer and groups are optional, but a section without a data band
            // fails.
            if (!s.data.present)
                fail(w, QStringLiteral("a section needs a data band"));
            s.footer = band(o.value(QLatin1String("footer")), w + QLatin1String(".footer"));
            const QJsonValue groups = o.value(QLatin1String("groups"));
            if (!groups.isUndefined() && !groups.isArray())
                fail(w + QLatin1String(".groups"), QStringLiteral("a list of groups is expected"));
            const QJsonArray ga = groups.toArray();
            for (int g = 0; g < ga.size(); ++g) {
                const QString gw = QStringLiteral("%1.groups[%2]").arg(w).arg(g);
                if (!ga.at(g).isObject())
                    fail(gw, QStringLiteral("a group object is expected"));
                const QJsonObject go = ga.at(g).toObject();
                allowOnly(go, {QStringLiteral("by"), QStringLiteral("header"), QStringLiteral("footer")}, gw);
                Group grp;
                // "by" is required for each group; its header and footer bands may be left out.
                grp.by = string(go.value(QLatin1String("by")), gw + QLatin1String(".by"));
                grp.header = band(go.value(QLatin1String("header")), gw + QLatin1String(".header"));
                grp.footer = band(go.value(QLatin1String("footer")), gw + QLatin1String(".footer"));
                s.groups << grp;
            }
            t.sections << s;
        }
        return t;
    }

private:
    QString m_origin;
    QHash<QString, QJsonObject> m_rawStyles;
    mutable QHash<QString, Style> m_styles;
    QHash<QString, TableColumns> m_tables;
};

// Full-line "//" comments become empty lines, so parse offsets keep their line numbers.
QByteArray stripComments(const QByteArray &text)
{
    // Only lines whose first non-blank characters are "//" are cleared; a "//" after JSON content
    // on the same line stays and makes the JSON invalid.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines)
        if (line.trimmed().startsWith("//"))
            line.clear();
    return lines.join('\n');
}

} // namespace

ReportTemplate parseTemplate(const QByteArray &text, const QString &origin)
{
    const QString name = origin.isEmpty() ? QStringLiteral("template") : origin;
    const QByteArray json = stripComments(text);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        const int line = int(json.left(err.offset).count('\n')) + 1;
        throw ReportError(QStringLiteral("%1: line %2: %3").arg(name).arg(line).arg(err.errorString()));
    }
    // Valid JSON whose top level is an array or value is refused; only an object can be a
    // template.
    if (!doc.isObject())
        throw ReportError(QStringLiteral("%1: a template object is expected").arg(name));
    // A fresh Parser per call, so styles and tables from one template never leak into another.
    return Parser(name).parse(doc.object());
}

ReportTemplate loadTemplate(const QString &path)
{
    QFile f(path);
    // The message pairs the path with Qt's reason for the failed open; an empty origin never
    // occurs here because the path itself names the template in later messages.
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return parseTemplate(f.readAll(), path);
}

} // namespace kes::reports
