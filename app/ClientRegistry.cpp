/*
 * Holds the client-list rules that act on the data module's datasets: a check of the farm
 * identification number, the search and visibility filters of the client dataset, reactions that
 * clear dependent address codes, and header and caption texts built from the current client row
 * and a year. The functions keep no state of their own; each works only on the dataset, module or
 * text passed in.
 */
#include "ClientRegistry.h"

#include "DataModule.h"
#include "Utils_prog.h"

namespace kes {

int correct_num_ident(const QString &number)
{
    QString t = number;
    t.remove(QLatin1Char(' '));
    // Two leading non-digits other than "PL" (in any letter case) return 0 here, before the length
    // or the digits are checked.
    if (t.size() > 2 && !t.at(0).isDigit() && !t.at(1).isDigit() && t.left(2).toUpper() != QLatin1String("PL"))
        return 0;
    // A number containing "PL" loses its first two characters, so "PL 123456781" becomes the nine
    // digits "123456781".
    if (t.contains(QLatin1String("PL")))
        t.remove(0, 2);
    if (t.size() != 9)
        return 2;
    int even = 0, evenCount = 0, odd = 0;
    for (int i = 0; i < 8; ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 1;
        const int d = c.unicode() - '0';
        if (d % 2 == 0) {
            even += d;
            ++evenCount;
        } else {
            odd += d;
        }
    }
    // For 123456781: even digits 2+4+6+8 = 20 (four of them), odd 1+3+5+7 = 16; (23·20 + 17·16 +
    // 4) % 7 = 736 % 7 = 1, which matches the ninth character, so 0 is returned.
    const int k = (23 * even + 17 * odd + evenCount) % 7;
    return t.at(8) == QChar(QLatin1Char(char('0' + k))) ? 0 : 1;
}

void applyClientSearch(Dataset &clients, const QString &text)
{
    const QString pattern = likeContains(text);
    clients.setFiltered(false);
    // One pattern is bound to both placeholders. The expression replaces the chk_visible filter,
    // which is why hidden clients appear.
    clients.setFilter(QStringLiteral("code_firm like ? escape '\\' or name_firm like ? escape '\\'"), {pattern, pattern});
    clients.setFiltered(true);
}

void resetClientFilter(Dataset &clients)
{
    clients.setFiltered(false);
    clients.setFilter(QStringLiteral("chk_visible = 1"));
    clients.setFiltered(true);
}

void installClientReactions(TDM &dm)
{
    // Each reaction writes 0 into the dependent codes of the row being edited.
    dm.t_info_n_natur->setFieldReaction(QStringLiteral("id_woj"), [](Dataset &ds) {
        ds.setValue(QStringLiteral("id_pow"), 0);
        ds.setValue(QStringLiteral("id_place"), 0);
    });
    dm.t_info_n_natur->setFieldReaction(QStringLiteral("id_pow"), [](Dataset &ds) { ds.setValue(QStringLiteral("id_place"), 0); });
}

QString clientHeaderText(const QString &year, const QString &code, const QString &name)
{
    return QStringLiteral("Rok gospodarczy: ") + year + QStringLiteral("  (") + code + QStringLiteral(") ") + name;
}

QString clientHeaderFor(TDM &dm)
{
    Dataset &c = *dm.t_info_n_natur;
    if (!c.isOpen() || c.isEmpty())
        return QString();
    const QVariant id = c.value(QStringLiteral("id"));
    if (id.isNull() || id.toLongLong() == 0)
        return QString();
    const QVariant year = dm.db().scalar(QStringLiteral("select year from t_year where id = ?"), {c.value(QStringLiteral("id_year"))});
    if (year.isNull())
        return QString();
    return clientHeaderText(year.toString(), c.displayText(QStringLiteral("code_firm")), c.displayText(QStringLiteral("name_firm")));
}

QString reportingPeriodCaption(const QString &yearText)
{
    bool ok = false;
    // Surrounding spaces are allowed: " 2024 " gives the 2022–2023 period, while "2024a" gives an
    // empty text.
    const int y = yearText.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // The first "o" of "оbrotu" is the Cyrillic letter U+043E, as printed on the forms advisers know.
    return QStringLiteral("Okres raportowania dla \u043Ebrotu stada od %1-07-01 do %2-06-30").arg(y - 2).arg(y - 1);
}

} // namespace kes
