#pragma once
// The combinations of a trade study. Each design is studied on its own: its
// combinations are every choice of the values of the trade-study keys that
// apply to it (the study's own keys and the design's), the key that stands
// first in the file varying slowest; the designs follow one another in the
// file's order. A study without lists has one combination per design.
//
// Combination k is found from k alone, so that threads and shards can each
// take theirs without building the others.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "study/study.h"

namespace gregorian {

// Whether axis varies the values of design (0-based): keys of the study as a
// whole vary every design.
bool axisApplies(const Axis& axis, std::size_t design);

// The number of combinations, saturated at the largest uint64 value.
std::uint64_t combinationCount(const Study& study);

struct Combination {
  std::size_t design = 0;
  // For each axis of the study, the index of its value (0 for axes of other
  // designs).
  std::vector<std::size_t> choices;
};

// Combination index (0-based, below combinationCount).
Combination locateCombination(const Study& study, std::uint64_t index);

// The study of one combination: its design alone, every trade-study key set
// to its chosen value, no axes left. Free values stay, referring to the one
// design.
Study combinationStudy(const Study& study, const Combination& combination);

}  // namespace gregorian
