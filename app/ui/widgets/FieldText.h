#pragma once
// How values look in grids and controls: numbers with the decimal comma, optionally
// through a display pattern ("#0.#0"); empty values as empty text.
#include <QString>
#include <QVariant>

namespace kes {

// Display text of a value; `format` applies to numbers only.
QString displayValue(const QVariant &value, const QString &format = {});
// Text handed to an editor: the full value, numbers with the decimal comma.
QString editValue(const QVariant &value);

} // namespace kes
