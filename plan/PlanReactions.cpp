/*
 * Keeps a mineral application's amount on the plot in step with its dose per hectare: a reaction
 * on the dose column recomputes the amount from the area of the plot dataset's current row.
 */
#include "PlanReactions.h"

#include "DataModule.h"
#include "PlotFigures.h"

namespace kes::plan {

namespace {
Value number(const QVariant &v)
{
    // An invalid or null field reads as empty rather than as 0.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}
} // namespace

void installPlanReactions(TDM &dm)
{
    Dataset *plan = dm.t_plan_nawozovy;
    dm.t_plan_nawozovy_mineral->setFieldReaction(QStringLiteral("col_naw_mineral_tn_ga"), [plan](Dataset &ds) {
        // With the plot dataset closed or without rows, the area passed on is empty.
        const Value area = plan->isOpen() && !plan->isEmpty() ? number(plan->value(QStringLiteral("pow_h"))) : Value();
        ds.setValue(QStringLiteral("col_naw_mineral_tn_pow"),
                    mineralAmountOnPlot(area, number(ds.value(QStringLiteral("col_naw_mineral_tn_ga")))));
    });
}

} // namespace kes::plan
