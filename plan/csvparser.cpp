#include "plan/csvparser.h"

#include "PolishCount.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace kes::plan {

namespace {

QString fileName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// 1-based line of the byte at `pos`.
int lineOfByte(const QByteArray &bytes, qsizetype pos)
{
    return int(std::count(bytes.constBegin(), bytes.constBegin() + pos, '\n')) + 1;
}

bool decodes(QStringDecoder &decoder, QByteArrayView bytes, QString *out)
{
    *out = decoder.decode(bytes);
    return !decoder.hasError();
}

// A line whose every byte outside ASCII belongs to a Polish letter written in UTF-8 (two
// bytes led by C3, C4 or C5) or to UTF-8 punctuation such as „ ” – (three bytes led by E2 80).
// In Windows-1250 these leads are Ă, Ä, Ĺ and â, which Polish text does not hold before
// such bytes; Windows-1250 text with Polish letters almost never looks like this.
bool polishUtf8Line(QByteArrayView line)
{
    const auto continuation = [&](qsizetype i) { return i < line.size() && (uchar(line[i]) & 0xC0) == 0x80; };
    bool any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar b = uchar(line[i]);
        if (b < 0x80)
            continue;
        if (b >= 0xC3 && b <= 0xC5 && continuation(i + 1))
            i += 1;
        else if (b == 0xE2 && i + 1 < line.size() && uchar(line[i + 1]) == 0x80 && continuation(i + 2))
            i += 2;
        else
            return false;
        any = true;
    }
    return any;
}

// A file that is not UTF-8 as a whole is read as Windows-1250, except its lines written in
// UTF-8 with Polish letters: a UTF-8 export with one line saved again in Windows-1250 keeps
// the letters of its other lines. Returns whether any line was read as UTF-8.
bool decodeLineByLine(QByteArrayView bytes, QStringDecoder &cp1250, QString *out)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out->clear();
    out->reserve(bytes.size());
    bool anyUtf8 = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (polishUtf8Line(line)) {
            anyUtf8 = true;
            out->append(utf8.decode(line));
        } else {
            out->append(cp1250.decode(line));
        }
        start = end;
    }
    return anyUtf8;
}

// First line of a text that holds a character no CSV export contains: the replacement
// character of a failed decoding, half of a UTF-16 surrogate pair (which the UTF-16 decoder
// lets through), or a control character other than tab and line ends.
int firstBadLine(const QString &text)
{
    int line = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\n') {
            ++line;
        } else if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate() || u == 0xFFFD || (u < 0x20 && u != u'\t' && u != u'\r') || u == 0x7F) {
            return line;
        }
    }
    return 0;
}

// How a piece of text ends for the quoting of its fields, read as splitCsvFields reads a
// line: every quoted field closed and each closing quote followed by the delimiter or the
// end (Closed), a quoted field still open at the end (Open), or a closing quote followed by
// anything else (Malformed).
enum class Quoting { Closed, Open, Malformed };

Quoting quoting(QStringView text, QChar delimiter)
{
    const qsizetype n = text.size();
    bool malformed = false;
    qsizetype i = 0;
    while (true) {
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (true) {
                while (i < n && text[i] != QLatin1Char('"'))
                    ++i;
                if (i >= n)
                    return Quoting::Open;
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    i += 2;
                    continue;
                }
                ++i; // the closing quote
                break;
            }
            if (i < n && text[i] != delimiter)
                malformed = true;
        }
        while (i < n && text[i] != delimiter)
            ++i;
        if (i >= n)
            return malformed ? Quoting::Malformed : Quoting::Closed;
        ++i;
    }
}

// A quoted field may hold line breaks (a note written over several lines): a line that
// ends inside such a field runs on over the following lines up to the one where the field
// closes. Only a well-formed closing (the quote followed by the delimiter or the line's end)
// within a few lines joins them; otherwise the line stays alone, as a line-by-line reading
// gives it. An unclosed quote is thus not closed by the next line's own quoted field, nor
// by a stray quote at the end of a later line that holds a whole row of fields.
constexpr int MaxLinesOfOneRow = 20;

QChar headerDelimiter(QStringView header, QChar fallback)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : header) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    if (commas == 0 && semicolons == 0)
        return fallback;
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

