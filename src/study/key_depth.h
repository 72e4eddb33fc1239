#pragma once
// The depth of the keys of a TOML text, found before the TOML library reads
// it: the library builds a dotted key, a table header or an array-of-tables
// header by recursion, one level a part, and a key of a few hundred thousand
// parts (a file well under the size limit) would overflow the stack. Such a
// key is refused at its place instead, under the limit the library holds
// nested values to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gregorian {

struct SourcePosition {
  std::uint32_t line = 0;    // from 1
  std::uint32_t column = 0;  // from 1, in code points
};

// Where the first dotted name of more than limit parts starts (a key, a
// header, or any run of names and quoted texts joined by dots outside
// strings and comments); none when there is none.
std::optional<SourcePosition> keyDeeperThan(std::string_view text, std::size_t limit);

}  // namespace gregorian
