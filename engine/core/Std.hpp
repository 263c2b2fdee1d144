#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Json.hpp"
#include "core/NumberCast.hpp"

// The runtime's conversions between numbers and text, with the rules game data relies on.
namespace Std {
// Leading blanks (codes 9..13 and 32), an optional sign, then decimal digits or "0x"/"0X" and
// hexadecimal digits; reading stops at the first other character. Nothing when no digit is read.
// Hexadecimal keeps the low 32 bits (so "0xFF9271FD" is that ARGB value as a signed int);
// decimal saturates at the int range.
std::optional<int> parseInt(std::string_view text);

// Leading blanks, sign, digits, '.', digits, exponent; reading stops at the first character that
// does not fit. NaN when no digit is read.
double parseFloat(std::string_view text);

// A value taken as text, as the runtime prints it: integral numbers without ".0", other numbers
// in their shortest round-trip form, "NaN", "Infinity", "-Infinity", "null", "true"/"false";
// lists as "[a,b]" and records as "{ key : value, ... }" with texts unquoted.
std::string string(const Json::Value& value);
std::string string(double value);
std::string string(int value);
std::string string(bool value);

}  // namespace Std