void splitCsvFields(QStringView line, QChar delimiter, QList<QStringView> &fields, QString &unquoted)
{
    fields.clear();
    unquoted.truncate(0);
    const QChar *d = line.data();
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto toDelimiter = [&](qsizetype from) {
        while (from < n && d[from] != delimiter)
            ++from;
        return from;
    };
    while (true) {
        if (i < n && d[i] == QLatin1Char('"')) {
            // The unquoted text of a line is never longer than the line: with this room
            // no later append moves the views taken before.
            if (unquoted.capacity() < n)
                unquoted.reserve(n);
            const qsizetype from = unquoted.size();
            ++i;
            while (i < n) {
                qsizetype j = i;
                while (j < n && d[j] != QLatin1Char('"'))
                    ++j;
                unquoted.append(d + i, j - i);
                i = j;
                if (i >= n)
                    break;
                if (i + 1 < n && d[i + 1] == QLatin1Char('"')) {
                    unquoted.append(QLatin1Char('"'));
                    i += 2;
                    continue;
                }
                ++i; // closing quote
                break;
            }
            const qsizetype j = toDelimiter(i);
            unquoted.append(d + i, j - i);
            i = j;
            fields << QStringView(unquoted).sliced(from, unquoted.size() - from);
        } else {
            const qsizetype j = toDelimiter(i);
            fields << line.sliced(i, j - i);
            i = j;
        }
        if (i >= n)
            break;
        ++i; // the delimiter; a delimiter at the very end gives one more, empty field
        if (i == n) {
            fields << QStringView();
            break;
        }
    }
}

QStringList splitCsvLine(QStringView line, QChar delimiter)
{
    QList<QStringView> views;
    QString unquoted;
    splitCsvFields(line, delimiter, views, unquoted);
    QStringList fields;
    fields.reserve(views.size());
    for (QStringView v : std::as_const(views))
        fields << v.toString();
    return fields;
}

QString shownField(QStringView field)
{
    constexpr qsizetype MaxChars = 40;
    if (field.size() <= MaxChars)
        return field.toString();
    // Not between the two halves of a surrogate pair.
    const qsizetype cut = field.at(MaxChars - 1).isHighSurrogate() ? MaxChars - 1 : MaxChars;
    return field.first(cut).toString() + QStringLiteral("…");
}

QString shownColumns(const QStringList &header)
{
    constexpr qsizetype MaxNames = 30;
    QStringList names;
    for (qsizetype i = 0; i < std::min(header.size(), MaxNames); ++i)
        names << shownField(header.at(i));
    if (header.size() > MaxNames)
        names << QStringLiteral("…");
    return names.join(QStringLiteral("; "));
}

QString CsvLayout::refusal(const QString &fileName, const QStringList &header, const QString &reason) const
{
    return QStringLiteral("Plik %1 nie ma układu %2%3.\nOczekiwane kolumny: %4.\nZnalezione kolumny (%5): %6.")
        .arg(fileName, name, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason, expectedColumns,
             QString::number(header.size()), shownColumns(header));
}

void CsvLines::stop(int line, const QString &why)
{
    stoppedAtLine = line;
    stopMessage = QStringLiteral("Wiersz %1 pliku %2: %3.").arg(line).arg(fileName, why);
}

CsvLines readCsvLines(const QString &path, const TCSVParser::Options &options, const CsvLayout &layout,
                      const ImportProgress &progress, const CsvLineHandler &take)
{
    TCSVParser parser(options);
    parser.FDataFile = path;
    parser.Open();
    CsvLines r;
    r.fileName = fileName(path);
    r.header = parser.FCol;
    r.delimiter = parser.FDelimiter;
    if (parser.FColCount + 1 < layout.columns)
        throw CsvError(layout.refusal(r.fileName, r.header), 1);
    r.linesInFile = parser.FRowCount;
    if (parser.FRowCount == 0) {
        r.stoppedAtLine = 1;
        r.stopMessage = QStringLiteral("Plik %1 nie ma żadnego wiersza danych, tylko nagłówek.").arg(r.fileName);
        return r;
    }
    ProgressTicker ticker(progress, parser.FRowCount);
    if (!take)
        r.lines.reserve(parser.FRowCount);
    QList<QStringView> fields;
    QString unquoted;
    for (int i = 0; i < parser.FRowCount; ++i) {
        const int line = parser.FRowLine.at(i);
        splitCsvFields(parser.FRow.at(i), parser.FDelimiter, fields, unquoted);
        if (fields.size() < layout.columns) {
            r.stop(line, QStringLiteral("%1 zamiast co najmniej %2").arg(countFields(fields.size())).arg(layout.columns));
            break;
        }
        if (take) {
            if (!take(line, fields, r))
                break;
        } else {
            CsvLine kept{line, {}};
            kept.fields.reserve(fields.size());
            for (QStringView f : std::as_const(fields))
                kept.fields << f.toString();
            r.lines << std::move(kept);
        }
        ticker.tick(i + 1);
    }
    return r;
}

