/*
 * Works on bytes and returns new strings, leaving the views it is given untouched. Replacement has
 * no search of its own: it splits on the text sought and joins the pieces with the new text, so
 * the splitting rules for empty and adjacent matches decide its results too.
 */
#include "core/StringTools.hpp"

namespace StringTools {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isSpace(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    // The end scan stops at i, so a text of blanks only gives n == i and an empty result, not a
    // length that wraps below zero.
    std::size_t n = s.size();
    while (n > i && isSpace(s[n - 1])) --n;
    return std::string(s.substr(i, n - i));
}

bool startsWith(std::string_view s, std::string_view start) {
    // substr cuts the count to what is there, so a text shorter than `start` simply compares
    // unequal.
    return s.substr(0, start.size()) == start;
}

bool endsWith(std::string_view s, std::string_view end) {
    // The size check comes first because the subtraction is unsigned: with a longer `end` it would
    // wrap and substr would throw.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::vector<std::string> split(std::string_view s, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        // One piece per UTF-8 character: a lead byte and its continuation bytes stay together.
        std::size_t i = 0;
        while (i < s.size()) {
            // The first byte is taken whatever it is, so a stray continuation byte still moves the
            // scan forward.
            std::size_t j = i + 1;
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
            pieces.emplace_back(s.substr(i, j - i));
            i = j;
        }
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        auto hit = s.find(delimiter, start);
        if (hit == std::string_view::npos) {
            pieces.emplace_back(s.substr(start));
            return pieces;
        }
        pieces.emplace_back(s.substr(start, hit - start));
        // The search resumes after the whole delimiter, so matches do not overlap: "aaa" split by
        // "aa" gives "" and "a".
        start = hit + delimiter.size();
    }
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

std::string replace(std::string_view s, std::string_view sub, std::string_view by) {
    return join(split(s, sub), by);
}

std::string toLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string toUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
}  // namespace StringTools
