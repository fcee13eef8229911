/*
 * Pure formulas for one plot's fertiliser figures, with no shared state. Each takes optional
 * reference values and returns std::nullopt when an input the figure needs is missing. Optional
 * terms that are absent count as 0 through orZero, and results are rounded with roundTo. Callers
 * chain some of them: the reserve feeds nitrogenSupply, and need and supply feed the dose
 * functions. The soil category picks a lime or magnesium group, which in turn selects the column
 * of the acidity or content table.
 */
#include "PlotFigures.h"

#include "Utils_prog.h"

#include <QLocale>
#include <algorithm>

namespace kes::plan {

namespace {
bool allPresent(std::initializer_list<const Value *> values)
{
    // An empty list counts as all present; each pointer must be non-null.
    return std::all_of(values.begin(), values.end(), [](const Value *v) { return v->has_value(); });
}

bool inList(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
} // namespace

// A missing factor makes the reserve 0 rather than missing.
double nitrogenReserve(const Value &plantKindRes, const Value &soilRes) { return orZero(plantKindRes) * orZero(soilRes); }

Value nitrogenNeed(const Value &yieldT, const Value &uptakePerT, const Value &reductionCap)
{
    if (!yieldT || !uptakePerT)
        return std::nullopt;
    const double product = *yieldT * *uptakePerT;
    // A missing or zero cap means no cap: yield 8 t × 25 kg/t gives 200, and a cap of 180 lowers
    // it to 180.
    if (!reductionCap || *reductionCap == 0)
        return product;
    return std::min(product, *reductionCap);
}

double maximumDose(const Value &maxDose, const Value &soilCut, const Value &legume)
{
    // Example: a maximum of 200 with a soil cut of 0.1 and legume 1 gives 200 − 20 − 20 = 160.
    return orZero(maxDose) - orZero(maxDose) * orZero(soilCut) - 20.0 * orZero(legume);
}

double nitrogenSupply(double reserve, const Value &previousCropN, const Value &manureDoseT, const Value &manureNPerT)
{
    // Only 15% of manure nitrogen counts: 30 t × 5 kg/t × 0.15 adds 22.5.
    return reserve + orZero(previousCropN) + orZero(manureDoseT) * orZero(manureNPerT) * 0.15;
}

Value needShareOfMaximum(const Value &need, double maximum)
{
    // A zero maximum yields nullopt instead of dividing by zero.
    if (!need || maximum == 0)
        return std::nullopt;
    return roundTo(*need / maximum * 100.0, 2);
}

// The difference is rounded first, and a surplus of supply gives 0.
double doseToApplyPerHa(double need, double supply) { return std::max(0.0, roundTo(need - supply, 2)); }

double doseToApplyOnPlot(double need, double supply, double areaHa)
{
    // The per-hectare difference is multiplied by the area before rounding: (120 − 100.5) × 2.5 =
    // 48.75.
    return std::max(0.0, roundTo((need - supply) * areaHa, 2));
}

LimeSoil limeSoilGroup(const Value &soilCategory)
{
    if (!soilCategory)
        return LimeSoil::None;
    const int id = int(*soilCategory);
    // Category ids outside every list fall to None; 13 is Light here but VeryLight for magnesium.
    if (inList(id, {1, 5, 9}))
        return LimeSoil::VeryLight;
    if (inList(id, {2, 6, 10, 13}))
        return LimeSoil::Light;
    if (inList(id, {3, 7, 11, 14}))
        return LimeSoil::Medium;
    if (inList(id, {4, 8, 12, 15}))
        return LimeSoil::Heavy;
    return LimeSoil::None;
}

MagnesiumSoil magnesiumSoilGroup(const Value &soilCategory)
{
    if (!soilCategory)
        return MagnesiumSoil::None;
    const int id = int(*soilCategory);
    if (inList(id, {1, 5, 9, 13, 14}))
        return MagnesiumSoil::VeryLight;
    if (inList(id, {2, 6, 10, 15}))
        return MagnesiumSoil::Light;
    if (inList(id, {3, 7, 11}))
        return MagnesiumSoil::Medium;
    if (inList(id, {4, 8, 12}))
        return MagnesiumSoil::Heavy;
    // Only category 55 reaches Organic, and only in the magnesium grouping.
    if (id == 55)
        return MagnesiumSoil::Organic;
    return MagnesiumSoil::None;
}

Value limeNeed(LimeSoil group, const AcidityNeeds &acidity, const Value &cropCoef, const Value &soilCoef)
{
    const Value *need = nullptr;
    switch (group) {
    case LimeSoil::VeryLight: need = &acidity.veryLight; break;
    case LimeSoil::Light: need = &acidity.light; break;
    case LimeSoil::Medium: need = &acidity.medium; break;
    case LimeSoil::Heavy: need = &acidity.heavy; break;
    // With no lime group the need is 0, not missing, so the coefficients are not required.
    case LimeSoil::None: return 0.0;
    }
    if (!allPresent({need, &cropCoef, &soilCoef}))
        return std::nullopt;
    return **need * *cropCoef * *soilCoef;
}

Value magnesiumNeed(MagnesiumSoil group, const MagnesiumClass &content, const Value &groupUptake, const Value &yieldT,
                    const Value &manureDoseT, const Value &manureAfterEffect, const Value &soilCoef, const Value &cropCoef)
{
    Value multiplier = 0.0;
    switch (group) {
    case MagnesiumSoil::VeryLight: multiplier = content.veryLight; break;
    case MagnesiumSoil::Light: multiplier = content.light; break;
    case MagnesiumSoil::Medium: multiplier = content.medium; break;
    case MagnesiumSoil::Heavy: multiplier = content.heavy; break;
    case MagnesiumSoil::Organic: multiplier = content.organic; break;
    // With no group the multiplier stays a present 0, so only the manure after-effect is
    // subtracted.
    case MagnesiumSoil::None: break;
    }
    if (!allPresent({&multiplier, &groupUptake, &yieldT, &soilCoef, &cropCoef}))
        return std::nullopt;
    const double uptake = *multiplier * (*groupUptake * *yieldT * 10.0);
    const double afterEffect = orZero(manureDoseT) * orZero(manureAfterEffect) * 10.0;
    // The difference is rounded to a whole number before the coefficients apply: 103.4 becomes
    // 103, and × 1.1 × 0.9 gives 101.97.
    return roundTo(roundTo(uptake - afterEffect, 0) * *soilCoef * *cropCoef, 2);
}

Value phosphorusOrPotassiumNeed(const Value &groupUptake, const Value &yieldT, const Value &contentCoef,
                                const Value &manureDoseT, const Value &manureAfterEffect, const Value &soilCoef,
                                const Value &cropCoef)
{
    if (!allPresent({&groupUptake, &yieldT, &contentCoef, &soilCoef, &cropCoef}))
        return std::nullopt;
    const double uptake = *groupUptake * *yieldT * 10.0 * *contentCoef;
    const double afterEffect = orZero(manureDoseT) * orZero(manureAfterEffect) * 10.0;
    return roundTo(roundTo(uptake - afterEffect, 0) * *soilCoef * *cropCoef, 2);
}

Value nitrogenCheck(bool cropHasGroup, const Value &groupN, const Value &yieldT, const Value &manureDoseT,
                    const Value &manureNCoef, const Value &areaHa)
{
    double uptake = 0.0;
    if (cropHasGroup) {
        if (!groupN || !yieldT)
            return std::nullopt;
        uptake = *groupN * *yieldT * 10.0;
    }
    if (!areaHa || *areaHa == 0)
        return std::nullopt;
    // Manure nitrogen counts only when both its coefficient and dose exist.
    const double manureN = (manureNCoef && manureDoseT) ? *manureNCoef * *manureDoseT * 10.0 : 0.0;
    const double n = roundTo(uptake - manureN + 0.01, 0);
    const double area = *areaHa;
    // With uptake 200 and manure nitrogen 50, n = 150, and the result is (200 × 1.01 − 200) = 2;
    // the area cancels out.
    return roundTo(((n + manureN) * area * 1.01 - uptake * area) / area, 2);
}

double effectiveNaturalN(double doseT, double nPerT, int term, const Value &autumnShare, const Value &springShare)
{
    // Term 1 takes the autumn share and any other term the spring share; a missing share gives 0.
    return roundTo(doseT * nPerT * orZero(term == 1 ? autumnShare : springShare), 2);
}

Value coverage(double effectiveN, const Value &doseToApply, const Value &maximum)
{
    // A positive dose to apply is the divisor, e.g. 45 of 90 gives 50; otherwise the maximum is
    // used.
    if (doseToApply && *doseToApply > 0)
        return roundTo(effectiveN / *doseToApply * 100.0, 2);
    if (!maximum || *maximum == 0)
        return std::nullopt;
    return roundTo(effectiveN / *maximum * 100.0, 2);
}

double mineralAmountOnPlot(const Value &areaHa, const Value &kgPerHa)
{
    // The small addition lifts exact halves: 2.5 ha × 34.5 = 86.25 becomes 86.2501 and rounds to
    // 86.3.
    return roundTo(orZero(areaHa) * orZero(kgPerHa) + 0.0001, 1);
}

} // namespace kes::plan
