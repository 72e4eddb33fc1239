/*
 * Computes the results of one combination of a study. computeCombination locates the combination,
 * reduces the study to that combination's single design and passes it to computeDesignResults.
 * That function builds the design's dimensions, stops when checkDesign finds a fault, and
 * otherwise runs feedResults for each feed. Measured patterns are read beforehand by
 * MeasuredPatterns::load and later only looked up.
 */
#include "study_runs/row_evaluation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <system_error>

#include "accurate/design_aperture.h"
#include "report/warnings.h"
#include "study/feed_catalog.h"
#include "study/pattern_file.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool possibleDesign(const GregorianDesign& design) {
  // The design counts as buildable only when none of these four faults is set.
  const DesignFaults faults = checkDesign(design);
  return !faults.mainDiameterNotPositive && !faults.subNotBelowMain &&
         !faults.feedAngleNotBelow180 && !faults.dimensionsNotFinite;
}

std::optional<double> accurateOptional(const std::optional<Real>& real) {
  if (!real) return std::nullopt;
  return accurateValue(*real);
}

FeedResults feedResults(const Study& one, const StudyDesign& design,
                        const GregorianDesign& dimensions, std::size_t f,
                        const MeasuredPatterns& patterns) {
  const StudyFeed& feed = design.feeds[f];
  FeedResults results;
  results.feed = f;
  // Only the dialog's beamwidth law, with both its beamwidth and its level, gets the dialog's
  // spillover and taper; other feeds leave legacy empty.
  if (feed.model == FeedLawKind::Beamwidth && feed.beamwidth && feed.level) {
    // As the dialog applies a typed feed to the design's aperture.
    ApertureDistribution aperture;
    tabulateAperture(dimensions, aperture);
    illuminate(dialogFeed, {feed.beamwidth->value, feed.level->value},
               dimensions.feedHalfAngle, aperture);
    results.legacy = FeedLosses{aperture.spilloverLossDb, aperture.amplitudeTaperDb};
  }

  BudgetInputs inputs = studyBudgetInputs(one);
  // A feed's own phase centre offset replaces the value that studyBudgetInputs left in inputs.
  if (feed.phaseCentreOffset)
    inputs.phaseCentreOffset = accurateValue(*feed.phaseCentreOffset);
  std::vector<const Pattern*> angular;
  for (const Pattern& pattern : feed.patterns) {
    if (pattern.kind == PatternKind::Angular) angular.push_back(&pattern);
  }
  // The edge angle is computed only for a taper held at the subreflector edge; otherwise NaN is
  // passed.
  const std::shared_ptr<const FeedModel> model = feedModelOf(
      feed, patterns,
      feed.taperAtEdge ? edgeAngleDegrees(dimensions, inputs.phaseCentreOffset) : kNaN);
  std::optional<double> firstWavelength;
  // The budget uses the first angular pattern's wavelength. Without such a pattern there is no
  // wavelength, which matters only when the phase centre is offset, hence the warning.
  if (!angular.empty()) {
    firstWavelength = studyWavelength(one, angular.front()->frequency);
    results.budgetFrequencyGHz = angular.front()->frequency.value;
  } else if (inputs.phaseCentreOffset != 0.0) {
    results.warnings.emplace_back(
        "a phase centre offset needs a wavelength, and the feed has no angular pattern "
        "to give a frequency: no phase, blockage or aperture efficiency");
  }
  if (feed.model == FeedLawKind::Measured && feed.file) {
    if (const MeasuredFeed* measured = patterns.find(feed.file->value))
      results.warnings = measured->pattern().notes;
  }
  if (model) {
    if (std::string fault = feedEdgeFault(dimensions, *model, inputs); !fault.empty())
      results.warnings.push_back(std::move(fault));
  }
  constexpr FeedBudget kUnknown{kNaN, kNaN, kNaN, kNaN, kNaN};
  // A feed whose law lacks its parameters has no model and gets NaN for every budget figure.
  results.budget =
      model ? computeFeedBudget(dimensions, *model, inputs, firstWavelength) : kUnknown;
  for (const Pattern* pattern : angular) {
    FrequencyFigures figures;
    figures.frequencyGHz = pattern->frequency.value;
    if (model) {
      figures.figures = computeBeamFigures(dimensions, *model, inputs,
                                           studyWavelength(one, pattern->frequency));
    }
    // Once per frequency, as the dialog warns.
    const bool seen = std::any_of(results.frequencies.begin(), results.frequencies.end(),
                                  [&](const FrequencyFigures& earlier) {
                                    return earlier.frequencyGHz == figures.frequencyGHz;
                                  });
    // The comparison is exact on the float frequency. Example: patterns at 10, 12 and 10 GHz give
    // three entries but optics warnings only for 10 and 12.
    if (!seen) {
      for (std::string& text : opticsWarnings(figures.frequencyGHz, figures.figures))
        results.warnings.push_back(std::move(text));
    }
    results.frequencies.push_back(figures);
  }
  return results;
}

}  // namespace

