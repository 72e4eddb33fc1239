/*
 * Checks and normalises the KEY of KEY=VALUE overrides and provides helpers for dotted key paths.
 * splitOverride validates each dot-separated segment, rewrites index segments in canonical form
 * and splits the result into the parent path and the last key. headerOf strips indices so a path
 * can be matched against a table header.
 */
#include "study/key_path.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <system_error>
#include <vector>

#include "io/shown_text.h"

namespace gregorian {

namespace {

constexpr std::string_view kTopLevelKeys[] = {
    "log", "unit", "detail", "surface_rms", "blockage_diameter", "optimise", "design"};

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-';
}

}  // namespace

bool isTopLevelKey(std::string_view key) {
  return std::find(std::begin(kTopLevelKeys), std::end(kTopLevelKeys), key) !=
         std::end(kTopLevelKeys);
}

// An empty path gives the key alone, with no leading dot.
std::string joinedPath(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// An empty segment is not an index.
bool isIndex(std::string_view segment) {
  return !segment.empty() &&
         segment.find_first_not_of("0123456789") == std::string_view::npos;
}

// Drops every index segment, e.g. "design.1.feed.2" becomes "design.feed". The <= bound lets the
// segment after the last dot, or the whole undotted path, be read.
std::string headerOf(const std::string& path) {
  std::string header;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('.', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    if (!isIndex(segment)) header = joinedPath(header, segment);
    start = end + 1;
  }
  return header;
}

// A key is typed text like any other: escaped as every message shows it.
std::string named(std::string_view key) { return "\"" + shownName(key) + "\""; }

std::string splitOverride(std::string_view argument, OverrideKey& split) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return "not KEY=VALUE";
  // Only spaces, not tabs, are trimmed around the key; the value is left as typed.
  std::string_view key = argument.substr(0, equals);
  while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  std::vector<std::string> segments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = key.find('.', start);
    const std::string_view segment = key.substr(
        start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches leading, trailing or doubled dots and an empty key.
    if (segment.empty()) return "an empty name in the key";
    if (!std::all_of(segment.begin(), segment.end(), isNameCharacter)) {
      return "a key is a name or a dotted path of names and indices";
    }
    // A digits-only segment is an index, and a path may not begin with one.
    if (isIndex(segment)) {
      if (segments.empty()) return "a path starts with a name";
      std::uint32_t number = 0;
      const auto [end, error] =
          std::from_chars(segment.data(), segment.data() + segment.size(), number);
      // A value above the uint32 maximum is out of range and a zero is refused. Leading zeros
      // parse, and to_string then normalises them, e.g. "007" becomes "7".
      if (error == std::errc::result_out_of_range)
        return "index " + shownText(segment, 24) + " is out of range";
      if (error != std::errc() || number == 0) return "indices count from 1";
      segments.push_back(std::to_string(number));
    } else {
      segments.emplace_back(segment);
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // The key is bare only when it is a single name; the parent is joined from every segment but the
  // last.
  split.bare = segments.size() == 1;
  split.key = segments.back();
  split.parent.clear();
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    split.parent = joinedPath(split.parent, segments[i]);
  }
  // Everything after the first "=" is the value, including any further "=".
  split.value = std::string(argument.substr(equals + 1));
  return {};
}

}  // namespace gregorian
