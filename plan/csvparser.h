#pragma once
// TCSVParser: the one reader of the CSV files the program imports (the area-payment
// export of plots, the animal-register export, the register of recorded practices).
//
// Open() reads the whole file once and decodes it: a byte-order mark selects UTF-8 or
// UTF-16; without one the text is UTF-8 when its bytes are valid UTF-8 and Windows-1250
// (the Polish Windows code page the official exports also come in) otherwise. From then
// on every field is proper text, whatever the file's encoding was.
//
// Invariants:
//  - Line 0 of the file is the header: FCol holds its names, FColCount is their number - 1.
//  - FRow holds the data lines unsplit, in file order, as views into the decoded text the
//    parser keeps; lines with nothing on them, or with separators alone, are left out
//    (FRowLine keeps the 1-based file line of every row for messages). A row whose quoted
//    field holds line breaks spans those lines (and FRowLine gives its first).
//  - FIndex is the current row (from 0); Feof turns true once Next() moves past the last.
//  - Every failure is a CsvError whose message names the file and, where it applies,
//    the line; nothing is read from a file that failed to open.
#include "db/Errors.h"
#include "plan/ImportProgress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kes::plan {

class CsvError : public kes::Error
{
public:
    CsvError(const QString &message, int line = 0) : kes::Error(message), m_line(line) {}
    QString className() const override { return QStringLiteral("ECSVError"); }
    // 1-based line of the file the failure concerns; 0 when it concerns the whole file.
    int line() const { return m_line; }

private:
    int m_line;
};

// Splits one line at `delimiter`. A field that begins with a double quote runs to the
// matching closing quote ("" inside it stands for one quote, the delimiter inside does not
// cut); text after the closing quote up to the next delimiter belongs to the field. Spaces
// belong to the fields. A delimiter at the very end gives one more, empty field.
QStringList splitCsvLine(QStringView line, QChar delimiter);
// The same without a string per field: a field as written is a view into `line`; a quoted
// field (quotes taken off, "" made one quote) is written into `unquoted` and viewed there.
// `unquoted` is emptied and given room for the whole line before the first such field, so
// every view stays valid until the next call with the same `unquoted` (and while `line`'s
// text lives).
void splitCsvFields(QStringView line, QChar delimiter, QList<QStringView> &fields, QString &unquoted);

class TCSVParser
{
public:
    // Windows1250AndUtf8: a Windows-1250 file with lines in UTF-8 (one saved by another program).
    enum class Encoding { Unknown, Utf8Bom, Utf8, Utf16, Windows1250, Windows1250AndUtf8 };

    // Differences between the files: the animal register and the practices files are
    // separated by ";", the area-payment export has been seen with "," and with ";".
    struct Options
    {
        QChar delimiter = QLatin1Char(',');
        // Take "," or ";", whichever the header line uses (outside quotes) more often.
        bool delimiterFromHeader = false;
        // A file larger than this is refused before it is read.
        qint64 maxBytes = qint64(64) * 1024 * 1024;
    };

    TCSVParser();
    explicit TCSVParser(const Options &options);

    QString FDataFile;
    QChar FDelimiter;
    int FColCount = 0;
    int FRowCount = 0;
    int FIndex = -1;
    bool Feof = false;
    QStringList FCol;
    QList<QStringView> FRow;
    QList<int> FRowLine;

    // Reads and decodes FDataFile. Throws CsvError for a missing, unreadable, empty,
    // binary or oversized file and for bytes that no known encoding reads.
    void Open();
    // Decodes the given bytes as if they were the file FDataFile (tests and the fuzzer).
    void OpenBytes(const QByteArray &bytes);

    // Field ColNo (from 0) of the current data line. Throws CsvError
    // "out of index column, Max: Fields[n]" when ColNo is above FColCount, and a message
    // naming the line when the line itself has fewer fields.
    QString GetFields(int ColNo);
    // The field under the header name ColName (compared without regard to case).
    // Throws CsvError "Column <name> Not Found".
    QString GetFieldByName(const QString &ColName);
    void Next();

    // All fields of the current data line.
    const QStringList &fields();
    // 1-based line of the file holding the current data line.
    int lineNumber() const;
    Encoding encoding() const { return m_encoding; }
    // Polish name of the encoding, for messages ("UTF-8", "Windows-1250", ...).
    QString encodingName() const;

private:
    void requireRow() const;
    Options m_options;
    Encoding m_encoding = Encoding::Unknown;
    QString m_text; // the decoded file, which FRow views
    int m_splitIndex = -1;
    QStringList m_split;
};

// Text of a file quoted in a message, cut to what a message box can show: a field to its
// first characters, the header names to the first names, each cut alike ("a; b; …"). A file
// of one line of megabytes is then still refused with a message that can be read.
QString shownField(QStringView field);
QString shownColumns(const QStringList &header);

// The layout an imported file must have: its name in messages ("eksportu działek z
// wniosku o płatności"), the columns expected, and the least number of fields of a line.
struct CsvLayout
{
    QString name;
    QString expectedColumns;
    int columns = 0;

    // "Plik X nie ma układu <name>[: reason]." with the columns expected and found.
    QString refusal(const QString &fileName, const QStringList &header, const QString &reason = {}) const;
};

// One data line of a file, split into fields, with its 1-based line in the file.
struct CsvLine
{
    int line = 0;
    QStringList fields;
};

// The data lines of a file read in one step, as every import starts.
struct CsvLines
{
    QString fileName;      // without its folder, for messages
    QStringList header;    // names of the header line
    QChar delimiter;       // the separator the lines were split at
    QList<CsvLine> lines;  // the lines read, in file order
    int linesInFile = 0;   // data lines in the file
    int stoppedAtLine = 0; // 1-based line where the reading stopped, 0 when read to the end
    QString stopMessage;   // why it stopped

    // Stops the reading at `line`: "Wiersz <line> pliku <file>: <why>."
    void stop(int line, const QString &why);
};

// Takes one line read: its 1-based line in the file and its fields, as views valid only
// during the call (a field kept goes in a string). Returns false to stop the reading there
// (after file.stop()).
using CsvLineHandler = std::function<bool(int line, const QList<QStringView> &fields, CsvLines &file)>;

// Opens the file and splits its data lines. A header with fewer names than the layout's
// columns is refused (CsvError naming the columns expected and found, nothing read); so is
// a file that cannot be opened or decoded. A header-only file stops at line 1. A line with
// fewer fields than the layout's columns stops the reading there; the lines before it are
// kept. Progress goes by lines; a cancel throws ImportCancelled. With `take` each line is
// handed to it as it is read instead of being kept in `lines`.
CsvLines readCsvLines(const QString &path, const TCSVParser::Options &options, const CsvLayout &layout,
                      const ImportProgress &progress = {}, const CsvLineHandler &take = {});

} // namespace kes::plan
