#pragma once
// A number as the dialog reads one typed token. Every reader of typed numbers
// (the keyboard, study files) goes through these two, so that the same text
// gives the same float wherever it is typed.

#include <cstdint>
#include <string_view>

namespace gregorian {

// A real: optional sign, digits with an optional point (at least one digit),
// optional exponent E, e, D or d with optional sign and digits; converted
// straight to the nearest float (beyond the float range, an infinity). False
// when the token is not a real written so.
bool parseReal(std::string_view token, float& value);

// A 32-bit integer: optional sign and digits only. False otherwise, or when
// the value lies outside the 32-bit range.
bool parseInteger(std::string_view token, std::int32_t& value);

}  // namespace gregorian
