#pragma once
// The kinds of far-field table, one list for the study that asks for them
// and the pictures that draw them.

namespace gregorian {

// A table against u = sin(theta) D/lambda, or against the angle theta at a
// frequency.
enum class PatternKind { USpace, Angular };

}  // namespace gregorian
