#include "reports/ReportLayout.h"

#include "Utils_prog.h"
#include "reports/CompiledText.h"
#include "reports/ReportFormat.h"
#include "reports/ReportPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <vector>

namespace kes::reports {

namespace {

using Data = mstch::data;
using Context = mstch::context<std::string>;

struct RenderedBand
{
    double height = 0;
    QList<PreparedItem> items; // x relative to the printable area, y relative to the band
};

// The metrics of a style's font, looked up once per font: every cell of every row is
// measured (the GUI thread lays reports out, so one table serves).
const QFontMetricsF &metricsOf(const ResolvedStyle &st)
{
    // Never freed: metrics must not outlive the application object at exit.
    static auto *known = new QHash<QPair<QString, qint64>, QFontMetricsF>;
    const QPair<QString, qint64> key{st.family, qRound64(st.size * 100) * 8 + st.bold * 4 + st.italic * 2 + st.underline};
    auto it = known->constFind(key);
    if (it == known->cend())
        it = known->insert(key, QFontMetricsF(reportFont(st)));
    return *it;
}

// Width in mm of a one-line text, padding not included.
double textWidth(const QString &text, const ResolvedStyle &st)
{
    return metricsOf(st).horizontalAdvance(text) / kUnitsPerMm;
}

// Height in mm that a text needs in a cell of width `w`, padding included.
double neededHeight(const QString &text, const ResolvedStyle &st, double w)
{
    const QFontMetricsF &fm = metricsOf(st);
    const double inner = qMax(0.0, (w - 2 * st.padding) * kUnitsPerMm);
    double h;
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= inner)
        h = fm.height();
    else
        h = fm.boundingRect(QRectF(0, 0, inner, 1e9), textFlags(st), text).height();
    return h / kUnitsPerMm + 2 * st.padding;
}

// A word that is wider than its cell would run over the cell's borders (and under the
// neighbouring cell's fill) in print as on screen. Such a cell is set in a smaller size,
// down to 70 % of its own, so that its widest word fits; a line that may not wrap counts
// as one word. Narrow table headings ("przebywania", "przeliczenia") are the usual case.
void shrinkToFit(ResolvedStyle &st, const QString &text, double w)
{
    if (text.isEmpty())
        return;
    const double inner = (w - 2 * st.padding) * kUnitsPerMm;
    if (inner <= 0)
        return;
    QFontMetricsF fm = metricsOf(st);
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= inner)
        return; // the usual case: the whole text fits on one line
    // Wrapping breaks at spaces and after hyphens ("przeklaso-wania"); otherwise only at
    // the text's own line breaks.
    auto widest = [&text, wrap = st.wrap](const QFontMetricsF &m) {
        double most = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            qsizetype len = -1; // length of the piece ending here, -1 while inside one
            if (i == text.size() || text.at(i) == QLatin1Char('\n') || (wrap && text.at(i).isSpace()))
                len = i - start;
            else if (wrap && text.at(i) == QLatin1Char('-'))
                len = i - start + 1;
            if (len < 0)
                continue;
            if (len > 0)
                most = qMax(most, m.horizontalAdvance(text.mid(start, len)));
            start = i + 1;
        }
        return most;
    };
    const double smallest = qMax(4.0, st.size * 0.7);
    while (st.size - 0.25 >= smallest - 1e-9 && widest(fm) > inner) {
        st.size -= 0.25;
        fm = metricsOf(st);
    }
}

// What a cell's text needs: the size it is set in (shrinkToFit) and the height it takes at
// that size. Tables repeat the same texts at the same widths row after row and both layout
// passes measure them again; one report's measures are kept while it is prepared.
struct FitKey
{
    QString text;
    double width;
    QString family;
    double size;
    double padding;
    int flags;
    bool operator==(const FitKey &o) const
    {
        return width == o.width && size == o.size && padding == o.padding && flags == o.flags && text == o.text && family == o.family;
    }
};
size_t qHash(const FitKey &k, size_t seed = 0) { return qHashMulti(seed, k.text, k.width, k.family, k.size, k.padding, k.flags); }
struct Fit
{
    double size;
    double height;
};
QHash<FitKey, Fit> *fitCache = nullptr;

