#pragma once
// A measured feed pattern read from its file, where the study's input is
// read, into the numbers the measured feed takes: a text table of angle
// (degrees, from 0 ascending), level (dB) and optionally phase (degrees; a
// jump of more than 180 degrees between rows is taken as a wrap and
// unwrapped).
//
// File format: one row a line, columns separated by blanks or commas, `#`
// starts a comment that runs to the end of the line; lines without columns
// are skipped. Every row has the same two or three columns. A UTF-8 byte
// order mark at the start is skipped.

#include <optional>
#include <string>
#include <string_view>

#include "feeds/measured_feed.h"

namespace gregorian {

// Levels beyond this many dB either side of the peak are no measurement.
inline constexpr double kLargestLevelDb = 1000.0;

// The outcome of reading a table: the pattern, or why there is none as one
// line "<file> line <n>: <reason>" (only "<file>: <reason>" when the file
// cannot be read at all).
struct MeasuredPatternRead {
  std::optional<MeasuredPattern> pattern;
  std::string error;
};

// Reads the table from text already in memory; fileName only names it in
// the messages.
MeasuredPatternRead parseMeasuredPattern(std::string_view text,
                                         std::string_view fileName);

// Reads the table from the file at path.
MeasuredPatternRead readMeasuredPattern(const std::string& path);

}  // namespace gregorian
