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
    // All texts of a page in painting order (for tests and searching).
    QStringList texts(int page) const;
};

} // namespace kes::reports
