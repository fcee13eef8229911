/*
 * Converts values to editor and display text, using the decimal comma for floating-point numbers.
 */
#include "FieldText.h"

#include "Utils_prog.h"

namespace kes {

QString editValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return value.toString();
}

QString displayValue(const QVariant &value, const QString &format)
{
    // A pattern is applied only to values that pass isNumberValue; everything else is shown as
    // edit text.
    if (!format.isEmpty() && isNumberValue(value))
        return formatFloat(format, value.toDouble());
    return editValue(value);
}

} // namespace kes
