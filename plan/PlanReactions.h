#pragma once
// Reactions of the register datasets: a mineral application's amount on the fertilised
// area follows its amount per hectare in every editor, while the row is still being edited
// (whoever edits it posts it).
namespace kes {
class TDM;
}

namespace kes::plan {

// Installs the reactions on dm.t_plan_nawozovy_mineral; safe to call more than once.
void installPlanReactions(TDM &dm);

} // namespace kes::plan
