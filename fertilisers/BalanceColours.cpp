/*
 * Turns the balance fields of a fertiliser list row into the row tint and cell warnings the grids
 * paint. Any left quantity within half a hundredth of zero counts as nothing left.
 */
#include "fertilisers/BalanceColours.h"

#include <cmath>

namespace kes::fert {

namespace {
// Gives false for a null or non-numeric value, so that case counts as unknown rather than 0.
bool number(const QVariant &v, double &out)
{
    if (v.isNull())
        return false;
    bool ok = false;
    out = v.toDouble(&ok);
    return ok;
}
} // namespace

RowTint naturalRowTint(const QVariant &chkZakup, const QVariant &saldo)
{
    double left = 0;
    const bool known = number(saldo, left);
    // Stored balances carry 2 decimals; anything below half a hundredth is nothing left.
    const bool none = known && std::fabs(left) < 0.005;
    // Example: with chk_zakup 1, a saldo of -0.003 counts as none and gives Bought, while -0.01
    // falls through to None.
    if (!chkZakup.isNull() && chkZakup.toInt() == 1 && known && (left >= 0 || none))
        return RowTint::Bought;
    if (none)
        return RowTint::UsedUp;
    return RowTint::None;
}

bool saldoWarning(const QVariant &saldo)
{
    double left = 0;
    return number(saldo, left) && left < 0 && std::fabs(left) >= 0.005;
}

bool shareInRange(const QVariant &procSaldo)
{
    double share = 0;
    if (!number(procSaldo, share))
        share = 0;
    return share >= 95 && share <= 105;
}

} // namespace kes::fert
