/*
 * Runs named reports and exports their PDFs. A report's files are found case-insensitively in the
 * reports folder, and its query text is assembled with `.include` parts expanded. The query is
 * refused when it holds a forbidden word. Otherwise it runs with the year and client ids, its rows
 * are optionally filtered, and it is laid out with its template and the edition from the database.
 * The result goes to the host's preview as a ReportDocument, which lays itself out again whenever
 * the page setup changes. Export names are shortened to fit the file system, and export paths are
 * confined to the export folder.
 */
#include "reports/ReportRunner.h"

#include "DataModule.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "reports/ReportPainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kes::reports {

// ---------------------------------------------------------------- document

ReportDocument::ReportDocument(QString name, ReportTemplate tmpl, ReportData data, ReportOptions options)
    : m_name(std::move(name)), m_tmpl(std::move(tmpl)), m_data(std::move(data)), m_options(std::move(options))
{
}

// Replaces the previous pages completely. runReport calls this before the preview, and
// setPageSetup calls it after each change.
void ReportDocument::prepare() { m_prepared = prepareReport(m_tmpl, m_data, m_options); }

void ReportDocument::setPageSetup(const PageSetup &page)
{
    // Stored in the options, so pageSetup() now returns it in place of the template's setup.
    m_options.page = page;
    prepare();
}

// ---------------------------------------------------------------- files

QString Replace_String(const QString &text)
{
    // Replaces characters one by one in a copy: "A/B: C" becomes "A_B_ C".
    static const QString forbidden = QStringLiteral("<>/?*\";:|\\");
    QString out = text;
    for (QChar &c : out)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    return out;
}

QString reportFile(const QString &name, const QString &extension)
{
    // Report names come from the program's own table of reports; anything else is refused
    // so that a name can never reach outside the reports folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    // Rejects dots, separators and the empty name, so neither "../x" nor "a.b" gets through.
    if (!plain.match(name).hasMatch())
        throw ReportError(QStringLiteral("\"%1\" is not a report name").arg(name));
    const QString wanted = name + QLatin1Char('.') + extension;
    const QDir dir(kes::ProgramFolder::reportsDir());
    // Scans the folder so that "raport1" finds "RAPORT1.SQL" on a case-sensitive file system. The
    // first match in listing order wins.
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    throw MissingReportFile(wanted, QDir::toNativeSeparators(dir.path()));
}

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
    // Report files are read as UTF-8.
    return QString::fromUtf8(f.readAll());
}
} // namespace

QString readReportSql(const QString &name)
{
    // A line ".include N" stands for the text of N.sqlpart from the same folder: documents
    // that differ only in what they pick (the four nutrient registers) share one query.
    // Parts include nothing themselves.
    static const QRegularExpression include(QStringLiteral("^[ \\t]*\\.include[ \\t]+(\\S+)[ \\t]*$"),
                                            QRegularExpression::MultilineOption);
    QString sql = readText(reportFile(name, QStringLiteral("sql")));
    // Each search restarts where the spliced part begins. Because a part holds no include line
    // (checked at 290), the next match lies after it. A part is also looked up through reportFile,
    // so its name must be plain too.
    for (QRegularExpressionMatch m = include.match(sql); m.hasMatch(); m = include.match(sql, m.capturedStart())) {
        const QString part = readText(reportFile(m.captured(1), QStringLiteral("sqlpart")));
        if (include.match(part).hasMatch())
            throw ReportError(QStringLiteral("%1.sqlpart: a part includes no other part").arg(m.captured(1)));
        sql.replace(m.capturedStart(), m.capturedLength(), part);
    }
    return sql;
}

ReportTemplate loadReportTemplate(const QString &name)
{
    // Kept outside the try, so a MissingReportFile from the lookup keeps its own type and message.
    // Only load errors get the prefix.
    const QString path = reportFile(name, kTemplateExtension);
    try {
        return loadTemplate(path);
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("Nieprawidłowy szablon raportu: ") + e.message());
    }
}

bool hasForbiddenWord(const QString &sql)
{
    // Matches substrings, so a column named last_update also makes the query refused.
    const QString upper = sql.toUpper();
    for (const char *word : {"UPDATE", "DELETE", "INSERT", "EXECU"})
        if (upper.contains(QLatin1String(word)))
            return true;
    return false;
}

QString programmeEdition(kes::Database &db)
{
    try {
        // Any kes::Error yields a null text, which the stamp treats as no edition.
        return db.scalar(QStringLiteral("select programme_edition from t_options")).toString();
    } catch (const kes::Error &) {
        return QString(); // no such column or table: a database from before the setting
    }
}

ReportOptions withEdition(kes::TDM &dm, const ReportOptions &options)
{
    ReportOptions out = options;
    // Only a null text triggers the lookup. A caller passing a non-null empty text keeps the stamp
    // free of any edition.
    if (out.edition.isNull())
        out.edition = programmeEdition(dm.db());
    return out;
}

QString errorText(const std::exception &e)
{
    // A kes::Error supplies its own message. Other exceptions fall back to what(), decoded as
    // UTF-8.
    if (const auto *err = dynamic_cast<const kes::Error *>(&e))
        return err->message();
    return QString::fromUtf8(e.what());
}

// ---------------------------------------------------------------- open_report

