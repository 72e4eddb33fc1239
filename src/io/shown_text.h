#pragma once
// Text the user typed, as a message may show it: control bytes as \xNN (a NUL
// would end the message early and an escape sequence would reach the
// terminal) and at most `shown` characters, "..." marking a cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace gregorian {

std::string shownText(std::string_view text, std::size_t shown);

// A typed file name in a message: at most 80 characters.
inline std::string shownName(std::string_view name) { return shownText(name, 80); }

}  // namespace gregorian
