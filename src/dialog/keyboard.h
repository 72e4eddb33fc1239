#pragma once
// Keyboard input of the dialog: yes/no answers, file names and numbers typed
// in free form. An answer that cannot be read as asked for throws
// UnreadableAnswer; the end of input and an overlong line throw FatalError.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <istream>
#include <string>
#include <string_view>

#include "format/typed_number.h"
#include "io/fatal_error.h"

namespace gregorian {

// One slot of a free-form list: a single-precision real or a 32-bit integer.
struct NumberSlot {
  enum class Kind { Real, Integer };
  Kind kind;
  float* real = nullptr;
  std::int32_t* integer = nullptr;

  NumberSlot(float& v) : kind(Kind::Real), real(&v) {}
  NumberSlot(std::int32_t& v) : kind(Kind::Integer), integer(&v) {}
};

// Lines longer than this are refused: input that never ends a line must not
// grow memory without bound.
inline constexpr std::size_t kMaxLineLength = 65536;

class Keyboard {
 public:
  // beforeRead runs before every line is read, so that everything written so
  // far is on screen and on disk while the program waits.
  Keyboard(std::istream& in, std::function<void()> beforeRead,
           std::string sourceName = "standard input");

  // The next line without its terminator (a carriage return before the line
  // end is dropped). Throws FatalError at end of input.
  std::string readLine(std::string_view what);

  // A file name: the whole line with trailing blanks removed; a blank line
  // asks again after writing nothing (the caller repeats its prompt).
  // Returns an empty string for a blank line.
  std::string readName(std::string_view what);

  // Free-form list: values separated by blanks, commas or line ends; blank
  // lines are passed over; the rest of the last line read is discarded.
  void readNumbers(std::string_view what, std::initializer_list<NumberSlot> slots);

 private:
  int nextCharacter(std::streambuf& buffer, std::string_view what) const;

  std::istream& in_;
  std::function<void()> beforeRead_;
  std::string sourceName_;
};

// The answer code of one typed line: 1 yes (y Y s S d D j J), -1 no (n N),
// 0 neither; the first recognised letter among the first 20 characters decides.
int NYES(Keyboard& keyboard);

// The answer code of an already read line, by the same rule.
int answerCode(std::string_view line);

}  // namespace gregorian
