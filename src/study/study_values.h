#pragma once
// Every number a study may vary or leave free, in one table: its key in the
// study file, its unit, the rule the dialog's reading puts on it, where it
// is stored, and how the runs treat it. A new value is one Field and one
// row of kStudyValues (study_values.cpp); the reader, the rules, the results
// table and the pictures read the row.

#include <array>
#include <cstddef>
#include <string_view>

#include "study/study.h"

namespace gregorian {

// The form of a value.
enum class ValueShape { Real, StepRange, CountRange };

// What a value is measured in; a picture's axis names it.
enum class ValueUnit { StudyLength, Degrees, Decibels, GigaHertz, None };

// What the dialog cannot take as it stands (a focal length of 0 ends its
// loop, an f/D of 0 keeps the previous angle).
enum class ValueRule { Any, Positive, NotNegative };

struct StudyValue {
  Field field;
  std::string_view key;
  ValueShape shape;
  ValueUnit unit;
  ValueRule rule;
  // Whether the value changes the design's geometry (an optimum's rules
  // check the designs its free values make).
  bool shapesDesign;
  // Whether the results table has a column of its own for the value (a
  // single number of the study, a design or a feed); a trade-study key of
  // any other value gets a column under its path.
  bool ownColumn;
  // Where the value is stored: the setter of its shape; nothing happens
  // where the study has no such design, feed, pattern, sweep or export.
  void (*setReal)(Study&, const FieldRef&, const Real&);
  void (*setStepRange)(Study&, const FieldRef&, const StepRange&);
  void (*setCountRange)(Study&, const FieldRef&, const CountRange&);
};

inline constexpr std::size_t kFieldCount =
    static_cast<std::size_t>(Field::SweepRange) + 1;

const StudyValue& studyValue(Field field);

// The unit's label as a picture's axis shows it ("in", "degrees"); empty for
// a value without unit or a study without one.
std::string_view unitLabel(const Study& study, ValueUnit unit);

}  // namespace gregorian