// shrinkToFit, then the height the text needs in the cell, padding included.
double fitText(ResolvedStyle &st, const QString &text, double w)
{
    const FitKey key{text, w, st.family, st.size, st.padding,
                     textFlags(st) * 8 + int(st.bold) * 4 + int(st.italic) * 2 + int(st.underline)};
    if (fitCache) {
        if (const auto it = fitCache->constFind(key); it != fitCache->cend()) {
            st.size = it->size;
            return it->height;
        }
    }
    shrinkToFit(st, text, w);
    const double height = text.isEmpty() ? 0 : neededHeight(text, st, w);
    if (fitCache)
        fitCache->insert(key, {st.size, height});
    return height;
}

// Sums of the numeric fields over the given rows, formatted like the fields.
Data sumsOf(const ReportTemplate &t, const ReportData &d, const QVector<bool> &numeric, const QVector<bool> &integer,
            const QList<int> &rows)
{
    Data out(Data::type::object);
    for (int c = 0; c < d.fields.size(); ++c) {
        if (!numeric[c])
            continue;
        double total = 0;
        qint64 whole = 0;
        bool any = false;
        for (int r : rows) {
            const QVariant v = d.rows[r].value(c);
            if (!kes::isNumberValue(v))
                continue;
            any = true;
            if (integer[c])
                whole += v.toLongLong();
            else
                total += v.toDouble();
        }
        // Rows without any value (a housing system no type of the group has) sum to
        // nothing rather than to a zero.
        if (!any)
            continue;
        const QVariant value = integer[c] ? QVariant(whole) : QVariant(total);
        out.set(d.fields[c].toStdString(), Data(formatValue(value, t.formatOf(d.fields[c])).toStdString()));
    }
    return out;
}

// Where a band's cells stand and how they look: the same for every row and both passes.
struct CellPlan
{
    QRectF rect;          // relative to the printable area and the band
    ResolvedStyle style;  // before shrinking to fit
    bool bottom = false;  // reaches the band's bottom (grows with it)
};

// What both layout passes read alike, worked out once: the formatted rows, which fields
// are numbers, the variables of the whole report, the fingerprint and the cells' places.
struct Shared
{
    Shared(const ReportTemplate &t, const ReportData &d, const ReportOptions &o) : page(o.page.value_or(t.page))
    {
        const QSizeF sheet = page.sizeMm();
        width = sheet.width() - page.margins.left() - page.margins.right();

        numeric.resize(d.fields.size());
        integer.fill(true, d.fields.size());
        rows.reserve(d.rows.size());
        // Names and formats once per field, not once per cell.
        std::vector<std::string> keys;
        QStringList formats;
        for (const QString &field : d.fields) {
            keys.push_back(field.toStdString());
            formats << t.formatOf(field);
        }
        for (const QVariantList &row : d.rows) {
            Data obj(Data::type::object);
            for (int c = 0; c < d.fields.size(); ++c) {
                const QVariant v = row.value(c);
                const QString text = formatValue(v, formats[c]);
                obj.set(keys[c], text.isEmpty() ? Data(false) : Data(text.toStdString()));
                if (kes::isNumberValue(v)) {
                    numeric[c] = true;
                    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                        integer[c] = false;
                }
            }
            rows.push_back(std::move(obj));
        }

        for (int i = 0; i < d.rows.size(); ++i)
            all << i;
        global.set("today", Data(formatDate(o.today, QStringLiteral("dd.mm.yyyy")).toStdString()));
        global.set("title", Data(t.title.toStdString()));
        global.set("rows", Data(std::to_string(d.rows.size())));
        global.set("edition", o.edition.trimmed().isEmpty() ? Data(false) : Data(o.edition.trimmed().toStdString()));
        global.set("total", sumsOf(t, d, numeric, integer, all));
        fingerprint = dataFingerprint(d);
    }

