/*
 * Checks typed tokens strictly and converts them. parseReal validates the whole token by hand
 * while copying it into a normalized text, dropping a leading '+' and turning a D or d exponent
 * letter into E, and lets strtof do the rounding. parseInteger screens the sign and first
 * character and lets std::from_chars convert and range-check. Both return false without touching
 * value for any rejected token.
 */
#include "format/typed_number.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace gregorian {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parseReal(std::string_view token, float& value) {
  std::size_t i = 0;
  std::string text;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    if (token[i] == '-') text.push_back('-');
    ++i;
  }
  std::size_t digits = 0;
  while (i < token.size() && isDigit(token[i])) {
    text.push_back(token[i++]);
    ++digits;
  }
  if (i < token.size() && token[i] == '.') {
    text.push_back(token[i++]);
    while (i < token.size() && isDigit(token[i])) {
      text.push_back(token[i++]);
      ++digits;
    }
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass while a lone "." or
  // "-" fails.
  if (digits == 0) return false;
  if (i < token.size()) {
    const char e = token[i];
    // Any other trailing character rejects the token, e.g. "1.5x"; with no exponent the token must
    // end right after its digits.
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    text.push_back('E');
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
      text.push_back(token[i++]);
    std::size_t exponentDigits = 0;
    while (i < token.size() && isDigit(token[i])) {
      text.push_back(token[i++]);
      ++exponentDigits;
    }
    // An exponent needs digits and nothing after them: "1E" and "1E5 " both fail.
    if (exponentDigits == 0 || i != token.size()) return false;
  }
  // strtof in the default "C" locale rounds correctly, subnormals included,
  // and gives an infinity past the float range.
  errno = 0;
  value = std::strtof(text.c_str(), nullptr);
  return true;
}

bool parseInteger(std::string_view token, std::int32_t& value) {
  std::size_t i = 0;
  if (!token.empty() && token[0] == '+') i = 1;
  if (i >= token.size()) return false;
  // Rejects "+-5": only one sign is allowed.
  if (token[i] == '-' && i == 1) return false;
  const char* first = token.data() + i;
  const char* last = token.data() + token.size();
  // from_chars accepts a leading '-' but not '+', hence the '+' skipped by hand; a '-' must be
  // followed directly by a digit.
  if (*first == '-' && (last - first < 2 || !isDigit(first[1]))) return false;
  if (*first != '-' && !isDigit(*first)) return false;
  std::int32_t parsed = 0;
  const auto [ptr, ec] = std::from_chars(first, last, parsed);
  // ptr != last rejects trailing characters such as "12a"; a value outside the 32-bit range, e.g.
  // "2147483648", makes from_chars report result_out_of_range.
  if (ec != std::errc() || ptr != last) return false;
  value = parsed;
  return true;
}

}  // namespace gregorian
