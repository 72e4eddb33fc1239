#pragma once
// The text of a token at a line and column of a source, as a TOML parser
// reports positions: lines from 1, columns from 1 counted in Unicode code
// points, a byte order mark at the start not counted.

#include <cstdint>
#include <string_view>

namespace gregorian {

// The number token (letters, digits, signs, points and underscores) that
// starts at line and column; empty when the position lies outside text.
std::string_view numberTokenAt(std::string_view text, std::uint32_t line,
                               std::uint32_t column);

}  // namespace gregorian
