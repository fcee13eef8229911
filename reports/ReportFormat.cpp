/*
 * Turns report values into printed text by a field's pattern. formatValue chooses the path. With
 * no pattern, reals get at most two decimals and byte arrays print nothing. A pattern holding yy
 * or dd is read through toDate and written by formatDate. Any other pattern is a number pattern
 * for kes::formatFloat, after choosing among the negative and zero sections. Values that read as
 * neither a date nor a number print as their plain text.
 */
#include "reports/ReportFormat.h"

#include "Utils_prog.h"
#include "db/Errors.h"

namespace kes::reports {

namespace {

// The match ignores case, so "DD.MM.YYYY" counts as a date pattern too.
bool isDatePattern(const QString &p)
{
    return p.contains(QLatin1String("yy"), Qt::CaseInsensitive) || p.contains(QLatin1String("dd"), Qt::CaseInsensitive);
}

// Stored dates are "dd.mm.yyyy" texts; imported ones keep "yyyy-mm-dd".
QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // The two stored forms read by hand: QDate::fromString parses its pattern on every call,
    // and a report formats every date of every row. Anything else goes the long way.
    if (s.size() >= 10) {
        const QStringView head = QStringView(s).left(10);
        auto number = [&head](int from, int n) {
            int out = 0;
            for (int i = from; i < from + n; ++i) {
                const char16_t c = head[i].unicode();
                // A non-digit turns the number into -1, which QDate rejects, so the slower parse
                // below gets its turn.
                if (c < u'0' || c > u'9')
                    return -1;
                out = out * 10 + (c - u'0');
            }
            return out;
        };
        QDate quick;
        if (head[4] == QLatin1Char('-') && head[7] == QLatin1Char('-'))
            quick = QDate(number(0, 4), number(5, 2), number(8, 2));
        else if (head[2] == QLatin1Char('.') && head[5] == QLatin1Char('.'))
            quick = QDate(number(6, 4), number(3, 2), number(0, 2));
        if (quick.isValid() && quick.year() > 0)
            return quick;
    }
    // The fallback accepts the same two forms. Any other text gives an invalid date, and
    // formatValue then prints the raw text.
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

QString unquote(QString s)
{
    // Strips one pair of matching quotes: 'x' gives x, while 'x" stays unchanged.
    if (s.size() >= 2 && (s.startsWith(QLatin1Char('\'')) || s.startsWith(QLatin1Char('"'))) && s.endsWith(s.at(0)))
        return s.mid(1, s.size() - 2);
    return s;
}

} // namespace

QString formatDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    QString out;
    const QString p = pattern;
    // At each position the longest token is tried first, and case is ignored, so "yyyy" is never
    // read as two "yy" and mm always means month. Other characters are copied as they are.
    for (int i = 0; i < p.size();) {
        auto at = [&](const char *token) { return p.mid(i, int(qstrlen(token))).compare(QLatin1String(token), Qt::CaseInsensitive) == 0; };
        if (at("yyyy")) {
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (at("yy")) {
            out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (at("mm")) {
            out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (at("dd")) {
            out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else {
            out += p.at(i++);
        }
    }
    return out;
}

QString formatValue(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (pattern.isEmpty()) {
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return kes::formatFloat(QStringLiteral("0.##"), value.toDouble());
        if (value.typeId() == QMetaType::QByteArray)
            return {};
        return value.toString();
    }
    if (isDatePattern(pattern)) {
        const QDate d = toDate(value);
        return d.isValid() ? formatDate(d, pattern) : value.toString();
    }
    double number = 0;
    if (kes::isNumberValue(value)) {
        number = value.toDouble();
    } else {
        try {
            number = kes::parseFloat(value.toString());
        } catch (const kes::ConvertError &) {
            return value.toString(); // a text under a number pattern prints as it is
        }
    }
    if (!pattern.contains(QLatin1Char(';')))
        return kes::formatFloat(pattern, number);
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // With "#0.#0;;''" the sections are "#0.#0", "" and "''". A zero returns unquote("''"), an
    // empty text. A negative falls past the empty second section to the first one, keeping its
    // sign.
    if (sections.size() >= 3 && number == 0)
        return unquote(sections.at(2));
    // The negative section receives the absolute value, so that section must write any minus sign
    // itself.
    if (sections.size() >= 2 && number < 0 && !sections.at(1).isEmpty())
        return kes::formatFloat(sections.at(1), -number);
    return kes::formatFloat(sections.at(0), number);
}

} // namespace kes::reports
