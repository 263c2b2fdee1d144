/*
 * Translates keyboard key codes to names and back from one constant table. names() holds the rows
 * sorted by code; toString searches them directly, while fromString and isNamed use a hash map and
 * an array of flags, each derived from the rows on first use. The table never changes after it is
 * built, so the derived copies cannot drift from it. FlxKeyboard relies on isNamed to decide which
 * keys it tracks, so a key without a row here is ignored there as well.
 */
#include "input/FlxKey.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

namespace {

// The named codes. NONE is left out on purpose: "no key" has no name.
// Built on first use, so other static initialisers (default key lists) may already ask.
const std::vector<std::pair<int, std::string_view>>& names() {
    // Rows must stay in ascending code order, whatever their names, because toString does a binary
    // search over them. A row out of place could make its own code, or its neighbours', impossible
    // to find.
    static const std::vector<std::pair<int, std::string_view>> table = {
        {FlxKey::ANY, "ANY"},
        {FlxKey::BACKSPACE, "BACKSPACE"},
        {FlxKey::TAB, "TAB"},
        {FlxKey::ENTER, "ENTER"},
        {FlxKey::WINDOWS, "WINDOWS"},
        {FlxKey::SHIFT, "SHIFT"},
        {FlxKey::CONTROL, "CONTROL"},
        {FlxKey::ALT, "ALT"},
        {FlxKey::BREAK, "BREAK"},
        {FlxKey::CAPSLOCK, "CAPSLOCK"},
        {FlxKey::ESCAPE, "ESCAPE"},
        {FlxKey::SPACE, "SPACE"},
        {FlxKey::PAGEUP, "PAGEUP"},
        {FlxKey::PAGEDOWN, "PAGEDOWN"},
        {FlxKey::END, "END"},
        {FlxKey::HOME, "HOME"},
        {FlxKey::LEFT, "LEFT"},
        {FlxKey::UP, "UP"},
        {FlxKey::RIGHT, "RIGHT"},
        {FlxKey::DOWN, "DOWN"},
        {FlxKey::INSERT, "INSERT"},
        {FlxKey::DELETE, "DELETE"},
        {FlxKey::ZERO, "ZERO"},
        {FlxKey::ONE, "ONE"},
        {FlxKey::TWO, "TWO"},
        {FlxKey::THREE, "THREE"},
        {FlxKey::FOUR, "FOUR"},
        {FlxKey::FIVE, "FIVE"},
        {FlxKey::SIX, "SIX"},
        {FlxKey::SEVEN, "SEVEN"},
        {FlxKey::EIGHT, "EIGHT"},
        {FlxKey::NINE, "NINE"},
        {FlxKey::A, "A"},
        {FlxKey::B, "B"},
        {FlxKey::C, "C"},
        {FlxKey::D, "D"},
        {FlxKey::E, "E"},
        {FlxKey::F, "F"},
        {FlxKey::G, "G"},
        {FlxKey::H, "H"},
        {FlxKey::I, "I"},
        {FlxKey::J, "J"},
        {FlxKey::K, "K"},
        {FlxKey::L, "L"},
        {FlxKey::M, "M"},
        {FlxKey::N, "N"},
        {FlxKey::O, "O"},
        {FlxKey::P, "P"},
        {FlxKey::Q, "Q"},
        {FlxKey::R, "R"},
        {FlxKey::S, "S"},
        {FlxKey::T, "T"},
        {FlxKey::U, "U"},
        {FlxKey::V, "V"},
        {FlxKey::W, "W"},
        {FlxKey::X, "X"},
        {FlxKey::Y, "Y"},
        {FlxKey::Z, "Z"},
        {FlxKey::NUMPADZERO, "NUMPADZERO"},
        {FlxKey::NUMPADONE, "NUMPADONE"},
        {FlxKey::NUMPADTWO, "NUMPADTWO"},
        {FlxKey::NUMPADTHREE, "NUMPADTHREE"},
        {FlxKey::NUMPADFOUR, "NUMPADFOUR"},
        {FlxKey::NUMPADFIVE, "NUMPADFIVE"},
        {FlxKey::NUMPADSIX, "NUMPADSIX"},
        {FlxKey::NUMPADSEVEN, "NUMPADSEVEN"},
        {FlxKey::NUMPADEIGHT, "NUMPADEIGHT"},
        {FlxKey::NUMPADNINE, "NUMPADNINE"},
        {FlxKey::NUMPADMULTIPLY, "NUMPADMULTIPLY"},
        {FlxKey::NUMPADPLUS, "NUMPADPLUS"},
        {FlxKey::NUMPADMINUS, "NUMPADMINUS"},
        {FlxKey::NUMPADPERIOD, "NUMPADPERIOD"},
        {FlxKey::F1, "F1"},
        {FlxKey::F2, "F2"},
        {FlxKey::F3, "F3"},
        {FlxKey::F4, "F4"},
        {FlxKey::F5, "F5"},
        {FlxKey::F6, "F6"},
        {FlxKey::F7, "F7"},
        {FlxKey::F8, "F8"},
        {FlxKey::F9, "F9"},
        {FlxKey::F10, "F10"},
        {FlxKey::F11, "F11"},
        {FlxKey::F12, "F12"},
        {FlxKey::NUMLOCK, "NUMLOCK"},
        {FlxKey::SCROLL_LOCK, "SCROLL_LOCK"},
        {FlxKey::SEMICOLON, "SEMICOLON"},
        {FlxKey::PLUS, "PLUS"},
        {FlxKey::COMMA, "COMMA"},
        {FlxKey::MINUS, "MINUS"},
        {FlxKey::PERIOD, "PERIOD"},
        {FlxKey::SLASH, "SLASH"},
        {FlxKey::GRAVEACCENT, "GRAVEACCENT"},
        {FlxKey::LBRACKET, "LBRACKET"},
        {FlxKey::BACKSLASH, "BACKSLASH"},
        {FlxKey::RBRACKET, "RBRACKET"},
        {FlxKey::QUOTE, "QUOTE"},
        {FlxKey::PRINTSCREEN, "PRINTSCREEN"},
        {FlxKey::MENU, "MENU"},
    };
    return table;
}

// Maps each upper-case name to its code, so that fromString needs no scan of the whole table. The
// keys are std::string copies, which lets the upper-cased std::string there be looked up as it is.
const std::unordered_map<std::string, int>& codesByName() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        // emplace keeps the first entry when a name occurs twice, so names in the table need to be
        // unique for each code to be reachable by name.
        for (auto& [code, name] : names()) m.emplace(std::string(name), code);
        return m;
    }();
    return map;
}

}  // namespace