TCSVParser::TCSVParser() : TCSVParser(Options{}) {}

TCSVParser::TCSVParser(const Options &options) : FDelimiter(options.delimiter), m_options(options) {}

void TCSVParser::Open()
{
    QFile file(FDataFile);
    const QString name = fileName(FDataFile);
    if (!file.exists())
        throw CsvError(QStringLiteral("Nie znaleziono pliku %1.").arg(FDataFile));
    if (QFileInfo(file).isDir())
        throw CsvError(QStringLiteral("%1 jest folderem, nie plikiem CSV.").arg(FDataFile));
    if (file.size() > m_options.maxBytes)
        throw CsvError(QStringLiteral("Plik %1 jest zbyt duży (%2 MB); wczytać można plik do %3 MB.")
                           .arg(name)
                           .arg(double(file.size()) / (1024 * 1024), 0, 'f', 1)
                           .arg(m_options.maxBytes / (1024 * 1024)));
    if (!file.open(QIODevice::ReadOnly))
        throw CsvError(QStringLiteral("Nie można otworzyć pliku %1: %2").arg(FDataFile, file.errorString()));
    const QByteArray bytes = file.read(m_options.maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw CsvError(QStringLiteral("Błąd odczytu pliku %1: %2").arg(name, file.errorString()));
    OpenBytes(bytes);
}

void TCSVParser::OpenBytes(const QByteArray &bytes)
{
    const QString name = fileName(FDataFile);
    FCol.clear();
    FRow.clear();
    m_text.clear();
    FRowLine.clear();
    FColCount = 0;
    FRowCount = 0;
    FIndex = -1;
    Feof = false;
    m_splitIndex = -1;
    m_encoding = Encoding::Unknown;
    if (bytes.size() > m_options.maxBytes)
        throw CsvError(QStringLiteral("Plik %1 jest zbyt duży; wczytać można plik do %2 MB.")
                           .arg(name)
                           .arg(m_options.maxBytes / (1024 * 1024)));

    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        if (!decodes(utf8, QByteArrayView(bytes).sliced(3), &text))
            throw CsvError(QStringLiteral("Plik %1 zaczyna się znacznikiem UTF-8, ale wiersz %2 nie jest zapisany w UTF-8.")
                               .arg(name)
                               .arg(firstBadLine(text)),
                           firstBadLine(text));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16;
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        if (!decodes(utf16, QByteArrayView(bytes).sliced(2), &text))
            throw CsvError(QStringLiteral("Plik %1 zaczyna się znacznikiem UTF-16, ale jego treść nie jest w UTF-16 (wiersz %2).")
                               .arg(name)
                               .arg(firstBadLine(text)),
                           firstBadLine(text));
    } else {
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0) {
            const int line = lineOfByte(bytes, nul);
            throw CsvError(QStringLiteral("Plik %1 nie jest plikiem tekstowym CSV (bajt zerowy w wierszu %2).").arg(name).arg(line),
                           line);
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        if (decodes(utf8, bytes, &text)) {
            m_encoding = Encoding::Utf8;
        } else {
            QStringDecoder cp1250("windows-1250", QStringDecoder::Flag::Stateless);
            if (!cp1250.isValid())
                throw CsvError(QStringLiteral("Plik %1 nie jest zapisany w UTF-8, a kodowania Windows-1250 nie można odczytać.").arg(name));
            m_encoding = decodeLineByLine(bytes, cp1250, &text) ? Encoding::Windows1250AndUtf8 : Encoding::Windows1250;
        }
    }
    // Old Mac-style files end their lines with a lone CR (spreadsheets still save CSV that
    // way): with no LF anywhere in the text, every CR ends a line.
    if (!text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (const int bad = firstBadLine(text))
        throw CsvError(QStringLiteral("Plik %1 ma w wierszu %2 znaki, których nie ma w pliku tekstowym CSV "
                                      "(nieznane kodowanie albo plik binarny).")
                           .arg(name)
                           .arg(bad),
                       bad);

    // Lines end with CR LF or LF (or CR alone, turned into LF above); a line holding nothing
    // is not a data line.
    m_text = std::move(text);
    const QStringView all(m_text);
    int lineNo = 0;
    qsizetype start = 0;
    const qsizetype n = all.size();
    bool header = true;
    // The line that begins at `from`: where its text stops (before CR LF or LF) and where
    // the next line begins.
    struct TextLine
    {
        qsizetype stop;
        qsizetype next;
    };
    const auto lineFrom = [&](qsizetype from) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > from && all.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        return TextLine{stop, end + 1};
    };
    while (start < n) {
        const TextLine physical = lineFrom(start);
        ++lineNo;
        QStringView line = all.sliced(start, physical.stop - start);
        qsizetype next = physical.next;
        const int firstLine = lineNo;
        if (!header && quoting(line, FDelimiter) == Quoting::Open) {
            qsizetype from = physical.next;
            for (int more = 1; more < MaxLinesOfOneRow && from < n; ++more) {
                const TextLine following = lineFrom(from);
                // A following line with as many delimiters as the header is a line of its
                // own, not the rest of a note: the quote before it was never closed.
                if (FColCount > 0 && all.sliced(from, following.stop - from).count(FDelimiter) >= FColCount)
                    break;
                const QStringView row = all.sliced(start, following.stop - start);
                const Quoting q = quoting(row, FDelimiter);
                if (q == Quoting::Malformed)
                    break;
                if (q == Quoting::Closed) {
                    line = row;
                    next = following.next;
                    lineNo += more;
                    break;
                }
                from = following.next;
            }
        }
        start = next;
        if (header) {
            if (line.trimmed().isEmpty())
                throw CsvError(QStringLiteral("Plik %1 nie ma wiersza nagłówka (wiersz 1 jest pusty).").arg(name), 1);
            if (m_options.delimiterFromHeader)
                FDelimiter = headerDelimiter(line, m_options.delimiter);
            FCol = splitCsvLine(line, FDelimiter);
            FColCount = int(FCol.size()) - 1;
            header = false;
            continue;
        }
        // A line of separators alone (a spreadsheet writes one for every row it has kept
        // empty) holds nothing either.
        if (std::all_of(line.begin(), line.end(), [this](QChar c) { return c == FDelimiter || c.isSpace(); }))
            continue;
        FRow << line;
        FRowLine << firstLine;
    }
    if (header)
        throw CsvError(QStringLiteral("Plik %1 jest pusty.").arg(name));
    FRowCount = int(FRow.size());
    FIndex = 0;
    Feof = false; // also for a header-only file: its end shows when the first row is asked for
}

