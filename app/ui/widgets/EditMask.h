#pragma once
// Edit masks are written in the program's own notation ("99-999", "+48-999-999-999"):
// '0' a required digit, '9' an optional digit, '#' a digit or sign, 'L'/'l' a letter
// (required/optional), 'A'/'a' a letter or digit, 'C'/'c' any character, '>' and '<'
// upper and lower case, '\' makes the next character literal; a ";..." suffix is
// ignored. Every other character is a literal kept in the value.
#include <QString>

namespace kes {

// The same mask in Qt's input-mask notation, blanks shown as '_'.
QString qtInputMask(const QString &editMask);

} // namespace kes
