#pragma once
// A study as the lines of an answer file: what a user would type into the
// dialog to get the same log and exports, so that a study can run through
// the dialog itself.
//
// The dialog asks for the unit again for every spline object and angular
// pattern; a study has one unit, given for all of them. It offers a feed's
// U-space patterns before its angular ones: a feed's patterns are typed in
// that order, each kind in the order of the file. Consecutive designs with
// the same focal length and diameter share one entry of the dialog's outer
// loop (F and D typed once, the next subreflector diameter asked), as a user
// at the dialog would type them.

#include <cstddef>
#include <string>
#include <vector>

#include "study/study.h"

namespace gregorian {

// The lines, or why the study has none: it still has lists or free values
// (its combinations have lines), or a feed the dialog cannot take (a law
// other than the dialog's beamwidth law, a phase centre offset).
struct AnswerLines {
  std::vector<std::string> lines;
  std::string refusal;  // empty when lines hold the answers
};

// Every design of the study in order: the log name first, the designs, then
// 0 for the next subreflector diameter and 0 for the next focal length.
AnswerLines answerLines(const Study& study);

// One design (0-based) alone, with the log name first and the two 0 lines
// at the end.
AnswerLines answerLines(const Study& study, std::size_t design);

}  // namespace gregorian
