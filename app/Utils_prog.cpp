#include "Utils_prog.h"

#include "ProgramFolder.h"
#include "db/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cmath>

namespace kes {

namespace {

class FileError : public Error
{
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("EFCreateError"); }
};

QStringList readIniLines(bool *ok)
{
    QFile f(ProgramFolder::optionsIni());
    *ok = true;
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *ok = false;
        return {};
    }
    const QString text = QString::fromUtf8(f.readAll());
    return text.split(QLatin1Char('\n'));
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSection(const QString &line) { return !sectionName(line).isNull() && line.trimmed().startsWith(QLatin1Char('[')); }

// Index range [begin, end) of a section's body lines; begin == -1 when absent.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i]) && sectionName(lines[i]).compare(section, Qt::CaseInsensitive) == 0) {
            int end = i + 1;
            while (end < lines.size() && !isSection(lines[end]))
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

void writeIniLines(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString path = ProgramFolder::optionsIni();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, f.errorString()));
    // The new text replaces the file only when all of it reached the disk: a write the disk
    // refuses in part (full, or over a size limit) leaves the old file and is reported.
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    if (!f.commit())
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, f.errorString()));
}

} // namespace

QString ReadIni(const QString &ASection, const QString &AString)
{
    bool ok = false;
    const QStringList lines = readIniLines(&ok);
    const auto [begin, end] = findSection(lines, ASection);
    if (begin < 0)
        return QString(QLatin1String(""));
    for (int i = begin; i < end; ++i) {
        const QString line = lines[i];
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(AString, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString(QLatin1String(""));
}

void WriteIni(const QString &ASection, const QString &AString, const QString &AValue)
{
    bool ok = false;
    QStringList lines = readIniLines(&ok);
    if (!ok)
        throw FileError(QStringLiteral("Cannot open file \"%1\".").arg(ProgramFolder::optionsIni()));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QString entry = AString + QLatin1Char('=') + AValue;
    auto [begin, end] = findSection(lines, ASection);
    if (begin < 0) {
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        lines << QLatin1Char('[') + ASection + QLatin1Char(']') << entry;
        writeIniLines(lines);
        return;
    }
    for (int i = begin; i < end; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed().compare(AString, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            writeIniLines(lines);
            return;
        }
    }
    // Insert after the last non-empty line of the section.
    int at = end;
    while (at > begin && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, entry);
    writeIniLines(lines);
}

void EraseIniSection(const QString &ASection)
{
    bool ok = false;
    QStringList lines = readIniLines(&ok);
    if (!ok)
        throw FileError(QStringLiteral("Cannot open file \"%1\".").arg(ProgramFolder::optionsIni()));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const auto [begin, end] = findSection(lines, ASection);
    if (begin < 0)
        return;
    lines.erase(lines.begin() + (begin - 1), lines.begin() + end);
    writeIniLines(lines);
}

void WriteLog(const QString &log)
{
    const QString path = ProgramFolder::logFile();
    QFile f(path);
    // Appending gives the same file as rewriting it whole, without the window in which
    // a failed rewrite could lose the older entries.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, f.errorString()));
    // A last line left without its line break (edited by hand, or cut short) is closed first,
    // so that the entry has a line of its own.
    QString lead;
    if (f.size() > 0) {
        QFile tail(path);
        if (tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1)) {
            const QByteArray last = tail.read(1);
            if (last == "\r")
                lead = QStringLiteral("\n");
            else if (last != "\n")
                lead = QStringLiteral("\r\n");
        }
    }
    const QString line = lead + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                         + QLatin1Char(' ') + log + QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    if (f.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, f.errorString()));
}

int season_calc(const QDate &data)
{
    return data.month() >= 7 ? 1 : 2;
}

// ---------------------------------------------------------------- numbers