void TCSVParser::requireRow() const
{
    if (FIndex < 0 || FIndex >= FRowCount)
        throw CsvError(QStringLiteral("Plik %1 nie ma wiersza danych nr %2.").arg(fileName(FDataFile)).arg(FIndex + 1));
}

const QStringList &TCSVParser::fields()
{
    requireRow();
    if (m_splitIndex != FIndex) {
        m_split = splitCsvLine(FRow.at(FIndex), FDelimiter);
        m_splitIndex = FIndex;
    }
    return m_split;
}

QString TCSVParser::GetFields(int ColNo)
{
    if (ColNo > FColCount || ColNo < 0)
        throw CsvError(QStringLiteral("out of index column, Max: Fields[%1]").arg(FColCount), FIndex >= 0 && FIndex < FRowCount ? lineNumber() : 0);
    const QStringList &f = fields();
    if (ColNo >= f.size())
        throw CsvError(QStringLiteral("Wiersz %1 pliku %2 ma %3, a potrzebne jest pole nr %4.")
                           .arg(lineNumber())
                           .arg(fileName(FDataFile))
                           .arg(countFields(f.size()))
                           .arg(ColNo + 1),
                       lineNumber());
    return f.at(ColNo);
}

QString TCSVParser::GetFieldByName(const QString &ColName)
{
    for (int i = 0; i < FCol.size(); ++i)
        if (FCol.at(i).compare(ColName, Qt::CaseInsensitive) == 0)
            return GetFields(i);
    throw CsvError(QStringLiteral("Column %1 Not Found").arg(ColName));
}

void TCSVParser::Next()
{
    ++FIndex;
    if (FIndex >= FRowCount) {
        FIndex = FRowCount;
        Feof = true;
    }
}

int TCSVParser::lineNumber() const
{
    return FIndex >= 0 && FIndex < FRowLine.size() ? FRowLine.at(FIndex) : 0;
}

QString TCSVParser::encodingName() const
{
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 ze znacznikiem BOM");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16:
        return QStringLiteral("UTF-16");
    case Encoding::Windows1250:
        return QStringLiteral("Windows-1250");
    case Encoding::Windows1250AndUtf8:
        return QStringLiteral("Windows-1250 i UTF-8");
    case Encoding::Unknown:
        break;
    }
    return QStringLiteral("nieznane");
}

} // namespace kes::plan
