#pragma once
// The text of a token at a line and column of a source, as a TOML parser
// reports positions: lines from 1, columns from 1 counted in Unicode code
// points, a byte order mark at the start not counted.
//
// The lines are indexed once, so that finding every number of a file costs
// as much as reading it once: a line of ASCII text is found by its column
// directly, any other line from the nearest of the marks left every
// kColumnsPerMark code points.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gregorian {

class SourceText {
 public:
  // text must outlive this.
  explicit SourceText(std::string_view text);

  // The number token (letters, digits, signs, points and underscores) that
  // starts at line and column; empty when the position lies outside text.
  std::string_view numberTokenAt(std::uint32_t line, std::uint32_t column) const;

 private:
  static constexpr std::uint32_t kColumnsPerMark = 64;

  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  // Whether each line is ASCII text, where its marks start in marks_ (a
  // plain line has none), and the marks: the bytes at columns 1,
  // 1 + kColumnsPerMark, ... of the lines that are not plain.
  std::vector<bool> plain_;
  std::vector<std::size_t> firstMark_;
  std::vector<std::size_t> marks_;
};

}  // namespace gregorian
