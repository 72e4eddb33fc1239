#pragma once
// The record writer as it was when every field went through snprintf and
// every write parsed its layout: the reference that the integer formatting
// must match byte for byte, and the "before" of the benchmark. printf renders
// the exact binary value of the widened float and rounds exact halves to
// even; the rules around it (sign of zero, optional zero, non-finite words,
// asterisks) are the program's own.
//
// Not for the program: it allocates for every field.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "format/record.h"

namespace gregorian::reference {

void appendFixed(std::string& out, float value, int w, int d);
void appendExponent(std::string& out, float value, int w, int d);
void appendScaledExponent(std::string& out, float value, int w, int d);
void appendInteger(std::string& out, std::int32_t value, int w);
void appendText(std::string& out, std::string_view text, int w);

// appendFixed of a finite value in two steps, so that one printf serves every
// width of the same d: the text of the value with d digits after the point,
// then that text fitted to a width.
std::string fixedText(float value, int d);
void appendFixedText(std::string& out, std::string text, int w);

void renderRecord(std::string& out, std::string_view layout,
                  std::initializer_list<FieldValue> values);

}  // namespace gregorian::reference
