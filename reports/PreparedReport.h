#pragma once
// A report laid out into pages: what the preview shows, the printer prints and the PDF
// export writes. Positions are millimetres from the sheet's top left corner.
#include "reports/ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace kes::reports {

struct PreparedItem
{
    QRectF rect; // mm
    QString text;
    ResolvedStyle style;
    bool stamp = false; // the engine's document stamp, not a band of the template
};

struct PreparedPage
{
    PageSetup setup;
    QList<PreparedItem> items;
};

struct PreparedReport
{
    QString title;
    QList<PreparedPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    // Appends the pages of another report (the combined document of the print dialog).
    void append(const PreparedReport &other) { pages += other.pages; }
    // All texts of the template's bands on a page, in painting order (for tests and
    // searching); the document stamp is left out.
    QStringList texts(int page) const;
    // The document stamp of a page ("" when there is none).
    QString stamp(int page) const;
};

} // namespace kes::reports
