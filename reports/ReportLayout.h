#pragma once
// Lays a template over the report's rows into pages, in two passes: the first finds the
// page count, the second lays out again with "pages" known, so that page footers can
// print "Strona 1 z 3" and every text is final.
//
// Variables a cell text can use besides the fields of its row:
//   today            date of preparation, dd.mm.yyyy
//   title            the template's title
//   page, pages      page number and page count
//   rows             number of rows of the dataset
//   line             running number of the data row within its section (data bands)
//   count            rows of the group or section (group and section bands, summary)
//   sum.<field>      sum of a numeric field over the group, the section (section footer)
//                    or the whole dataset (report title, summary)
//   total.<field>    sum over the whole dataset (anywhere)
//   pagesum.<field>  sum over the data rows of the page (page footer)
//   edition          the edition of the reference tables the figures come from
// Fields are printed with the template's format for that field; sums likewise. A sum over
// rows that all lack the field is empty.
// Empty values count as false in mustache sections ({{#field}}...{{/field}}).
//
// Every page of every report ends with the document stamp, a line below the template's
// page footer that the engine adds itself: the print date and the edition of the
// reference tables, so a printout says which tables its figures came from whatever its
// template holds.
#include "reports/PreparedReport.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <optional>

namespace kes::reports {

struct ReportOptions
{
    QDate today = QDate::currentDate();   // date of preparation
    std::optional<PageSetup> page;        // page setup chosen by the user over the template's
    // Edition of the reference tables (t_options.programme_edition); a null text means
    // "read it from the database" for the runners, and no edition in the stamp here.
    QString edition;
};

// Height of the document stamp at the bottom of every page, mm.
constexpr double kStampHeight = 4.0;
// Text of the document stamp: the print date and, when known, the edition.
QString stampText(const QDate &today, const QString &edition);

// Throws ReportError when a section reads another dataset or groups by an unknown field.
PreparedReport prepareReport(const ReportTemplate &tmpl, const ReportData &data, const ReportOptions &options = {});

} // namespace kes::reports
