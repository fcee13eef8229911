#pragma once
// The figures of a plot's nitrogen plan and nutrient needs, one function per figure, each
// taking the values it reads from the reference tables. An empty (NULL) input is an empty
// std::optional; the functions say which inputs count as 0 when empty and which make the
// figure itself empty.
//
// Rounding is to two decimals, half away from zero on the decimal value (roundTo), where
// the figure says so; the needs of P2O5, K2O and MgO are first rounded to whole kilograms.
#include <optional>

namespace kes::plan {

using Value = std::optional<double>;

// 0 for an empty value (the inputs that the plan treats as absent).
inline double orZero(const Value &v) { return v.value_or(0.0); }

// ---- Nitrogen (Field_1 .. Field_7)

// Spring mineral nitrogen in the soil, 0-60 cm, kg N/ha:
// t_type_plant.res x t_soil_category.res (an empty factor counts as 0).
double nitrogenReserve(const Value &plantKindRes, const Value &soilRes);

// Nitrogen need of the planned yield, kg N/ha: plon_t x t_culture.pobr_skladnik, capped at
// t_culture.redukcja unless that is 0 (an empty cap leaves the product uncapped). Empty when
// the yield or the uptake is missing.
Value nitrogenNeed(const Value &yieldT, const Value &uptakePerT, const Value &reductionCap);

// Maximum nitrogen dose, kg N/ha: t_culture.max_daw_n_m lowered by the soil's share
// t_soil_category.coef_n and by 20 kg N/ha for a legume (t_culture.id_bob). Empty inputs count as 0.
double maximumDose(const Value &maxDose, const Value &soilCut, const Value &legume);

// Nitrogen the crop finds without fertilising, kg N/ha: the soil reserve, what the previous
// crop left (t_quantity_n_after_legumes.quantity) and 15 % of the nitrogen of last year's
// manure (col_tn_przed x t_list_natural.col_Azot_tn). Empty inputs count as 0.
double nitrogenSupply(double reserve, const Value &previousCropN, const Value &manureDoseT, const Value &manureNPerT);

// The need as a share of the maximum, per cent, two decimals; empty without a need or with
// a maximum of 0 (then the nitrogen figures are not written at all).
Value needShareOfMaximum(const Value &need, double maximum);

// Nitrogen that may still be applied per hectare (Field_6), two decimals, never below 0.
double doseToApplyPerHa(double need, double supply);
// The same on the whole fertilised area (Field_7): the unrounded difference times the area,
// then rounded; never below 0.
double doseToApplyOnPlot(double need, double supply, double areaHa);

// ---- Soil groups

// The agronomic soil group of a soil category for the lime need (t_type_acidity columns).
enum class LimeSoil { VeryLight, Light, Medium, Heavy, None };
LimeSoil limeSoilGroup(const Value &soilCategory);
// The soil group for the magnesium need (t_content_comp columns MgO_g_*). Categories 13
// and 14 count as very light and 15 as light here, unlike the lime groups.
enum class MagnesiumSoil { VeryLight, Light, Medium, Heavy, Organic, None };
MagnesiumSoil magnesiumSoilGroup(const Value &soilCategory);

// ---- Nutrient needs

// Lime need, t CaO/ha, not rounded: the acidity class's need for the lime soil group
// (t_type_acidity.g_b_l / g_l / g_s / g_c) x t_culture.CaO_coef x t_soil_category.coef_CaO;
// 0 for a category outside the four groups; empty when an input of the product is empty.
struct AcidityNeeds { Value veryLight, light, medium, heavy; };
Value limeNeed(LimeSoil group, const AcidityNeeds &acidity, const Value &cropCoef, const Value &soilCoef);

// Magnesium need, kg MgO/ha: the Mg class's multiplier for the magnesium soil group
// (t_content_comp.MgO_g_*) x the crop group's uptake (t_group_culture_All.MgO) x yield x 10,
// minus the after-effect of last year's manure (col_tn_przed x t_group_ob_przed.MgO x 10,
// empty = 0), rounded to whole kg, x t_soil_category.coef_MgO x t_culture.MgO_coef, two
// decimals. May be negative. Empty when an input of the product is empty.
struct MagnesiumClass { Value veryLight, light, medium, heavy, organic; };
Value magnesiumNeed(MagnesiumSoil group, const MagnesiumClass &content, const Value &groupUptake, const Value &yieldT,
                    const Value &manureDoseT, const Value &manureAfterEffect, const Value &soilCoef, const Value &cropCoef);

// Phosphorus or potassium need, kg/ha: the crop group's uptake (t_group_culture_All.P2O5 or
// K2O) x yield x 10 x the content class's multiplier (t_content_comp.P2O5_coef or K2O_coef),
// minus col_tn_przed x the manure group's after-effect (t_group_ob_przed.P2O5_coef or
// K2O_coef) x 10 (empty = 0), rounded to whole kg, x the soil's and the crop's multipliers,
// two decimals. May be negative. Empty when an input of the product is empty.
Value phosphorusOrPotassiumNeed(const Value &groupUptake, const Value &yieldT, const Value &contentCoef,
                                const Value &manureDoseT, const Value &manureAfterEffect, const Value &soilCoef,
                                const Value &cropCoef);

// Nitrogen check value N_bilans, kg N/ha. U = t_group_culture_All.N x yield x 10 (0 when the
// crop has no group); manure N = t_group_ob_przed.N_coef x col_tn_przed x 10 (empty = 0);
// N = round(U - manure N + 0.01) to whole kg; N_bilans = ((N + manure N) x area x 1.01 -
// U x area) / area, two decimals. Empty for an area of 0 or a missing yield.
Value nitrogenCheck(bool cropHasGroup, const Value &groupN, const Value &yieldT, const Value &manureDoseT,
                    const Value &manureNCoef, const Value &areaHa);

// ---- Balance of the register (update_N_pn)

// Effective nitrogen of one natural application, kg N/ha, two decimals: dose x nitrogen per
// t x the term's share (J in the autumn term 1, W otherwise).
double effectiveNaturalN(double doseT, double nPerT, int term, const Value &autumnShare, const Value &springShare);

// Coverage of the need, per cent, two decimals: effective nitrogen over the dose that may be
// applied (Field_6) or, when nothing may be applied, over the maximum dose (Field_3). Empty
// when that divisor is 0 or empty.
Value coverage(double effectiveN, const Value &doseToApply, const Value &maximum);

// ---- Register rows

// Mineral amount on the fertilised area, kg: area x kg/ha, plus 0.0001 so that a half is
// rounded up, to one decimal at most.
double mineralAmountOnPlot(const Value &areaHa, const Value &kgPerHa);

} // namespace kes::plan
