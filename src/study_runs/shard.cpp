/*
 * Parses the --shard text "K/N" by splitting at the first slash and reading each side as unsigned
 * decimal digits, accepting only 1 <= K <= N.
 */
#include "study_runs/shard.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace gregorian {

namespace {

std::optional<std::uint32_t> digitsValue(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // A number past 2^32 - 1, such as "1/4294967296", makes from_chars report out of range and is
  // refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Shard> parseShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> index = digitsValue(text.substr(0, slash));
  const std::optional<std::uint32_t> count = digitsValue(text.substr(slash + 1));
  // "0/3" and "4/3" are refused, and N = 0 always is, since K must be at least 1.
  if (!index || !count || *index < 1 || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

}  // namespace gregorian