    // The cells of a band placed and styled, looked up by the band.
    const QList<CellPlan> &cellsOf(const ReportTemplate &t, const Band &b)
    {
        auto it = bands.constFind(&b);
        if (it != bands.cend())
            return *it;
        QList<CellPlan> out;
        const Style base = t.font.merged(b.style);
        const auto columns = b.table.isEmpty() ? QList<QPair<double, double>>{} : t.columnsOf(b.table, page);
        QList<double> rowTop;
        double acc = 0;
        for (double h : b.rows) {
            rowTop << acc;
            acc += h;
        }
        for (const Cell &c : b.cells) {
            double x, w, y, h;
            if (c.col) {
                x = columns[*c.col].first;
                w = 0;
                for (int i = *c.col; i < *c.col + c.span; ++i)
                    w += columns[i].second;
            } else {
                x = c.x.value_or(0);
                w = c.w.value_or(width - x);
            }
            if (c.row) {
                y = rowTop[*c.row];
                h = 0;
                for (int i = *c.row; i < *c.row + c.rowSpan; ++i)
                    h += b.rows[i];
            } else {
                y = c.y.value_or(0);
                h = c.h.value_or(b.height - y);
            }
            out << CellPlan{QRectF(x, y, w, h), ResolvedStyle::resolve(base.merged(c.style)), qAbs(y + h - b.height) < 0.01};
        }
        return *bands.insert(&b, out);
    }

    PageSetup page;
    double width = 0;
    std::vector<Data> rows;
    QVector<bool> numeric;
    QVector<bool> integer;
    QList<int> all;
    Data global{Data::type::object};
    QString fingerprint;
    QHash<const Band *, QList<CellPlan>> bands;
};

class Layout
{
public:
    // With `totalPages` 0 the pass only finds the page count: bands are measured, not filled.
    Layout(const ReportTemplate &t, const ReportData &d, const ReportOptions &o, Shared &shared, int totalPages)
        : m_t(t), m_d(d), m_s(shared), m_page(shared.page), m_totalPages(totalPages), m_measureOnly(totalPages == 0),
          m_rows(shared.rows)
    {
        m_sheetHeight = m_page.sizeMm().height();
        m_width = shared.width;
        m_empty = Data(Data::type::object);
        m_stamp = stampText(o.today, o.edition);
        m_fingerprint = shared.fingerprint;
        m_stampVersion = stampVersionText(m_fingerprint);
        m_stampStyle.family = m_t.font.family.value_or(m_stampStyle.family);
        m_stampStyle.size = 6.5;
        m_stampStyle.color = QColor(0x50, 0x50, 0x50);
        m_stampStyle.valign = Qt::AlignBottom;
        m_stampStyle.wrap = false;
        m_stampStyle.padding = 0.3;
    }

    PreparedReport run()
    {
        m_out.title = m_t.title;
        m_out.fingerprint = m_fingerprint;
        startPage();
        const QList<int> &all = m_s.all;
        if (m_t.reportTitle.present) {
            Data band(Data::type::object);
            band.set("sum", sums(all));
            band.set("count", Data(std::to_string(all.size())));
            place(m_t.reportTitle, band, firstRow());
        }
        if (m_t.pageHeader.present && m_t.pageHeader.firstPage)
            placeFixed(m_t.pageHeader, m_empty, firstRow());
        for (const Section &s : m_t.sections)
            layoutSection(s, all);
        if (m_t.summary.present) {
            Data band(Data::type::object);
            band.set("sum", sums(all));
            band.set("count", Data(std::to_string(all.size())));
            place(m_t.summary, band, firstRow());
        }
        finishPage();
        return m_out;
    }

private:
    const Data &firstRow() const { return m_rows.empty() ? m_empty : m_rows.front(); }

    Data sums(const QList<int> &rows) const { return sumsOf(m_t, m_d, m_s.numeric, m_s.integer, rows); }

