// Fuzzes the keyboard layer: yes/no answers, file names and free-form numbers.
//
// The first byte of the data is a schedule: its bits, taken three at a time,
// choose which read comes next (yes/no, name, one real, one integer, a
// start/stop/step list, a start/stop/count list, two reals); the rest of the
// data is the typed text. A byte 0xff in it is where the input stream fails. Besides
// crashes and sanitizer reports, every result is checked against an independent
// description of what the reader accepts, so that a reader which silently misreads is
// caught too.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "dialog/keyboard.h"
#include "failing_input.h"

namespace {

using gregorian::FatalError;
using gregorian::Keyboard;

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "input_fuzzer: %s for \"%.*s\"\n", what,
               static_cast<int>(text.size() > 200 ? 200 : text.size()), text.data());
  std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The accepted form of a real, written out independently of the reader:
// [+-] (digits [. digits*] | . digits) [(E|e|D|d) [+-] digits].
bool looksLikeReal(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++mantissaDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i == t.size()) return true;
  if (t[i] != 'E' && t[i] != 'e' && t[i] != 'D' && t[i] != 'd') return false;
  ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t exponentDigits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++exponentDigits;
  return exponentDigits > 0 && i == t.size();
}

// An integer: [+-] digits, within -2^31 .. 2^31-1 (compared as digit strings,
// so no conversion can overflow here).
bool looksLikeInteger(std::string_view t, bool& negative) {
  negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  for (char c : t) {
    if (!isDigit(c)) return false;
  }
  while (t.size() > 1 && t[0] == '0') t.remove_prefix(1);
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  return t.size() < limit.size() || (t.size() == limit.size() && t <= limit);
}

// A second, independent conversion of an accepted real (from_chars on float
// never rounds through double), compared bit for bit with the reader's.
void checkReal(std::string_view token, float value) {
  std::string text(token);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const char* first = text.data();
  if (*first == '+') ++first;
  float expected = 0.0f;
  const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), expected);
  if (ptr != text.data() + text.size()) fail("from_chars stopped early", token);
  if (ec == std::errc::result_out_of_range) {
    // Past the float range the reader gives an infinity, below it zero or the
    // nearest subnormal; either way the sign is kept.
    if (!(std::isinf(value) || std::fabs(value) <= 1.2e-38f)) {
      fail("out-of-range real read as an ordinary value", token);
    }
    return;
  }
  if (ec != std::errc()) fail("from_chars refused an accepted real", token);
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::memcpy(&a, &value, sizeof a);
  std::memcpy(&b, &expected, sizeof b);
  if (a != b) fail("real not converted to the nearest float", token);
}

void checkToken(std::string_view token) {
  float real = 0.0f;
  const bool realOk = gregorian::parseReal(token, real);
  if (realOk != looksLikeReal(token)) fail("real acceptance differs", token);
  if (realOk) checkReal(token, real);

  std::int32_t integer = 0;
  bool negative = false;
  const bool integerOk = gregorian::parseInteger(token, integer);
  if (integerOk != looksLikeInteger(token, negative))
    fail("integer acceptance differs", token);
  if (integerOk) {
    if ((integer < 0) != (negative && integer != 0)) fail("integer sign lost", token);
    std::string text(token);
    if (std::strtoll(text.c_str(), nullptr, 10) != integer)
      fail("integer misread", token);
  }
}

void checkAnswer(std::string_view line) {
  const int code = gregorian::answerCode(line);
  int expected = 0;
  for (std::size_t i = 0; i < line.size() && i < 20; ++i) {
    if (std::string_view("yYsSdDjJ").find(line[i]) != std::string_view::npos) {
      expected = 1;
      break;
    }
    if (line[i] == 'n' || line[i] == 'N') {
      expected = -1;
      break;
    }
  }
  if (code != expected) fail("answer code differs", line);
}

void readSchedule(std::uint8_t schedule, std::string_view typed) {
  fuzzing::FailingInput input(typed);
  std::istream in(&input);
  int reads = 0;
  Keyboard keyboard(in, [&reads] { ++reads; });
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  std::int32_t n = 0;
  try {
    // At most a few hundred reads: every read either consumes a line or ends
    // the run, so the typed text bounds this loop anyway.
    for (unsigned step = 0;; ++step) {
      switch ((schedule >> (3 * (step % 3))) & 7u) {
        case 0:
          gregorian::NYES(keyboard);
          break;
        case 1: {
          const std::string name = keyboard.readName("file name");
          if (!name.empty() && name.back() == ' ') fail("trailing blank kept", name);
          if (name.find('\n') != std::string::npos) fail("line end in a name", name);
          if (name.size() > gregorian::kMaxLineLength) fail("name past the cap", name);
          break;
        }
        case 2:
          keyboard.readNumbers("real", {a});
          break;
        case 3:
          keyboard.readNumbers("integer", {n});
          break;
        case 4:
          keyboard.readNumbers("range", {a, b, c});
          break;
        case 5:
          keyboard.readNumbers("sweep", {a, b, n});
          break;
        case 6:
          keyboard.readNumbers("pair", {a, b});
          break;
        default: {
          const std::string line = keyboard.readLine("line");
          if (line.size() > gregorian::kMaxLineLength) fail("line past the cap", line);
          checkAnswer(line);
          break;
        }
      }
    }
  } catch (const FatalError& failure) {
    // The one way the reader may end: a message naming the source, control
    // bytes of the quoted token escaped so that nothing cuts it short.
    if (std::strstr(failure.what(), "(standard input)") == nullptr) {
      fail("fatal message without its source", failure.what());
    }
  }
  if (reads == 0) fail("no read was flushed before", typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view typed(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The whole text as one token and as one answer line, then every piece
  // between separators, as the free-form reader would cut them.
  checkAnswer(typed.substr(0, typed.find('\n')));
  if (typed.size() <= 256) checkToken(typed);
  std::size_t pos = 0;
  while (pos < typed.size()) {
    std::size_t end = typed.find_first_of(" \t,\n", pos);
    if (end == std::string_view::npos) end = typed.size();
    if (end > pos) checkToken(typed.substr(pos, end - pos));
    pos = end + 1;
  }

  readSchedule(data[0], typed);
  return 0;
}
