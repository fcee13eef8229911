#pragma once
// Running a named report: its files in the program's reports folder (N.sql, N.krt), the
// report query with the year and client ids, the preview, and the names of exported PDFs.
#include "reports/PreparedReport.h"
#include "reports/ReportData.h"
#include "reports/ReportLayout.h"
#include "reports/ReportTemplate.h"

#include <QString>
#include <QVariant>

namespace kes {
class TDM;
class Dataset;
class Database;
} // namespace kes

namespace kes::reports {

// Extension of the report templates beside the N.sql files.
inline const QString kTemplateExtension = QStringLiteral("krt");

// A report file that is not in the reports folder.
class MissingReportFile : public ReportError
{
public:
    MissingReportFile(const QString &fileName, const QString &folder)
        : ReportError(QStringLiteral("Brak pliku raportu \"%1\" w folderze \"%2\".").arg(fileName, folder)),
          m_fileName(fileName)
    {
    }
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

// A report's template and rows, prepared into pages. The preview prepares it again when
// the user chooses another page setup.
class ReportDocument
{
public:
    ReportDocument(QString name, ReportTemplate tmpl, ReportData data, ReportOptions options = {});
    QString name() const { return m_name; }
    QString title() const { return m_tmpl.title.isEmpty() ? m_name : m_tmpl.title; }
    const ReportData &data() const { return m_data; }
    const PreparedReport &prepared() const { return m_prepared; }
    // Prepares the pages from scratch (two passes).
    void prepare();
    PageSetup pageSetup() const { return m_options.page.value_or(m_tmpl.page); }
    void setPageSetup(const PageSetup &page);

private:
    QString m_name;
    ReportTemplate m_tmpl;
    ReportData m_data;
    ReportOptions m_options;
    PreparedReport m_prepared;
};

// What the runner needs from the user interface: the modal preview and the file manager.
// The program shows real windows; tests record the calls.
class ReportHost
{
public:
    virtual ~ReportHost() = default;
    // Shows the report in the modal preview. With `pdfPath` set, saving as PDF writes that
    // file without asking for a name.
    virtual void preview(ReportDocument &doc, const QString &pdfPath) = 0;
    // Opens a folder in the operating system's file manager.
    virtual void openFolder(const QString &dir) = 0;
};

// The text with each of < > / ? * " ; : | \ replaced by an underscore.
QString Replace_String(const QString &text);

// Path of the report file `name`.`extension` in the reports folder, matched without regard
// to case. Throws MissingReportFile when there is none; ReportError for a name that is not
// a plain report name.
QString reportFile(const QString &name, const QString &extension);
// The whole N.sql as text. Throws MissingReportFile or ReportError (unreadable).
QString readReportSql(const QString &name);
ReportTemplate loadReportTemplate(const QString &name);
// True when the statement text contains UPDATE, DELETE, INSERT or EXECU anywhere
// (on substrings, in any case).
bool hasForbiddenWord(const QString &sql);

// Runs the report `name_report` for the year and client ids (decimal texts) and shows it
// in the preview. "Błąd żądania" for a forbidden word, "Raport jest pusty" for no rows;
// other failures go to the error box. True when a report was shown.
bool open_report(kes::TDM &dm, ReportHost &host, const QString &name_report, const QString &id_year,
                 const QString &id_info, const ReportOptions &options = {});

// The rows of a report restricted to those whose `field` equals `value`: the print of one
// contract keeps the rows of its id.
struct RowFilter
{
    QString field;
    QVariant value;
};
// open_report for the filtered rows; "Raport jest pusty" when none is left.
bool open_report(kes::TDM &dm, ReportHost &host, const QString &name_report, const QString &id_year, const QString &id_info,
                 const RowFilter &filter, const ReportOptions &options = {});

// Client and year ids of a dataset's current row as decimal texts; "0" and "0" when the
// dataset has no row (the report then comes out empty).
struct ReportIds
{
    QString idYear = QStringLiteral("0");
    QString idInfo = QStringLiteral("0");
};
ReportIds reportIdsOf(const kes::Dataset &ds, const QString &infoField = QStringLiteral("id_info"),
                      const QString &yearField = QStringLiteral("id_year"));

// "<code_firm> <name_firm> (<year>) <title>": every part from the client's data passes
// through Replace_String.
QString exportFileName(const QString &codeFirm, const QString &nameFirm, const QString &year, const QString &title);
// Full path of a file directly in the export folder. Control characters become
// underscores; a name that would leave the folder throws ReportError.
QString exportPath(const QString &fileName);
// Writes pages to a PDF file, creating its folder when missing. Throws ReportError.
void writePdf(const QList<PreparedPage> &pages, const QString &path, const QString &title = {});

// Edition of the reference tables stated on every printout: t_options.programme_edition
// of the database, "" when the database has none (a database from before the setting).
QString programmeEdition(kes::Database &db);
// The options with the edition read from the database when the caller left it null.
ReportOptions withEdition(kes::TDM &dm, const ReportOptions &options);

// The text shown in the error box for a caught failure.
QString errorText(const std::exception &e);

} // namespace kes::reports
