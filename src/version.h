#pragma once
// The program's version, one place for --version and the results files.
// The minor number grows with each release that adds options or outputs;
// the console, the log and the exports of a session without them do not
// change between releases.

#define GREGORIAN_VERSION "1.2.0"

namespace gregorian {

inline constexpr const char* kProgramVersion = GREGORIAN_VERSION;
inline constexpr const char* kVersionText = "gregorian " GREGORIAN_VERSION;

}  // namespace gregorian
