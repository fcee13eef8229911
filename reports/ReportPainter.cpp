/*
 * Turns prepared pages into painted output. paintPage is the one drawing path: it scales the
 * painter so one unit is 1/100 mm, then draws each item's fill, text and borders from item
 * rectangles given in millimetres. exportPdf drives it over a QPdfWriter that writes into a
 * QSaveFile, and printPages drives it over a caller's QPrinter. Both set each page's layout before
 * newPage, so consecutive pages may differ in size or orientation.
 */
#include "reports/ReportPainter.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace kes::reports {

QFont reportFont(const ResolvedStyle &st)
{
    QFont f(st.family);
    // Points to 1/100 mm: 1 pt = 25.4 / 72 mm.
    f.setPixelSize(qMax(1, qRound(st.size * 25.4 / 72.0 * kUnitsPerMm)));
    f.setBold(st.bold);
    f.setItalic(st.italic);
    f.setUnderline(st.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No shaping: ligatures such as "fi" would make words unsearchable in the PDF text.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferNoShaping));
    return f;
}

int textFlags(const ResolvedStyle &st)
{
    int flags = int(st.align) | int(st.valign);
    if (st.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void paintPage(QPainter &p, const PreparedPage &page, double dotsPerMm)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // At 600 dpi, dotsPerMm is 23.62, so s = 0.2362 device pixels per unit.
    const double s = dotsPerMm / kUnitsPerMm;
    p.scale(s, s);
    for (const PreparedItem &item : page.items) {
        const QRectF r(item.rect.x() * kUnitsPerMm, item.rect.y() * kUnitsPerMm, item.rect.width() * kUnitsPerMm,
                       item.rect.height() * kUnitsPerMm);
        const ResolvedStyle &st = item.style;
        // Fill comes first so that the text and the borders are drawn over it.
        if (st.fill.isValid())
            p.fillRect(r, st.fill);
        if (!item.text.isEmpty()) {
            // Padding is in millimetres and is taken off all four sides of the cell before the
            // text is placed.
            const double pad = st.padding * kUnitsPerMm;
            p.setPen(st.color);
            p.setFont(reportFont(st));
            p.drawText(r.adjusted(pad, pad, -pad, -pad), textFlags(st), item.text);
        }
        // Each side is drawn only when its bit is set in the border mask. Square caps let the
        // lines meet at the corners.
        if (st.border != NoSide && st.borderWidth > 0) {
            QPen pen(Qt::black);
            pen.setWidthF(st.borderWidth * kUnitsPerMm);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            if (st.border & Left)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (st.border & Top)
                p.drawLine(r.topLeft(), r.topRight());
            if (st.border & Right)
                p.drawLine(r.topRight(), r.bottomRight());
            if (st.border & Bottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    // Undoes the scale and render hints, so the caller's painter is unchanged for its next page or
    // overlay.
    p.restore();
}

void exportPdf(const QList<PreparedPage> &pages, const QString &path, const QString &title)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit. An exception thrown
    // before commit leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(path, file.errorString()));
    {
        // The writer lives in an inner scope, so it is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setCreator(QStringLiteral("Kestrolan"));
        writer.setTitle(title.isEmpty() ? QFileInfo(path).completeBaseName() : title);
        writer.setResolution(600);
        // The first page's layout must be set before painter.begin, which opens that page. Later
        // pages set their layout just before newPage.
        if (!pages.isEmpty())
            writer.setPageLayout(pages.first().setup.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Nie można zapisać pliku \"%1\".").arg(path));
        const double dpmm = writer.resolution() / 25.4;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pages[i].setup.pageLayout());
                writer.newPage();
            }
            paintPage(painter, pages[i], dpmm);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(path, file.errorString()));
}

bool printPages(const QList<PreparedPage> &pages, QPrinter &printer, int fromPage, int toPage)
{
    if (pages.isEmpty())
        return true;
    // Clamps the range to the pages. With 5 pages, fromPage 0 gives first 1; toPage 0 or 9 gives
    // last 5; fromPage 3 with toPage 2 gives last 3.
    const int first = qBound(1, fromPage, int(pages.size()));
    const int last = toPage <= 0 ? int(pages.size()) : qBound(first, toPage, int(pages.size()));
    printer.setFullPage(true);
    printer.setPageLayout(pages[first - 1].setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = first - 1; i < last; ++i) {
        if (i > first - 1) {
            printer.setPageLayout(pages[i].setup.pageLayout());
            printer.newPage();
        }
        // The printer's own origin is the sheet's corner in full-page mode.
        paintPage(painter, pages[i], printer.resolution() / 25.4);
    }
    // False when the painter could not finish the job.
    return painter.end();
}

} // namespace kes::reports
