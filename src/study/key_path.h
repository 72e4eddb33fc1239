#pragma once
// Paths of keys in a study as overrides name them: names and 1-based indices
// joined by dots ("design.1.feed.2.level").

#include <string>
#include <string_view>

namespace gregorian {

// The keys of the study's top level.
bool isTopLevelKey(std::string_view key);

std::string joinedPath(const std::string& path, std::string_view key);

// Whether a segment of a path is an index (digits only).
bool isIndex(std::string_view segment);

// "design.1.feed" as its table header names it: "design.feed".
std::string headerOf(const std::string& path);

// A key in quotes, as messages show it (escaped, shortened).
std::string named(std::string_view key);

// The KEY of a KEY=VALUE argument.
struct OverrideKey {
  bool bare = true;    // a name alone: it applies wherever that key stands
  std::string parent;  // the path of the table (or list) that holds key
  std::string key;     // a name, or an index in the list at parent
  std::string value;   // the text after the first "="
};

// Splits KEY=VALUE and checks KEY (indices from 1 normalised, "01" is "1");
// returns what is wrong, or an empty string.
std::string splitOverride(std::string_view argument, OverrideKey& split);

}  // namespace gregorian
