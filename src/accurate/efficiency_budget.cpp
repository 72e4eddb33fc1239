/*
 * Computes the feed budget by building the lit aperture with designAperture and passing it to
 * budgetOf. When the aperture is rejected, the efficiencies are NaN.
 */
#include "accurate/efficiency_budget.h"

#include <limits>

#include "accurate/design_aperture.h"

namespace gregorian {

FeedBudget computeFeedBudget(const GregorianDesign& design, const FeedModel& feed,
                             const BudgetInputs& inputs,
                             std::optional<double> wavelength) {
  const std::optional<AccurateAperture> lit =
      designAperture(design, feed, inputs, wavelength);
  if (!lit) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The braces fill the first five members in declaration order.
    return {kNaN, kNaN, kNaN, kNaN, kNaN};
  }
  return budgetOf(*lit);
}

}  // namespace gregorian