namespace {

// Room for the digits of any double with up to MaxFastDecimals places (the 15 significant
// digits after up to 324 zeros, or 309 integer digits and the places).
constexpr int MaxFastDecimals = 100;
constexpr int DigitRoom = 440;

// Decimal digits of |value| rounded half away from zero to `decimals` places (0 to
// MaxFastDecimals), from its 15-significant-digit decimal form: `*point` integer digits
// (with leading zeros) followed by `decimals` fraction digits, written to buf (DigitRoom
// chars, not terminated). Returns the number of digits.
int roundedDigits(double value, int decimals, char *buf, int *point)
{
    // "%.14e" in the C locale: d.dddddddddddddde±XX.
    char sci[40];
    const auto printed = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14);
    const char *e = std::find(sci, printed.ptr, 'e');
    int exp = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), printed.ptr, exp);
    // Position of the decimal point within the digits: after (exp + 1) digits.
    int p = exp + 1;
    int n = 0;
    if (p <= 0) {
        std::memset(buf, '0', std::size_t(-p + 1));
        n = -p + 1;
        p = 1;
    }
    for (const char *c = sci; c < e; ++c)
        if (*c != '.')
            buf[n++] = *c;
    if (n < p + decimals + 1) {
        std::memset(buf + n, '0', std::size_t(p + decimals + 1 - n));
        n = p + decimals + 1;
    }
    const bool roundUp = buf[p + decimals] >= '5';
    n = p + decimals;
    if (roundUp) {
        int i = n - 1;
        while (i >= 0) {
            if (buf[i] == '9') {
                buf[i] = '0';
                --i;
            } else {
                ++buf[i];
                break;
            }
        }
        if (i < 0) {
            std::memmove(buf + 1, buf, std::size_t(n));
            buf[0] = '1';
            ++p;
            ++n;
        }
    }
    *point = p;
    return n;
}

// The same as integer and fraction digits, the integer part without leading zeros.
void roundDecimal(double value, int decimals, QString *intDigits, QString *fracDigits)
{
    std::string big;
    char small[DigitRoom];
    char *buf = small;
    if (decimals > MaxFastDecimals) {
        big.resize(std::size_t(DigitRoom + decimals));
        buf = big.data();
    }
    int point = 0;
    const int n = roundedDigits(value, decimals, buf, &point);
    int lead = 0;
    while (lead < point - 1 && buf[lead] == '0')
        ++lead;
    *intDigits = QString::fromLatin1(buf + lead, point - lead);
    *fracDigits = QString::fromLatin1(buf + point, n - point);
}

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
}

} // namespace

