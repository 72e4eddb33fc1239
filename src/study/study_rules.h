#pragma once
// What a study may hold beyond its form: the values the dialog cannot take as
// they stand, the limits on tables and combinations, file names and the
// rules of free values. Each rule returns what is wrong, or an empty
// string.
//
// A value is refused only where the dialog would read it as something else
// (a focal length or subreflector diameter of 0 or less ends its loops, an
// f/D of 0 keeps the previous design's angle, a negative f/D is an angle) or
// where it would commit a run to more than a million rows or combinations.
// Designs the formulas cannot build are reported by the run, as in the
// dialog.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace gregorian {

// The most combinations a study may have, and the most rows of any table or
// export it asks for (the limit the dialog holds a typed range to).
inline constexpr std::uint64_t kMaxCombinations = 1000000;
inline constexpr std::int32_t kMaxStudyTableRows = 1000000;

std::string realRule(Field field, float value);

// A step of 0 or one that leads away from stop, or more rows than a table
// may have, by the dialog's row rule for the table field names.
std::string stepRangeRule(Field field, const StepRange& range);

// A count below 1, or more points than the export may hold.
std::string countRangeRule(Field field, const CountRange& range);

// { from, to, step }: a range of values with as many values as a table of
// that range has rows; each value must pass realRule.
std::string seriesRule(Field field, const StepRange& series);

// { min, max }: min below max, both passing realRule.
std::string freeRule(Field field, const Real& min, const Real& max);

// A name the dialog reads back as typed: not blank, no control characters,
// no trailing blank (the dialog drops it).
std::string fileNameRule(std::string_view name);

// The rules that concern the study as a whole: free values and the goal,
// and the number of combinations. (Outputs that would replace the study
// file or one another are the run's file plan's to find, by identity.)
std::vector<StudyError> checkStudy(const Study& study);

}  // namespace gregorian
