/*
 * Maps a source position, given as a line and a code-point column, to a byte offset and reads the
 * number token that starts there. The constructor drops a UTF-8 byte order mark, records where
 * each line starts, flags lines made only of ASCII bytes, and for every other line keeps a byte
 * offset every kColumnsPerMark code points. numberTokenAt reads those tables: on a plain line the
 * column is added to the line start directly, on another line it jumps to the nearest earlier mark
 * and steps the remaining code points. Only views are kept, so text must outlive the object.
 */
#include "study/source_text.h"

namespace gregorian {

namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx and never starts a code point.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool isTokenCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '+' || c == '-' || c == '.' || c == '_';
}

// The byte after the code point that starts at at.
std::size_t nextCodePoint(std::string_view text, std::size_t at) {
  // Steps past the lead byte, then over its continuation bytes; callers pass at below text.size().
  ++at;
  while (at < text.size() && isContinuationByte(text[at])) ++at;
  return at;
}

}  // namespace

SourceText::SourceText(std::string_view text) : text_(text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text_.remove_prefix(kByteOrderMark.size());
  // Using <= gives a text ending in a newline, and an empty text, one final empty line, so every
  // reachable line number has an entry.
  for (std::size_t start = 0; start <= text_.size();) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    lineStarts_.push_back(start);
    bool plain = true;
    for (std::size_t at = start; at < end && plain; ++at) {
      plain = static_cast<unsigned char>(text_[at]) < 0x80;
    }
    plain_.push_back(plain);
    firstMark_.push_back(marks_.size());
    if (!plain) {
      std::uint32_t column = 0;
      for (std::size_t at = start; at < end; at = nextCodePoint(text_, at), ++column) {
        // column counts from 0 here, so marks fall at columns 1, 65, 129 and so on of the line.
        if (column % kColumnsPerMark == 0) marks_.push_back(at);
      }
    }
    start = end + 1;
  }
}

std::string_view SourceText::numberTokenAt(std::uint32_t line,
                                           std::uint32_t column) const {
  // Lines and columns count from 1, so 0 names no position.
  if (line == 0 || column == 0 || line > lineStarts_.size()) return {};
  const std::size_t start = lineStarts_[line - 1];
  // lineStarts_[line] - 1 is the newline that ends this line; the last line runs to the end of
  // text.
  const std::size_t end =
      line < lineStarts_.size() ? lineStarts_[line] - 1 : text_.size();
  const std::uint32_t skipped = column - 1;
  std::size_t at = start;
  if (plain_[line - 1]) {
    // A column one past the last character is accepted and yields an empty token.
    if (skipped > end - start) return {};
    at = start + skipped;
  } else {
    const std::size_t marksEnd =
        line < firstMark_.size() ? firstMark_[line] : marks_.size();
    // For example, column 130 skips 129 code points: 129 / 64 picks mark 2 (column 129), and 129 %
    // 64 leaves one step.
    const std::size_t mark = firstMark_[line - 1] + skipped / kColumnsPerMark;
    // Past the line's last mark the column lies past the line.
    if (mark >= marksEnd) return {};
    at = marks_[mark];
    for (std::uint32_t c = 0; c < skipped % kColumnsPerMark; ++c) {
      if (at >= end) return {};
      at = nextCodePoint(text_, at);
    }
  }
  std::size_t stop = at;
  while (stop < end && isTokenCharacter(text_[stop])) ++stop;
  return text_.substr(at, stop - at);
}

}  // namespace gregorian
