#pragma once
// Shared routines: settings file, log, season of a date, number and date formats,
// and the rules for empty (NULL) values.
#include <QDate>
#include <QString>
#include <QVariant>

namespace kes {

// Options.ini: value of a key, or "" when the file, section or key is missing or unreadable.
// Section and key names are compared without regard to case.
QString ReadIni(const QString &ASection, const QString &AString);
// Stores a value, creating the file and section when needed. Throws Error on failure.
void WriteIni(const QString &ASection, const QString &AString, const QString &AValue);
// Removes a whole section (used before a grid writes its layout). Throws Error on failure.
void EraseIniSection(const QString &ASection);
// Appends "dd.mm.yyyy hh:mm:ss message" with CRLF to log.txt. Throws Error on failure.
void WriteLog(const QString &log);

// Application term of a date: 1 (autumn) for July to December, 2 (spring) for January to June.
int season_calc(const QDate &data);

// Number formatting in the manner of pattern strings such as "0.##", "#0.#0", "0.00", "0":
// '0' is a digit always shown, '#' a digit shown when not zero; rounding is half away
// from zero on the decimal value (15 significant digits), so 2.345 gives 2.35.
QString formatFloat(const QString &pattern, double value, QChar decimalSeparator = QLatin1Char(','));
// Rounds by formatting with "0.##"-like pattern of the given decimals and parsing back.
double roundTo(double value, int decimals = 2);
// Parses a number written with "," or "." as decimal separator. Throws ConvertError.
double parseFloat(const QString &text);

// Dates are "dd.mm.yyyy".
QString dateToText(const QDate &date);
QDate textToDate(const QString &text); // throws ConvertError on a malformed text

// A value held as a number (not as text).
bool isNumberValue(const QVariant &v);

// Empty-value rules: NULL equals only NULL; in ordering NULL is below every number.
bool valuesEqual(const QVariant &a, const QVariant &b);
int compareValues(const QVariant &a, const QVariant &b);
// Conversions that refuse an empty value (the operation stops with the error reported).
double toFloat(const QVariant &v, const QString &what = {});
qint64 toInteger(const QVariant &v, const QString &what = {});
QString toText(const QVariant &v, const QString &what = {});

// A LIKE pattern that finds `text` literally anywhere (use with ESCAPE '\').
QString likeContains(const QString &text);

} // namespace kes
