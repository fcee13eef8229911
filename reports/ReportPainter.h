#pragma once
// Painting prepared pages: on any paint device (preview, printer, PDF), and the PDF export.
//
// Text is measured and drawn in units of 1/100 mm with fonts sized in those units, so a
// page looks the same on screen, on paper and in the PDF (no hinting, no device rounding).
#include "reports/PreparedReport.h"

#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QPrinter;

namespace kes::reports {

constexpr double kUnitsPerMm = 100.0;

QFont reportFont(const ResolvedStyle &style);
int textFlags(const ResolvedStyle &style);

// Paints a page with its top left corner at the painter's origin, `dotsPerMm` device
// pixels per millimetre (zoom included).
void paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);

// Writes the pages to a PDF file (fonts embedded), replacing an existing file only when
// the whole document was written. Each page keeps its own size and orientation.
// Throws ReportError when the file cannot be written.
void exportPdf(const QList<PreparedPage> &pages, const QString &path, const QString &title = {});

// Prints the pages on a printer set up by the caller; false when printing failed to start.
bool printPages(const QList<PreparedPage> &pages, QPrinter &printer, int fromPage = 1, int toPage = 0);

} // namespace kes::reports