std::optional<std::string_view> FlxKey::toString(int code) {
    // Finds the first row whose code is not less than the one asked for, which is a match only if
    // the codes are equal. Code 47 has no row and lands on ZERO (48), so it yields nothing; 303 is
    // past the last row and reaches end(), which has to be tested before the row is read.
    auto it = std::lower_bound(names().begin(), names().end(), code,
                               [](const auto& entry, int c) { return entry.first < c; });
    if (it == names().end() || it->first != code) return std::nullopt;
    return it->second;
}

bool FlxKey::isNamed(int code) {
    // One flag per code from 0 to CODE_LIMIT - 1, filled once from the table. The range check in
    // the loop keeps ANY (-2) from being used as an index.
    static const std::array<bool, CODE_LIMIT> named = [] {
        std::array<bool, CODE_LIMIT> table{};
        for (const auto& [c, name] : names())
            if (c >= 0 && c < CODE_LIMIT) table[static_cast<size_t>(c)] = true;
        return table;
    }();
    // Codes the array cannot hold go through the search: -2 is found, while -1 (NONE) lands on
    // BACKSPACE (8) and is reported as unnamed.
    if (code < 0 || code >= CODE_LIMIT) return toString(code).has_value();  // ANY
    return named[static_cast<size_t>(code)];
}

std::optional<int> FlxKey::fromString(std::string_view name) {
    std::string upper(name);
    // Upper-casing the input is what makes the lookup ignore case: "space" becomes "SPACE" and
    // gives 32. Digits go by their words, so "ZERO" gives 48 but "0" gives nothing. The unsigned
    // char cast keeps bytes above 127 within what std::toupper accepts.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& map = codesByName();
    auto it = map.find(upper);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// Returns the shared table itself by reference, valid until static objects are destroyed at exit.
const std::vector<std::pair<int, std::string_view>>& FlxKey::toStringMap() {
    return names();
}
