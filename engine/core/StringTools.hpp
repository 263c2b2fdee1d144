#pragma once

#include <string>
#include <string_view>
#include <vector>

// The runtime's string helpers, with its rules on blanks and splitting.
namespace StringTools {
// Blanks are the codes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return) and 32.
bool isSpace(char c);
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

bool startsWith(std::string_view s, std::string_view start);
bool endsWith(std::string_view s, std::string_view end);

// Every occurrence of `sub` replaced by `by`; an empty `sub` puts `by` between the characters.
std::string replace(std::string_view s, std::string_view sub, std::string_view by);

// Pieces between delimiters, empty ones kept: "".split(",") is [""], "a,,b" is ["a", "", "b"].
// An empty delimiter splits into UTF-8 characters ("" then gives no pieces).
std::vector<std::string> split(std::string_view s, std::string_view delimiter);

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

// ASCII case changes only, as text names in data files are compared.
std::string toLowerCase(std::string_view s);
std::string toUpperCase(std::string_view s);
}  // namespace StringTools
