#pragma once
// A number with its noun in the Polish form the number asks for: 1 wiersz, 2 wiersze,
// 5 wierszy, 12 wierszy, 22 wiersze. The caller gives the three forms as the sentence needs
// them (after "nie zapisano" the noun stands in the genitive: 1 wiersza, 2 wierszy).
#include <QString>

namespace kes {

// True when n takes the "few" form (2-4, 22-24, ... but not 12-14): "2 wiersze zostaną".
inline bool takesFewForm(qint64 n)
{
    const qint64 a = n < 0 ? -n : n;
    const qint64 last = a % 10, lastTwo = a % 100;
    return last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
}

inline QString countNoun(qint64 n, const char *one, const char *few, const char *many)
{
    const char *noun = (n == 1 || n == -1) ? one : takesFewForm(n) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(noun);
}

// "N wiersz/wiersze/wierszy" as read or written (accusative).
inline QString countLines(qint64 n) { return countNoun(n, "wiersz", "wiersze", "wierszy"); }
// "N pole/pola/pól" of a line.
inline QString countFields(qint64 n) { return countNoun(n, "pole", "pola", "pól"); }

} // namespace kes
