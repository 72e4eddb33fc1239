#pragma once
// The best design of a study with free values: for each design, its free
// values (one or two) chosen within their bounds so that the goal is
// largest, by the bounded search of bounded_search.h.
//
// The goal is a figure of one feed of the design: the feed that holds a
// free value, or else the first. "aperture_efficiency" is the product of
// the feed's budget (spillover, illumination, phase, blockage: the surface
// loss scales every design alike); "gain" is the gain at the frequency of
// that feed's first angular pattern. A design that cannot be built, or a
// figure that cannot be computed, is worse than any other.

#include <cstddef>
#include <string_view>
#include <vector>

#include "study/study.h"
#include "study_runs/row_evaluation.h"

namespace gregorian {

// What the goal needs of the study, checked before anything is written:
// each design a feed, the free values of a design in one feed, and for
// "gain" an angular pattern of that feed.
std::vector<StudyError> checkObjective(const Study& study);

// The goal's key ("aperture_efficiency" or "gain_dbi") and name.
std::string_view goalKey(Goal goal);

struct DesignOptimum {
  std::size_t design = 0;  // 0-based in the study
  std::size_t feed = 0;    // 0-based in the design: the feed of the goal
  std::vector<FreeValue> free;
  // A value for each of free, as the dialog reads it; empty when no design
  // within the bounds had the goal (none can be built, or the feed lights
  // none): there is no optimum then.
  std::vector<Real> chosen;
  double value = 0.0;  // the goal there; NaN when there is no optimum
  int evaluations = 0;
  // The design at the chosen values, as a study of its own; without an
  // optimum, the middle of the box with no results (possible false).
  CombinationResults results;
};

// The optimum of every design of the study (which checkObjective passed),
// in the study's order. Each design's search is independent of the others.
std::vector<DesignOptimum> findOptima(const Study& study,
                                      const MeasuredPatterns& patterns);

}  // namespace gregorian
