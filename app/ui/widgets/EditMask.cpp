/*
 * Translates an edit mask from the program's notation into Qt's input-mask notation in one pass
 * over its characters. For example, "99-999" becomes "00-000;_" and "+48-999-999-999" becomes
 * "+48-000-000-000;_".
 */
#include "EditMask.h"

namespace kes {

QString qtInputMask(const QString &editMask)
{
    // The characters Qt treats as mask codes. Any other character copied from the program's mask
    // is escaped when it appears here, so it stays a literal.
    static const QString qtSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\;[]{}");
    QString out;
    for (int i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask[i];
        // An unescaped ';' ends the mask. A ';' written as "\;" is taken by the branch below and
        // kept as a literal.
        if (c == QLatin1Char(';'))
            break;
        // A trailing lone '\' falls through to the default case and is escaped as a literal
        // backslash.
        if (c == QLatin1Char('\\') && i + 1 < editMask.size()) {
            out += QLatin1Char('\\');
            out += editMask[++i];
            continue;
        }
        switch (c.unicode()) {
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        case '>':
        case '<': out += c; break;
        case '!': break; // blank handling of the old notation: no equivalent needed
        default:
            if (qtSpecial.contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    // A mask that produces no characters gives a null string. Otherwise ";_" makes '_' the blank
    // character.
    return out.isEmpty() ? QString() : out + QStringLiteral(";_");
}

} // namespace kes