    void setPageData()
    {
        m_pageData = Data(Data::type::object);
        m_pageData.set("page", Data(std::to_string(m_pageNo)));
        // The first pass does not know the count yet; the page number stands in for it.
        m_pageData.set("pages", Data(std::to_string(m_totalPages > 0 ? m_totalPages : m_pageNo)));
    }

    bool printable(const Band &b, Context &ctx) const
    {
        if (!b.compiledPrintIf)
            return true;
        const QString v = b.compiledPrintIf->render(ctx).trimmed();
        return !(v.isEmpty() || v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    }

    // Renders a band's cells with the context stack global, page, band, row. When measuring,
    // only the cells that can make the band grow are rendered and no items are made.
    std::optional<RenderedBand> render(const Band &b, const Data &band, const Data &row, bool measure = false)
    {
        Context ctx(&m_s.global);
        ctx.push(&m_pageData);
        ctx.push(&band);
        ctx.push(&row);
        if (!printable(b, ctx))
            return std::nullopt;
        RenderedBand out;
        out.height = b.height;
        if (measure && !b.grow)
            return out;
        const QList<CellPlan> &plans = m_s.cellsOf(m_t, b);
        if (!measure)
            out.items.reserve(plans.size());
        double growth = 0;
        for (int i = 0; i < plans.size(); ++i) {
            const CellPlan &plan = plans[i];
            if (measure && !plan.bottom)
                continue;
            PreparedItem item;
            item.rect = plan.rect;
            item.style = plan.style;
            item.text = b.cells[i].compiled->render(ctx);
            const double needed = fitText(item.style, item.text, plan.rect.width());
            if (b.grow && plan.bottom && !item.text.isEmpty())
                growth = qMax(growth, needed - plan.rect.height());
            if (!measure)
                out.items << std::move(item);
        }
        if (growth > 0) {
            out.height += growth;
            for (int i = 0; i < out.items.size(); ++i)
                if (plans[i].bottom)
                    out.items[i].rect.setHeight(out.items[i].rect.height() + growth);
        }
        return out;
    }

    double heightOf(const Band &b, const Data &band, const Data &row)
    {
        if (!b.present)
            return 0;
        const auto r = render(b, band, row, true);
        return r ? r->height : 0;
    }

    void put(RenderedBand &rb, double y)
    {
        for (PreparedItem &item : rb.items) {
            item.rect.translate(m_page.margins.left(), y);
            m_current.items << std::move(item);
        }
    }

    // Places a band where the page continues; starts a new page first when it does not fit
    // together with `keep` mm of what must follow it.
    // False when the band is absent or its printIf skips it.
    bool place(const Band &b, const Data &band, const Data &row, double keep = 0)
    {
        if (!b.present)
            return false;
        auto rb = render(b, band, row, m_measureOnly);
        if (!rb)
            return false;
        if (m_contentPlaced && m_y + rb->height + keep > m_bottom + 1e-6) {
            newPage();
            rb = render(b, band, row, m_measureOnly);
            if (!rb)
                return false;
        }
        put(*rb, m_y);
        m_y += rb->height;
        m_contentPlaced = true;
        return true;
    }

    // Places a band without a page-break check (page header, repeated column header).
    void placeFixed(const Band &b, const Data &band, const Data &row)
    {
        if (!b.present)
            return;
        if (auto rb = render(b, band, row, m_measureOnly)) {
            put(*rb, m_y);
            m_y += rb->height;
        }
    }

    void startPage()
    {
        ++m_pageNo;
        m_current = PreparedPage{m_page, {}};
        m_pageRows.clear();
        setPageData();
        m_y = m_page.margins.top();
        m_bottom = m_sheetHeight - m_page.margins.bottom() - kStampHeight - (m_t.pageFooter.present ? m_t.pageFooter.height : 0);
        m_contentPlaced = false;
    }

    void finishPage()
    {
        if (m_measureOnly) {
            m_out.pages << m_current;
            return;
        }
        if (m_t.pageFooter.present) {
            Data band(Data::type::object);
            band.set("pagesum", sums(m_pageRows));
            if (auto rb = render(m_t.pageFooter, band, firstRow()))
                put(*rb, m_sheetHeight - m_page.margins.bottom() - kStampHeight - m_t.pageFooter.height);
        }
        // The document stamp, below the template's footer on every page: the version and
        // fingerprint on the right at their natural width, the date and edition in the rest
        // of the line, in a smaller size where a narrow page would not hold them.
        const double top = m_sheetHeight - m_page.margins.bottom() - kStampHeight;
        PreparedItem version;
        version.style = m_stampStyle;
        version.style.align = Qt::AlignRight;
        const double versionWidth = qMin(m_width / 2, textWidth(m_stampVersion, version.style) + 2 * version.style.padding + 0.5);
        version.rect = QRectF(m_page.margins.left() + m_width - versionWidth, top, versionWidth, kStampHeight);
        version.text = m_stampVersion;
        version.stamp = true;
        version.stampVersion = true;
        PreparedItem stamp;
        stamp.rect = QRectF(m_page.margins.left(), top, m_width - versionWidth - 2, kStampHeight);
        stamp.text = m_stamp;
        stamp.style = m_stampStyle;
        const double room = stamp.rect.width() - 2 * stamp.style.padding;
        while (stamp.style.size > 4.0 && textWidth(stamp.text, stamp.style) > room)
            stamp.style.size -= 0.25;
        stamp.stamp = true;
        m_current.items << stamp << version;
        m_out.pages << m_current;
    }

    void newPage()
    {
        finishPage();
        startPage();
        if (m_t.pageHeader.present)
            placeFixed(m_t.pageHeader, m_empty, firstRow());
        if (m_section && m_section->header.present && m_section->header.repeat)
            placeFixed(m_section->header, m_empty, m_rows[m_sectionFirstRow]);
    }

    void layoutSection(const Section &s, const QList<int> &all)
    {
        if (s.dataset != m_d.name)
            throw ReportError(QStringLiteral("The template reads the dataset \"%1\", the report provides \"%2\"")
                                  .arg(s.dataset, m_d.name));
        for (const Group &g : s.groups)
            if (m_d.fieldIndex(g.by) < 0)
                throw ReportError(QStringLiteral("The template groups by \"%1\", which the report's query does not return").arg(g.by));
        if (all.isEmpty())
            return;
        if (s.newPage && m_contentPlaced)
            newPage();
        else if (m_contentPlaced)
            m_y += s.gapBefore;
        m_line = 0;
        m_sectionFirstRow = all.first();
        const Data &first = m_rows[all.first()];
        // The title, the column header and the first row stay on one page.
        double rest = heightOf(s.data, lineData(1), first);
        for (const Group &g : s.groups)
            rest += heightOf(g.header, m_empty, first);
        place(s.title, m_empty, first, heightOf(s.header, m_empty, first) + rest);
        place(s.header, m_empty, first, rest);
        m_section = &s;
        // The last row keeps the bands that close the table with it (group footers, the
        // section's footer and, after the last table, the report summary): they never
        // start a page on their own.
        m_lastRow = all.last();
        m_lastRowKeep = heightOf(s.footer, totalsBand(all), first);
        {
            const Data band = totalsBand(all);
            for (const Group &g : s.groups)
                m_lastRowKeep += heightOf(g.footer, band, m_rows[all.last()]);
            if (&s == &m_t.sections.back() && m_t.summary.present)
                m_lastRowKeep += heightOf(m_t.summary, band, firstRow());
        }
        layoutGroups(s, 0, all);
        m_lastRow = -1;
        if (s.footer.present) {
            Data band(Data::type::object);
            band.set("sum", sums(all));
            band.set("count", Data(std::to_string(all.size())));
            place(s.footer, band, first);
        }
        m_section = nullptr;
    }

    // The data of a band that sums `rows`: sum.<field> and count.
    Data totalsBand(const QList<int> &rows) const
    {
        Data band(Data::type::object);
        band.set("sum", sums(rows));
        band.set("count", Data(std::to_string(rows.size())));
        return band;
    }

    Data lineData(int line) const
    {
        Data d(Data::type::object);
        d.set("line", Data(std::to_string(line)));
        return d;
    }

    void layoutGroups(const Section &s, int level, const QList<int> &rows)
    {
        if (level == s.groups.size()) {
            for (int r : rows) {
                if (place(s.data, lineData(m_line + 1), m_rows[r], r == m_lastRow ? m_lastRowKeep : 0)) {
                    ++m_line;
                    m_pageRows << r;
                }
            }
            return;
        }
        const Group &g = s.groups[level];
        const int col = m_d.fieldIndex(g.by);
        for (int i = 0; i < rows.size();) {
            QList<int> run{rows[i]};
            int j = i + 1;
            while (j < rows.size() && kes::valuesEqual(m_d.rows[rows[j]].value(col), m_d.rows[rows[i]].value(col)))
                run << rows[j++];
            Data band(Data::type::object);
            band.set("sum", sums(run));
            band.set("count", Data(std::to_string(run.size())));
            const Data &first = m_rows[run.first()];
            // A group header never stays alone at the bottom of a page.
            double keep = heightOf(s.data, lineData(m_line + 1), first);
            for (int n = level + 1; n < s.groups.size(); ++n)
                keep += heightOf(s.groups[n].header, band, first);
            place(g.header, band, first, keep);
            layoutGroups(s, level + 1, run);
            place(g.footer, band, first);
            i = j;
        }
    }

    const ReportTemplate &m_t;
    const ReportData &m_d;
    Shared &m_s;
    const PageSetup &m_page;
    int m_totalPages;
    bool m_measureOnly;
    double m_sheetHeight = 0;
    double m_width = 0;

    const std::vector<Data> &m_rows;
    Data m_empty;
    Data m_pageData;
    QString m_stamp;
    QString m_stampVersion;
    QString m_fingerprint;
    ResolvedStyle m_stampStyle;

    PreparedReport m_out;
    PreparedPage m_current;
    QList<int> m_pageRows;
    int m_pageNo = 0;
    double m_y = 0;
    double m_bottom = 0;
    bool m_contentPlaced = false;
    const Section *m_section = nullptr;
    int m_sectionFirstRow = 0;
    int m_line = 0;
    int m_lastRow = -1;         // the last row of the section being laid out
    double m_lastRowKeep = 0;   // mm of closing bands that stay with it
};

} // namespace

