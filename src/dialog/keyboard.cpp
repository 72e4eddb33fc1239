/*
 * Reads the dialog's answers from a stream as lines and turns them into numbers, names and yes/no
 * codes. readLine is the one place characters are taken: it runs the beforeRead hook, reads
 * through the stream buffer up to a length limit, and turns read failures and end of input into
 * FatalError. readNumbers spreads its slots over as many lines as it needs and throws
 * UnreadableAnswer for a token that does not parse, which Asker may ask again. answerCode decides
 * yes or no from the first recognised letter.
 */
#include "dialog/keyboard.h"

#include <cstdio>
#include <ios>
#include <system_error>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Quotes a token for an error message, shortened so the line stays readable.
std::string quoted(std::string_view token) {
  constexpr std::size_t kShown = 40;
  return "\"" + shownText(token, kShown) + "\"";
}

}  // namespace

Keyboard::Keyboard(std::istream& in, std::function<void()> beforeRead,
                   std::string sourceName)
    : in_(in), beforeRead_(std::move(beforeRead)), sourceName_(std::move(sourceName)) {}

// The input stream reports a failed read (a directory as input, a closed
// descriptor, a terminal that went away) by an exception of its own.
int Keyboard::nextCharacter(std::streambuf& buffer, std::string_view what) const {
  try {
    return buffer.sbumpc();
  } catch (const std::ios_base::failure& failure) {
    // Errors of the generic or system category keep their value for systemReason; any other
    // category gives 0.
    const std::error_code code = failure.code();
    const bool fromSystem = code.category() == std::generic_category() ||
                            code.category() == std::system_category();
    const int error = fromSystem ? code.value() : 0;
    throw FatalError("cannot read the " + std::string(what) + " (" + sourceName_ + ")" +
                     systemReason(error));
  } catch (const std::exception&) {
    throw FatalError("cannot read the " + std::string(what) + " (" + sourceName_ + ")");
  }
}

std::string Keyboard::readLine(std::string_view what) {
  if (beforeRead_) beforeRead_();
  std::string line;
  std::streambuf* buffer = in_.rdbuf();
  // c starts at end of file, so a stream without a buffer reports end of input.
  int c = std::char_traits<char>::eof();
  bool any = false;
  const auto tooLong = [&] {
    return FatalError("input line longer than " + std::to_string(kMaxLineLength) +
                      " characters while reading the " + std::string(what) + " (" +
                      sourceName_ + ")");
  };
  while (buffer != nullptr) {
    c = nextCharacter(*buffer, what);
    if (c == std::char_traits<char>::eof() || c == '\n') break;
    any = true;
    // One character past the limit is kept: it may be the carriage return
    // of a line that is exactly at the limit.
    if (line.size() > kMaxLineLength) throw tooLong();
    line.push_back(static_cast<char>(c));
  }
  // Only end of input before any character is an error: an unterminated last line is returned, and
  // an empty line ends at its newline.
  if (c == std::char_traits<char>::eof() && !any) {
    throw FatalError("end of input while reading the " + std::string(what) + " (" +
                     sourceName_ + ")");
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Tested after dropping the carriage return, so a line of exactly kMaxLineLength characters
  // passes with or without one.
  if (line.size() > kMaxLineLength) throw tooLong();
  return line;
}

std::string Keyboard::readName(std::string_view what) {
  std::string line = readLine(what);
  // Only trailing spaces go; leading spaces and tabs stay in the name.
  const std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

void Keyboard::readNumbers(std::string_view what,
                           std::initializer_list<NumberSlot> slots) {
  std::string line;
  std::size_t pos = 0;
  bool haveLine = false;
  for (const NumberSlot& slot : slots) {
    // Find the next token, reading further lines as needed.
    for (;;) {
      if (haveLine) {
        while (pos < line.size() && isSeparator(line[pos])) ++pos;
        // A blank line, or one of separators alone, reads another line; tokens left after the last
        // slot are dropped with the line.
        if (pos < line.size()) break;
      }
      line = readLine(what);
      pos = 0;
      haveLine = true;
    }
    std::size_t end = pos;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    // Runs of separators are skipped, so "1,,2" gives 1 and 2 and never an empty token.
    const std::string_view token = std::string_view(line).substr(pos, end - pos);
    pos = end;
    if (slot.kind == NumberSlot::Kind::Real) {
      if (!parseReal(token, *slot.real)) {
        throw UnreadableAnswer("unreadable number " + quoted(token) + " for the " +
                               std::string(what) + " (" + sourceName_ + ")");
      }
    } else if (!parseInteger(token, *slot.integer)) {
      throw UnreadableAnswer("unreadable integer " + quoted(token) + " for the " +
                             std::string(what) + " (" + sourceName_ + ")");
    }
  }
}

int answerCode(std::string_view line) {
  // The first recognised letter within 20 characters decides: "maybe" gives 1 by its y, "no, yes"
  // gives -1.
  constexpr std::size_t kAnswerWidth = 20;
  for (const char c : line.substr(0, kAnswerWidth)) {
    switch (c) {
      case 'y':
      case 'Y':
      case 's':
      case 'S':
      case 'd':
      case 'D':
      case 'j':
      case 'J':
        return 1;
      case 'n':
      case 'N':
        return -1;
      default:
        break;
    }
  }
  return 0;
}

// Each call reads one whole line.
int NYES(Keyboard& keyboard) { return answerCode(keyboard.readLine("yes/no answer")); }

}  // namespace gregorian
