#pragma once
// Reading a study file (TOML) with its KEY=VALUE overrides into a Study,
// or the list of what is wrong. A pure function of its arguments: the
// filesystem is consulted later (study_file_checks.h).
//
// Numbers are read from the file's own text as the dialog reads a typed
// number, so that a study and an answer file give the same float; integers
// are accepted where reals are. A TOML number the dialog cannot read as
// written keeps its value under a text it can: 1_800 becomes 1800, 0x10
// becomes 16. inf and nan are refused.
//
// Overrides, applied in argument order, each on what the earlier left:
// - a bare name ("level=10") replaces the value wherever that key stands, in
//   any table; a key that stands nowhere is added only when it is a key of
//   the study's top level ("detail=true"), and refused otherwise;
// - a dotted path with 1-based indices ("design.1.feed.2.level=10") replaces
//   that one value, or adds the key to the table the path leads to when the
//   table lacks it; the table itself must exist;
// - the value is TOML ("log=\"x.log\"", "feed_angle=[100,110]").
//
// Trade-study values: a number given as a list ([100, 110, 120]) or as
// { from = 100, to = 140, step = 2 } (the values a table of that range would
// have as rows, "to" included by the dialog's rule). A key whose single value
// is already a list (machining, range) is varied only by a list of such
// lists: machining = [[0, 180, 20], [0, 180, 10]].
//
// Free values for the optimiser: { min = 80, max = 160 } for a design's
// focal_length, diameter, subreflector_diameter, feed_angle or f_over_d, or a
// feed's beamwidth, level, taper or q; at most two in a design, with
// "optimise" given, and not in a study with trade-study lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace gregorian {

struct StudyReading {
  std::optional<Study> study;      // when nothing is wrong
  std::vector<StudyError> errors;  // in the order of their places
};

// text is the file's content, fileName the name it was given as (messages
// and the default log name use it), overrides the KEY=VALUE arguments,
// numbered from 1 in messages.
StudyReading readStudy(std::string_view text, const std::string& fileName,
                       const std::vector<std::string>& overrides);

}  // namespace gregorian
