#pragma once
// How a report prints a value: number patterns in the manner of "#0.#0" and "0.##"
// (',' as decimal separator), date patterns such as "dd.mm.yyyy", and sections
// "positive;negative;zero" where the zero section replaces a zero (e.g. "#0.#0;;''"
// leaves zeros blank). An empty value prints as nothing.
#include <QDate>
#include <QString>
#include <QVariant>

namespace kes::reports {

QString formatValue(const QVariant &value, const QString &pattern);
// A date pattern with the tokens yyyy, yy, mm, dd (month and day as two digits).
QString formatDate(const QDate &date, const QString &pattern);

} // namespace kes::reports
