#pragma once
// The results of one combination of a study: the design the dialog computes
// from its values and, for each feed, the dialog's spillover and taper (for
// the dialog's own law) beside the accurate budget, with gain and beam
// figures at the frequency of each angular pattern. A function of the study
// and the combination's index alone, so that any thread may compute any
// combination and get the same bits.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accurate/beam.h"
#include "accurate/efficiency_budget.h"
#include "dialog_method/efficiency.h"
#include "feeds/measured_feed.h"
#include "geometry/design.h"
#include "study/combinations.h"
#include "study/study.h"

namespace gregorian {

// The measured patterns a study's feeds read, each read once before the
// run and shared, unchanged, by every thread.
class MeasuredPatterns {
 public:
  // Reads every pattern file of the study, names taken in folder. Returns
  // what is wrong with the first that cannot be read, as its reader says;
  // empty when all were read.
  std::string load(const Study& study, const std::filesystem::path& folder);

  // The feed of a file that load read; nullptr for another.
  const MeasuredFeed* find(const std::string& name) const;

 private:
  std::map<std::string, std::shared_ptr<const MeasuredFeed>> feeds_;
};

// The figures of the accurate budget at one angular pattern's frequency.
struct FrequencyFigures {
  float frequencyGHz = 0.0f;
  BeamFigures figures;
};

struct FeedResults {
  std::size_t feed = 0;  // 0-based in its design
  // Spillover and taper as the dialog gives them, for the dialog's law.
  std::optional<FeedLosses> legacy;
  // At the first angular pattern's wavelength, which matters only with a
  // phase centre offset.
  FeedBudget budget;
  // That pattern's frequency, GHz; none without an angular pattern.
  std::optional<float> budgetFrequencyGHz;
  std::vector<FrequencyFigures> frequencies;  // the feed's angular patterns, in order
  // What the budget of this feed cannot say, or says only with a caveat,
  // one warning's text each (without the program's prefix): a measured
  // table's notes and where it ends.
  std::vector<std::string> warnings;
};

struct CombinationResults {
  std::uint64_t index = 0;  // 0-based in the study
  std::size_t design = 0;   // 0-based in the study
  // The value of each trade-study key of the study (none for a study of one
  // design as it stands).
  std::vector<std::size_t> choices;
  // The combination as a study of its one design, holding its values.
  Study values;
  // False for a design that cannot be built (checkDesign): its dimensions
  // and every result are then left out.
  bool possible = false;
  GregorianDesign dimensions;
  std::vector<FeedResults> feeds;
};

// Combination index (below combinationCount) of study.
CombinationResults computeCombination(const Study& study, std::uint64_t index,
                                      const MeasuredPatterns& patterns);

// The results of a study of one design, as it stands (its free values at
// whatever they hold).
CombinationResults computeDesignResults(const Study& one,
                                        const MeasuredPatterns& patterns);

// The model of a feed of the study: its law with its parameters, a measured
// pattern from patterns (shared, not copied); nullptr for a feed without
// the parameters of its law. edgeAngleDeg: the subreflector's half angle
// seen from the phase centre, where a Gaussian feed given taper_angle =
// "edge" has its taper.
std::shared_ptr<const FeedModel> feedModelOf(
    const StudyFeed& feed, const MeasuredPatterns& patterns,
    double edgeAngleDeg = std::numeric_limits<double>::quiet_NaN());

// The obstruction and surface error the study gives every budget, in
// double precision.
BudgetInputs studyBudgetInputs(const Study& study);

// The wavelength, in the study's unit, of a frequency in GHz; NaN for a
// frequency that is not positive.
double studyWavelength(const Study& study, const Real& frequencyGHz);

}  // namespace gregorian