namespace {

bool runReport(kes::TDM &dm, ReportHost &host, const QString &name_report, const QString &id_year, const QString &id_info,
               const RowFilter *filter, const ReportOptions &options)
{
    kes::Messages &messages = dm.messages();
    kes::Query &query = dm.FDQueryReport;
    try {
        // The shared report query is closed before its text is replaced.
        query.close();
        const QString sql = readReportSql(name_report);
        // Checked before anything runs. The user gets an information message rather than the error
        // box.
        if (hasForbiddenWord(sql)) {
            messages.information(QStringLiteral("Błąd żądania"));
            return false;
        }
        query.setSql(sql);
        // Both ids go to the statement as bound text values.
        query.setParam(QStringLiteral("D"), id_year);
        query.setParam(QStringLiteral("I"), id_info);
        query.open();
        ReportData data = ReportData::fromQuery(query);
        // The filter is applied after the fetch, so the emptiness test below counts only the rows
        // that are kept.
        if (filter)
            data = data.filtered(filter->field, filter->value);
        if (data.isEmpty()) {
            messages.information(QStringLiteral("Raport jest pusty"));
            return false;
        }
        // The template is loaded only once rows exist. An empty report therefore never reports a
        // missing or broken template.
        ReportDocument doc(name_report, loadReportTemplate(name_report), data, withEdition(dm, options));
        doc.prepare();
        // An empty pdfPath means saving from the preview asks for a file name.
        host.preview(doc, QString());
        return true;
    } catch (const std::exception &e) {
        messages.error(errorText(e));
        return false;
    }
}

} // namespace

bool open_report(kes::TDM &dm, ReportHost &host, const QString &name_report, const QString &id_year,
                 const QString &id_info, const ReportOptions &options)
{
    return runReport(dm, host, name_report, id_year, id_info, nullptr, options);
}

bool open_report(kes::TDM &dm, ReportHost &host, const QString &name_report, const QString &id_year, const QString &id_info,
                 const RowFilter &filter, const ReportOptions &options)
{
    return runReport(dm, host, name_report, id_year, id_info, &filter, options);
}

ReportIds reportIdsOf(const kes::Dataset &ds, const QString &infoField, const QString &yearField)
{
    ReportIds ids;
    // recNo() < 0 means no current row. The defaults "0" and "0" are then returned.
    if (!ds.isOpen() || ds.isEmpty() || ds.recNo() < 0)
        return ids;
    auto text = [&](const QString &field) {
        const QVariant v = ds.value(field);
        // A null field gives "0". toLongLong also turns a non-numeric value into "0".
        return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
    };
    ids.idYear = text(yearField);
    ids.idInfo = text(infoField);
    return ids;
}

// ---------------------------------------------------------------- export files

QString exportFileName(const QString &codeFirm, const QString &nameFirm, const QString &year, const QString &title)
{
    // A file name holds at most 255 bytes (255 UTF-16 units on Windows), and the PDF is
    // first written beside its file under a temporary name "<name>.XXXXXX". The farm's
    // name, which may be a company's full name, is shortened to fit, so that the farm
    // number, the year and the document's title stay whole and the file can be written.
    constexpr qsizetype kMaxBytes = 255 - 7;
    // kMaxBytes is 248, leaving 7 bytes for the temporary suffix ".XXXXXX".
    const QString head = Replace_String(codeFirm) + QLatin1Char(' ');
    const QString tail = QStringLiteral(" (") + Replace_String(year) + QStringLiteral(") ") + title;
    QString name = Replace_String(nameFirm);
    // With head "123 " (4 bytes) and tail " (2024) Raport" (14 bytes), room is 248 - 4 - 14 = 230
    // bytes for the farm's name.
    const qsizetype room = kMaxBytes - head.toUtf8().size() - tail.toUtf8().size();
    // When the head and tail alone leave no room, the name is kept whole.
    if (name.toUtf8().size() > room && room > 0) {
        while (!name.isEmpty() && name.toUtf8().size() > room) {
            // One UTF-16 unit is chopped per step; a Polish "ł" is 2 bytes in UTF-8. A high
            // surrogate left at the end is chopped too, so no half pair remains.
            name.chop(1);
            if (!name.isEmpty() && name.back().isHighSurrogate())
                name.chop(1);
        }
        // Trailing spaces left by the cut are dropped, so no double space comes before " (".
        while (!name.isEmpty() && name.back().isSpace())
            name.chop(1);
    }
    return head + name + tail;
}

QString exportPath(const QString &fileName)
{
    QString name = fileName;
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    // The folder is made absolute so that the comparison below compares like with like.
    const QDir dir(QDir(kes::ProgramFolder::exportDir()).absolutePath());
    const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
    // Refuses separators, "." and "..", and any cleaned path whose parent is not exactly the
    // export folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..")
        || QFileInfo(path).absolutePath() != dir.absolutePath())
        throw ReportError(QStringLiteral("\"%1\" is not a file name in the export folder").arg(fileName));
    return path;
}

void writePdf(const QList<PreparedPage> &pages, const QString &path, const QString &title)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("Nie można utworzyć folderu \"%1\".").arg(QDir::toNativeSeparators(folder)));
    exportPdf(pages, path, title);
}

} // namespace kes::reports
