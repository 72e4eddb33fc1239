#pragma once
// --shard K/N: the Kth of N parts of a study's combinations.

#include <cstdint>
#include <optional>
#include <string_view>

namespace gregorian {

struct Shard {
  std::uint32_t index = 1;  // K, from 1
  std::uint32_t count = 1;  // N
};

// "K/N" in decimal digits, 1 <= K <= N; nothing else (no signs, blanks or
// leading "+"). None when malformed.
std::optional<Shard> parseShard(std::string_view text);

}  // namespace gregorian
