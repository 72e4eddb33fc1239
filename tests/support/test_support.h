#pragma once
// Helpers shared by the unit tests.

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "format/record.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "report/text_report.h"

namespace gregorian {

// A design as the dialog computes it from the four typed values, as the
// first design of a run (a typed f/D of 0 then keeps the half angle 0).
inline DesignedAntenna designFor(float focalLength, float mainDiameter, float subDiameter,
                                 float typedFD, float previousHalfAngle = 0.0f) {
  return computeDesign({focalLength, mainDiameter, subDiameter, typedFD},
                       previousHalfAngle);
}

// A design of a table of cases: its name and the four typed values.
struct NamedDesign {
  const char* label;
  float F;
  float D;
  float Ds;
  float typedFD;

  GregorianDesign design() const { return designFor(F, D, Ds, typedFD).design; }
};

// Appends what is written through it to a shared transcript, each line
// marked with the destination it went to ("C|..." or "L|..."), so that the
// order in which two destinations receive their lines is visible.
class TaggingBuffer : public std::streambuf {
 public:
  TaggingBuffer(std::string& transcript, char tag) : transcript_(transcript), tag_(tag) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (lineStart_) transcript_ += std::string{tag_, '|'};
    transcript_ += static_cast<char>(c);
    lineStart_ = c == '\n';
    return c;
  }

 private:
  std::string& transcript_;
  char tag_;
  bool lineStart_ = true;
};

// text as a TaggingBuffer with this tag records it: each line prefixed.
inline std::string tagLines(char tag, std::string_view text) {
  std::string tagged;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart) tagged += std::string{tag, '|'};
    tagged += c;
    lineStart = c == '\n';
  }
  return tagged;
}

// A console, a log and standard error whose lines land, tagged, in one
// transcript.
struct TaggedDestinations {
  std::string transcript;
  TaggingBuffer consoleBuffer{transcript, 'C'};
  TaggingBuffer logBuffer{transcript, 'L'};
  TaggingBuffer warningsBuffer{transcript, 'W'};
  std::ostream consoleStream{&consoleBuffer};
  std::ostream logStream{&logBuffer};
  std::ostream warningsStream{&warningsBuffer};
  Destination console{consoleStream};
  Destination log{logStream};
  Destination warnings{warningsStream};
  TextReport report{{.console = console, .log = log, .warnings = warnings}};
};

// Standard error for tests of results that are not expected to warn: any
// line written there fails the test.
class NoWarningsBuffer : public std::streambuf {
 protected:
  int overflow(int c) override {
    ADD_FAILURE() << "unexpected warning text: " << static_cast<char>(c);
    return c;
  }
};

inline Destination& noWarnings() {
  static NoWarningsBuffer buffer;
  static std::ostream stream(&buffer);
  static Destination destination(stream);
  return destination;
}

}  // namespace gregorian
