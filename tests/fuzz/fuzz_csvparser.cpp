// Feeds arbitrary bytes to the CSV reader as a file and reads every field of every line
// by number and by header name. The first byte picks the options (separator, separator
// from the header). Any failure must be a CsvError; anything else is a finding.
#include "plan/csvparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    kes::plan::TCSVParser::Options options;
    options.delimiter = (data[0] & 1) ? QLatin1Char(';') : QLatin1Char(',');
    options.delimiterFromHeader = (data[0] & 2) != 0;
    options.maxBytes = 1 << 20;
    kes::plan::TCSVParser parser(options);
    parser.FDataFile = QStringLiteral("fuzz.csv");
    try {
        parser.OpenBytes(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    } catch (const kes::plan::CsvError &) {
        return 0;
    }
    // Every field as a view, read to its last character (a view left pointing into freed
    // text is a finding of the address sanitizer).
    QList<QStringView> views;
    QString unquoted;
    char16_t sum = 0;
    for (QStringView row : std::as_const(parser.FRow)) {
        kes::plan::splitCsvFields(row, parser.FDelimiter, views, unquoted);
        for (QStringView v : std::as_const(views))
            for (QChar c : v)
                sum += c.unicode();
    }
    (void)sum;
    for (int guard = 0; !parser.Feof && guard <= parser.FRowCount + 1; ++guard, parser.Next()) {
        for (int col = -1; col <= parser.FColCount + 1; ++col) {
            try {
                (void)parser.GetFields(col);
            } catch (const kes::plan::CsvError &) {
            }
        }
        for (const QString &name : std::as_const(parser.FCol)) {
            try {
                (void)parser.GetFieldByName(name);
            } catch (const kes::plan::CsvError &) {
            }
        }
        (void)parser.lineNumber();
    }
    return 0;
}
