#include "study/source_text.h"

namespace gregorian {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool isTokenCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '+' || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string_view numberTokenAt(std::string_view text, std::uint32_t line,
                               std::uint32_t column) {
  if (line == 0 || column == 0) return {};
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::size_t at = 0;
  for (std::uint32_t l = 1; l < line; ++l) {
    at = text.find('\n', at);
    if (at == std::string_view::npos) return {};
    ++at;
  }
  for (std::uint32_t c = 1; c < column; ++c) {
    if (at >= text.size() || text[at] == '\n') return {};
    ++at;
    while (at < text.size() && isContinuationByte(text[at])) ++at;
  }
  std::size_t end = at;
  while (end < text.size() && isTokenCharacter(text[end])) ++end;
  return text.substr(at, end - at);
}

}  // namespace gregorian
