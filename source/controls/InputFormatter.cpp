/*
 * Turns key codes into short labels by trying a fixed table first and falling back to the engine's
 * own name with its case adjusted.
 */
#include "controls/InputFormatter.hpp"

#include <cctype>
#include <map>

#include "input/FlxKey.hpp"

namespace {

const char* const NO_KEY = "---";

// The table is filled once, on first use, and shared by later lookups.
const std::map<int, std::string>& fixedNames() {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> m = {
            {FlxKey::NONE, NO_KEY},
            {FlxKey::BACKSPACE, "BckSpc"},
            {FlxKey::CONTROL, "Ctrl"},
            {FlxKey::ALT, "Alt"},
            {FlxKey::CAPSLOCK, "Caps"},
            {FlxKey::PAGEUP, "PgUp"},
            {FlxKey::PAGEDOWN, "PgDown"},
            {FlxKey::NUMPADMULTIPLY, "#*"},
            {FlxKey::NUMPADPLUS, "#+"},
            {FlxKey::NUMPADMINUS, "#-"},
            {FlxKey::NUMPADPERIOD, "#."},
            {FlxKey::SEMICOLON, ";"},
            {FlxKey::COMMA, ","},
            {FlxKey::PERIOD, "."},
            {FlxKey::GRAVEACCENT, "`"},
            {FlxKey::LBRACKET, "["},
            {FlxKey::RBRACKET, "]"},
            {FlxKey::QUOTE, "'"},
            {FlxKey::PRINTSCREEN, "PrtScrn"},
        };
        // Relies on the digit codes being consecutive in both rows: for digit 7, ZERO + 7 becomes
        // "7" and NUMPADZERO + 7 becomes "#7", the "#" telling the pad from the main row.
        for (int digit = 0; digit <= 9; ++digit) {
            m[FlxKey::ZERO + digit] = std::to_string(digit);
            m[FlxKey::NUMPADZERO + digit] = "#" + std::to_string(digit);
        }
        return m;
    }();
    return names;
}

}  // namespace

std::string InputFormatter::getKeyName(int key) {
    const auto& fixed = fixedNames();
    // Looked up before the engine name, so a table entry wins wherever both exist.
    if (auto it = fixed.find(key); it != fixed.end()) return it->second;
    auto name = FlxKey::toString(key);
    if (!name || name->empty()) return NO_KEY;
    std::string out(*name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // toupper and tolower are undefined for negative values other than EOF, which a plain char
        // may hold, hence the cast. "SPACE" becomes "Space"; digits, as in "F1", pass unchanged.
        auto c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return out;
}
