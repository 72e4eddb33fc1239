#pragma once
// Text the user typed, as a message may show it. It is read as UTF-8: the
// bytes of C0 and C1 controls, DEL, the bidirectional controls (U+202E and
// its kin, which turn what follows backwards) and bytes that are no valid
// UTF-8 are shown as \xNN (a NUL would end the message early, an escape
// sequence or a CSI would reach the terminal); other characters stay as
// typed. At most
// `shown` bytes of it are shown, cut between characters, "..." marking a cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace gregorian {

std::string shownText(std::string_view text, std::size_t shown);

// A typed file name in a message: at most 80 characters.
inline std::string shownName(std::string_view name) { return shownText(name, 80); }

}  // namespace gregorian
