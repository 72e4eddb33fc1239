#include "study_runs/optimum_search.h"

#include <cmath>
#include <limits>

#include "numerics/bounded_search.h"
#include "study/combinations.h"

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<FreeValue> freeValuesOf(const Study& study, std::size_t design) {
  std::vector<FreeValue> free;
  for (const FreeValue& value : study.freeValues) {
    if (static_cast<std::size_t>(value.field.design) == design) free.push_back(value);
  }
  return free;
}

// The feed whose figure is the goal, or -1 when the design has none.
std::int32_t goalFeed(const Design& design, const std::vector<FreeValue>& free) {
  for (const FreeValue& value : free) {
    if (value.field.feed >= 0) return value.field.feed;
  }
  return design.feeds.empty() ? -1 : 0;
}

bool hasAngularPattern(const Feed& feed) {
  for (const Pattern& pattern : feed.patterns) {
    if (pattern.kind == PatternKind::Angular) return true;
  }
  return false;
}

double goalOf(const CombinationResults& results, std::size_t feed, Goal goal) {
  if (!results.possible || feed >= results.feeds.size()) return kNaN;
  const FeedResults& figures = results.feeds[feed];
  if (goal == Goal::ApertureEfficiency) return figures.budget.apertureEfficiency;
  return figures.frequencies.empty() ? kNaN : figures.frequencies.front().figures.gainDbi;
}

// The study of one design with its free values set to values.
Study withValues(const Study& one, const std::vector<FreeValue>& free,
                 const std::vector<Real>& values) {
  Study set = one;
  for (std::size_t i = 0; i < free.size(); ++i) {
    FieldRef field = free[i].field;
    field.design = 0;
    assign(set, field, values[i]);
  }
  set.freeValues.clear();
  return set;
}

}  // namespace

std::string_view goalKey(Goal goal) {
  return goal == Goal::Gain ? "gain_dbi" : "aperture_efficiency";
}

std::vector<StudyError> checkObjective(const Study& study) {
  std::vector<StudyError> errors;
  if (!study.optimise) return errors;
  const Place& place = study.optimise->place;
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    const Design& design = study.designs[d];
    const std::vector<FreeValue> free = freeValuesOf(study, d);
    const std::string which = "design " + std::to_string(d + 1);
    const std::int32_t feed = goalFeed(design, free);
    if (feed < 0) {
      errors.push_back({design.place, where(study, design.place),
                        "\"optimise\" needs a feed in " + which});
      continue;
    }
    for (const FreeValue& value : free) {
      if (value.field.feed >= 0 && value.field.feed != feed) {
        errors.push_back({value.place, where(study, value.place),
                          "the free values of " + which + " must belong to one feed"});
      }
    }
    if (study.optimise->goal == Goal::Gain &&
        !hasAngularPattern(design.feeds[static_cast<std::size_t>(feed)])) {
      errors.push_back({place, where(study, place),
                        "\"gain\" needs an angular pattern (its frequency) in feed " +
                            std::to_string(feed + 1) + " of " + which});
    }
  }
  return errors;
}

std::vector<DesignOptimum> findOptima(const Study& study,
                                      const MeasuredPatterns& patterns) {
  std::vector<DesignOptimum> optima;
  const Goal goal = study.optimise ? study.optimise->goal : Goal::ApertureEfficiency;
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    DesignOptimum optimum;
    optimum.design = d;
    optimum.free = freeValuesOf(study, d);
    optimum.feed = static_cast<std::size_t>(
        std::max<std::int32_t>(goalFeed(study.designs[d], optimum.free), 0));
    Combination combination;
    combination.design = d;
    combination.choices.assign(study.axes.size(), 0);
    const Study one = combinationStudy(study, combination);

    // The search moves in double; the design takes each value as the float
    // the dialog would read, so that the optimum's design is one the dialog
    // can be given.
    const auto evaluate = [&](const std::vector<double>& x) {
      std::vector<Real> values;
      for (const double v : x) values.push_back(realFromValue(static_cast<float>(v)));
      return goalOf(computeDesignResults(withValues(one, optimum.free, values), patterns),
                    optimum.feed, goal);
    };
    std::vector<Bounds> box;
    for (const FreeValue& value : optimum.free) {
      box.push_back(
          {static_cast<double>(value.min.value), static_cast<double>(value.max.value)});
    }
    SearchResult found;
    if (box.size() == 1) {
      found = maximiseOne([&](double x) { return evaluate({x}); }, box[0]);
    } else if (box.size() == 2) {
      found = maximiseTwo(
          [&](double x, double y) {
            return evaluate({x, y});
          },
          {box[0], box[1]});
    } else {
      found.value = evaluate({});
      found.evaluations = 1;
    }
    std::vector<Real> values;
    for (const double v : found.at)
      values.push_back(realFromValue(static_cast<float>(v), {}));
    optimum.evaluations = found.evaluations;
    optimum.results =
        computeDesignResults(withValues(one, optimum.free, values), patterns);
    // No point had the goal: there is no optimum, and no design stands for
    // it (the search's result is only the middle of the box).
    if (std::isnan(found.value)) {
      optimum.results.possible = false;
      optimum.results.feeds.clear();
    } else {
      optimum.chosen = values;
    }
    // Without lists, combination d is design d.
    optimum.results.index = d;
    optimum.results.design = d;
    optimum.value = goalOf(optimum.results, optimum.feed, goal);
    optima.push_back(std::move(optimum));
  }
  return optima;
}

}  // namespace gregorian