std::string MeasuredPatterns::load(const Study& study,
                                   const std::filesystem::path& folder) {
  for (const StudyDesign& design : study.designs) {
    for (const StudyFeed& feed : design.feeds) {
      if (feed.model != FeedLawKind::Measured || !feed.file) continue;
      const std::string& name = feed.file->value;
      // A file shared by several feeds is read only once.
      if (feeds_.count(name) != 0) continue;
      MeasuredPatternRead read = readMeasuredPattern((folder / name).string());
      // Stops at the first failure and returns the reader's message; files read before it stay
      // loaded.
      if (!read.pattern) return read.error;
      feeds_[name] = std::make_shared<const MeasuredFeed>(std::move(*read.pattern));
    }
  }
  return {};
}

const MeasuredFeed* MeasuredPatterns::find(const std::string& name) const {
  const auto found = feeds_.find(name);
  return found == feeds_.end() ? nullptr : found->second.get();
}

std::shared_ptr<const FeedModel> feedModelOf(const StudyFeed& feed,
                                             const MeasuredPatterns& patterns,
                                             double edgeAngleDeg) {
  // A feed without a file, or whose file load did not read, passes nullptr to its law.
  const MeasuredFeed* measured = feed.file ? patterns.find(feed.file->value) : nullptr;
  return feedLaw(feed.model).make(feed, measured, edgeAngleDeg);
}

BudgetInputs studyBudgetInputs(const Study& study) {
  BudgetInputs inputs;
  inputs.blockageDiameter = accurateOptional(study.blockageDiameter);
  inputs.surfaceRms = accurateOptional(study.surfaceRms);
  return inputs;
}

double studyWavelength(const Study& study, const Real& frequencyGHz) {
  // Without a unit there is no length to express the wavelength in, so it is NaN.
  if (study.unit == nullptr) return kNaN;
  return wavelengthInUnit(accurateValue(frequencyGHz), exactMetres(*study.unit));
}

CombinationResults computeDesignResults(const Study& one,
                                        const MeasuredPatterns& patterns) {
  CombinationResults results;
  // values keeps the combination's inputs for the table even when the design cannot be built.
  results.values = one;
  if (one.designs.empty()) return results;
  const StudyDesign& design = one.designs.front();
  // The study refuses an f/D of 0, so no design keeps an earlier one's angle.
  const DesignInputs inputs{design.focalLength.value, design.diameter.value,
                            design.subDiameter.value, typedFOverD(design).value};
  results.dimensions = computeDesign(inputs, 0.0f).design;
  results.possible = possibleDesign(results.dimensions);
  // Feeds are evaluated only for a buildable design; otherwise feeds stays empty.
  if (!results.possible) return results;
  for (std::size_t f = 0; f < design.feeds.size(); ++f) {
    results.feeds.push_back(feedResults(one, design, results.dimensions, f, patterns));
  }
  return results;
}

CombinationResults computeCombination(const Study& study, std::uint64_t index,
                                      const MeasuredPatterns& patterns) {
  const Combination combination = locateCombination(study, index);
  CombinationResults results =
      computeDesignResults(combinationStudy(study, combination), patterns);
  // The placement fields come from the located combination and are set after computeDesignResults
  // returns.
  results.index = index;
  results.design = combination.design;
  results.choices = combination.choices;
  return results;
}

}  // namespace gregorian
