#include "io/shown_text.h"

namespace gregorian {

std::string shownText(std::string_view text, std::size_t shown) {
  std::string out;
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      constexpr const char* kHex = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  if (text.size() > shown) out.append("...");
  return out;
}

}  // namespace gregorian