QString stampText(const QDate &today, const QString &edition)
{
    QString text = QStringLiteral("Data wydruku: ") + formatDate(today, QStringLiteral("dd.mm.yyyy"));
    if (!edition.trimmed().isEmpty())
        text += QStringLiteral(" · Współczynniki i tabele: ") + edition.trimmed();
    return text;
}

QString stampVersionText(const QString &fingerprint)
{
    return QStringLiteral("Kestrolan ") + QStringLiteral(KESTROLAN_VERSION) + QStringLiteral(" · dane ") + fingerprint;
}

QStringList PreparedReport::texts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const PreparedItem &item : pages[page].items)
        if (!item.stamp && !item.text.isEmpty())
            out << item.text;
    return out;
}

QString PreparedReport::stamp(int page) const
{
    if (page < 0 || page >= pages.size())
        return QString();
    for (const PreparedItem &item : pages[page].items)
        if (item.stamp && !item.stampVersion)
            return item.text;
    return QString();
}

QString PreparedReport::stampVersion(int page) const
{
    if (page < 0 || page >= pages.size())
        return QString();
    for (const PreparedItem &item : pages[page].items)
        if (item.stampVersion)
            return item.text;
    return QString();
}

PreparedReport prepareReport(const ReportTemplate &tmpl, const ReportData &data, const ReportOptions &options)
{
    QHash<FitKey, Fit> fits;
    fitCache = &fits;
    struct Forget
    {
        ~Forget() { fitCache = nullptr; }
    } forget;
    Shared shared(tmpl, data, options);
    const int pages = int(Layout(tmpl, data, options, shared, 0).run().pages.size());
    return Layout(tmpl, data, options, shared, pages).run();
}

} // namespace kes::reports