QString formatFloat(const QString &pattern, double value, QChar decimalSeparator)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    // Text before the first and after the last digit placeholder is literal ("#0.#0%"
    // shows the number followed by a percent sign; quotes around literal text are dropped).
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i)
        if (isDigitPlaceholder(pattern.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return withoutQuotes(pattern);
    if (first > 0 || last < pattern.size() - 1) {
        const QString prefix = withoutQuotes(pattern.left(first));
        const QString suffix = withoutQuotes(pattern.mid(last + 1));
        QString number = formatFloat(pattern.mid(first, last - first + 1), value, decimalSeparator);
        const bool negative = number.startsWith(QLatin1Char('-'));
        if (negative)
            number.remove(0, 1);
        return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
    }
    const int dot = int(pattern.indexOf(QLatin1Char('.')));
    const QStringView intPart = dot < 0 ? QStringView(pattern) : QStringView(pattern).left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : QStringView(pattern).mid(dot + 1);
    const int maxDecimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minDecimals = int(fracPart.lastIndexOf(QLatin1Char('0'))) + 1;
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool grouping = intPart.contains(QLatin1Char(','));

    QString ip, fp;
    roundDecimal(value, maxDecimals, &ip, &fp);
    while (fp.size() > minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (grouping) {
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, QChar(0x00A0));
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += decimalSeparator + fp;
    if (out.isEmpty())
        out = QStringLiteral("0");
    const bool zero = std::none_of(out.cbegin(), out.cend(),
                                   [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double roundTo(double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return value;
    if (decimals < 0) {
        const QString pattern = decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('#')) : QStringLiteral("0");
        return parseFloat(formatFloat(pattern, value, QLatin1Char('.')));
    }
    // The digits formatFloat("0.##…") would show, read back without building a QString:
    // this runs for every row of SQL that rounds and in every plot figure, so it stays
    // cheap. A value that rounds to zero is +0, as the shown "0" is.
    if (decimals > MaxFastDecimals) {
        QString ip, fp;
        roundDecimal(value, decimals, &ip, &fp);
        if (!fp.isEmpty())
            ip += QLatin1Char('.') + fp;
        const double v = ip.toDouble();
        return value < 0 && v != 0 ? -v : v;
    }
    // Most figures are neither huge nor close to a half at the rounding place: there the
    // scaled value rounds to the same whole number as its 15 significant digits do (they
    // differ from it by less than 5.2e-15 of it), and dividing that whole number by the
    // power of ten gives the same double as reading its decimal text back (both are the
    // nearest double to the exact quotient). Only the rest goes through the digits.
    if (decimals <= 15) {
        static constexpr double Powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double scaled = std::fabs(value) * Powers[decimals];
        if (scaled < 1e12) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole; // exact below 2^52
            if (std::fabs(fraction - 0.5) > scaled * 1e-14 + 1e-12) {
                const double rounded = fraction > 0.5 ? whole + 1 : whole;
                if (rounded == 0)
                    return 0.0;
                const double v = rounded / Powers[decimals];
                return value < 0 ? -v : v;
            }
        }
    }
    char buf[DigitRoom + 1];
    int point = 0;
    int n = roundedDigits(value, decimals, buf, &point);
    if (n > point) {
        std::memmove(buf + point + 1, buf + point, std::size_t(n - point));
        buf[point] = '.';
        ++n;
    }
    double v = 0;
    std::from_chars(buf, buf + n, v);
    return value < 0 && v != 0 ? -v : v;
}

double parseFloat(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "nan" and "inf" read as numbers but are no figure of a farm: stored, they would turn
    // every sum they enter into "nan" or "inf".
    if (!ok || !std::isfinite(v))
        throw ConvertError(QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą.").arg(text));
    return v;
}

QString dateToText(const QDate &date)
{
    // Written by hand for the usual four-digit years: imports write it for every line.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (!date.isValid() || y < 1000 || y > 9999)
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    const char16_t text[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'.', char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10), u'.', char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate textToDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

// ---------------------------------------------------------------- empty values

namespace {
bool isEmptyValue(const QVariant &v) { return !v.isValid() || v.isNull(); }
} // namespace

bool isNumberValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && isEmptyValue(b);
    if (isNumberValue(a) && isNumberValue(b))
        return a.toDouble() == b.toDouble();
    if (isNumberValue(a) || isNumberValue(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toString().toDouble(&ok1);
        const double y = b.toString().toDouble(&ok2);
        if (ok1 && ok2)
            return x == y;
    }
    return a.toString() == b.toString();
}

int compareValues(const QVariant &a, const QVariant &b)
{
    const bool ea = isEmptyValue(a), eb = isEmptyValue(b);
    if (ea || eb)
        return ea == eb ? 0 : (ea ? -1 : 1);
    if (isNumberValue(a) && isNumberValue(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

double toFloat(const QVariant &v, const QString &what)
{
    if (isEmptyValue(v))
        throw ConvertError(what.isEmpty() ? QStringLiteral("Brak wartości tam, gdzie potrzebna jest liczba.")
                                          : QStringLiteral("Pole \u201E%1\u201D jest puste, a potrzebna jest liczba.").arg(what));
    if (isNumberValue(v))
        return v.toDouble();
    return parseFloat(v.toString());
}

qint64 toInteger(const QVariant &v, const QString &what)
{
    if (isEmptyValue(v))
        throw ConvertError(what.isEmpty() ? QStringLiteral("Brak wartości tam, gdzie potrzebna jest liczba całkowita.")
                                          : QStringLiteral("Pole \u201E%1\u201D jest puste, a potrzebna jest liczba całkowita.").arg(what));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą całkowitą.").arg(v.toString()));
    return n;
}

QString toText(const QVariant &v, const QString &what)
{
    if (isEmptyValue(v))
        throw ConvertError(what.isEmpty() ? QStringLiteral("Brak wartości tam, gdzie potrzebny jest tekst.")
                                          : QStringLiteral("Pole \u201E%1\u201D jest puste, a potrzebny jest tekst.").arg(what));
    return v.toString();
}

QString likeContains(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace kes
