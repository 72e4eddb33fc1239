#include "study_runs/optimum_search.h"

#include <cmath>
#include <limits>

#include "numerics/bounded_search.h"
#include "study/combinations.h"
#include "study/goals.h"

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
std::int32_t goalFeed(const StudyDesign& design, const std::vector<FreeValue>& free) {
  for (const FreeValue& value : free) {
    if (value.field.feed >= 0) return value.field.feed;
  }
  return design.feeds.empty() ? -1 : 0;
}

bool hasAngularPattern(const StudyFeed& feed) {
  for (const Pattern& pattern : feed.patterns) {
    if (pattern.kind == PatternKind::Angular) return true;
  }
  return false;
}

double goalOf(const CombinationResults& results, std::size_t feed, Goal goal) {
  if (!results.possible || feed >= results.feeds.size()) return kNaN;
  const FeedResults& figures = results.feeds[feed];
  switch (goal) {
    case Goal::ApertureEfficiency:
      return figures.budget.apertureEfficiency;
    case Goal::Gain:
      return figures.frequencies.empty() ? kNaN
                                         : figures.frequencies.front().figures.gainDbi;
  }
  return kNaN;
}

// The goal as the bounded search seeks it: the larger the better.
double towardsLargest(Goal goal, double value) {
  switch (goalRow(goal).direction) {
    case GoalDirection::Largest:
      return value;
  }
  return value;
}

// What the goal needs of the design's feed beyond the feed itself; empty
// when the feed has it.
std::string missingNeed(Goal goal, const StudyFeed& feed) {
  switch (goalRow(goal).needs) {
    case GoalNeeds::StudyFeed:
      return {};
    case GoalNeeds::AngularPattern:
      return hasAngularPattern(feed) ? std::string()
                                     : "an angular pattern (its frequency)";
  }
  return {};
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

std::string_view goalKey(Goal goal) { return goalRow(goal).key; }

std::vector<StudyError> checkObjective(const Study& study) {
  std::vector<StudyError> errors;
  if (!study.optimise) return errors;
  const Place& place = study.optimise->place;
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    const StudyDesign& design = study.designs[d];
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
    const Goal goal = study.optimise->goal;
    const std::string missing =
        missingNeed(goal, design.feeds[static_cast<std::size_t>(feed)]);
    if (!missing.empty()) {
      errors.push_back({place, where(study, place),
                        "\"" + std::string(goalRow(goal).word) + "\" needs " + missing +
                            " in feed " + std::to_string(feed + 1) + " of " + which});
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
      return towardsLargest(
          goal,
          goalOf(computeDesignResults(withValues(one, optimum.free, values), patterns),
                 optimum.feed, goal));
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
