#pragma once
// Any byte string as well-formed XML character data, fit for SVG text,
// attribute values and HTML alike.

#include <string>
#include <string_view>

namespace gregorian::plot {

// Appends text with &, <, >, " and ' escaped. Bytes that do not form valid
// UTF-8 become U+FFFD; so do C1 controls and U+FFFE/U+FFFF. C0 controls and
// DEL become their visible control pictures (U+2400 + code, U+2421), which
// XML can carry; tab and line feed stay, carriage return becomes &#13;.
void appendEscaped(std::string& out, std::string_view text);

std::string escaped(std::string_view text);

}  // namespace gregorian::plot
