#pragma once
// The one failure that ends a run: input that cannot be read in a script, the
// end of input, a file that cannot be created or written. It travels up to
// the dialog, which writes its message as one line on standard error.

#include <stdexcept>
#include <string>

namespace gregorian {

// The message names what failed and the file, e.g.
// "cannot write the report log (report.log): No space left on device".
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An answer that cannot be read as asked for (letters for a number, a point in
// an integer). Fatal in a script; at a terminal the question is asked again.
class UnreadableAnswer : public FatalError {
 public:
  using FatalError::FatalError;
};

// ": reason" for an errno value, for the end of a failure's message; nothing
// when the library left no reason.
std::string systemReason(int error);

}  // namespace gregorian
