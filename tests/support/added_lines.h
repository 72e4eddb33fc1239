#pragma once
// The lines an option adds to a session: those of the session with it that
// the same session without it lacks. Every line of the session without the
// option must stand in the other, in order, or the option changed it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gregorian {

inline std::vector<std::string> addedLines(const std::string& with,
                                           const std::string& without,
                                           const std::string& option) {
  std::vector<std::string> added;
  std::istringstream a(with);
  std::istringstream b(without);
  std::string lineB;
  bool haveB = static_cast<bool>(std::getline(b, lineB));
  for (std::string lineA; std::getline(a, lineA);) {
    if (haveB && lineA == lineB) {
      haveB = static_cast<bool>(std::getline(b, lineB));
    } else {
      added.push_back(lineA);
    }
  }
  EXPECT_FALSE(haveB) << "a line of the session without " << option
                      << " is missing: " << lineB;
  return added;
}

}  // namespace gregorian
