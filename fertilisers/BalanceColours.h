#pragma once
// How the balance of a list row is marked in the grids (colours as red, green, blue):
//  - natural row bought with something left or nothing left: background 228, 255, 223;
//  - any other natural row used up exactly (saldo 0): background 253, 245, 221;
//  - a negative left quantity: its cell in 255, 99, 71, bold;
//  - share used 95 to 105 per cent: 43, 110, 21, bold; any other share (an empty one
//    counts as 0): 255, 99, 71, bold.
#include <QVariant>

namespace kes::fert {

struct Rgb
{
    int r, g, b;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr Rgb BoughtBackground{228, 255, 223};
inline constexpr Rgb UsedUpBackground{253, 245, 221};
inline constexpr Rgb WarningText{255, 99, 71};
inline constexpr Rgb ShareInRangeText{43, 110, 21};

enum class RowTint { None, Bought, UsedUp };

RowTint naturalRowTint(const QVariant &chkZakup, const QVariant &saldo);
// True when the left-quantity cell is painted as a warning.
bool saldoWarning(const QVariant &saldo);
// True when the share lies within 95..105 per cent (painted green); otherwise red.
bool shareInRange(const QVariant &procSaldo);

} // namespace kes::fert
