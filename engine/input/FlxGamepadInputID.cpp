/*
 * Translates gamepad button ids to names and back from one constant table. names() owns that
 * table, sorted by id, and the lookups draw on it: toString by binary search, fromString by
 * scanning, isNamed through an array of flags derived from it once. A button added to the header
 * therefore needs a row here, at its sorted place, before these lookups know it.
 */
#include "input/FlxGamepadInputID.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

using ID = FlxGamepadInputID;

// Built on first use, so other static initialisers (default key lists) may already ask.
const std::vector<std::pair<int, std::string_view>>& names() {
    static const std::vector<std::pair<int, std::string_view>> table = {
        {ID::ANY, "ANY"},
        {ID::A, "A"},
        {ID::B, "B"},
        {ID::X, "X"},
        {ID::Y, "Y"},
        {ID::LEFT_SHOULDER, "LEFT_SHOULDER"},
        {ID::RIGHT_SHOULDER, "RIGHT_SHOULDER"},
        {ID::BACK, "BACK"},
        {ID::START, "START"},
        {ID::LEFT_STICK_CLICK, "LEFT_STICK_CLICK"},
        {ID::RIGHT_STICK_CLICK, "RIGHT_STICK_CLICK"},
        {ID::GUIDE, "GUIDE"},
        {ID::DPAD_UP, "DPAD_UP"},
        {ID::DPAD_DOWN, "DPAD_DOWN"},
        {ID::DPAD_LEFT, "DPAD_LEFT"},
        {ID::DPAD_RIGHT, "DPAD_RIGHT"},
        {ID::LEFT_TRIGGER, "LEFT_TRIGGER"},
        {ID::RIGHT_TRIGGER, "RIGHT_TRIGGER"},
        {ID::LEFT_STICK_DIGITAL_UP, "LEFT_STICK_DIGITAL_UP"},
        {ID::LEFT_STICK_DIGITAL_RIGHT, "LEFT_STICK_DIGITAL_RIGHT"},
        {ID::LEFT_STICK_DIGITAL_DOWN, "LEFT_STICK_DIGITAL_DOWN"},
        {ID::LEFT_STICK_DIGITAL_LEFT, "LEFT_STICK_DIGITAL_LEFT"},
        {ID::RIGHT_STICK_DIGITAL_UP, "RIGHT_STICK_DIGITAL_UP"},
        {ID::RIGHT_STICK_DIGITAL_RIGHT, "RIGHT_STICK_DIGITAL_RIGHT"},
        {ID::RIGHT_STICK_DIGITAL_DOWN, "RIGHT_STICK_DIGITAL_DOWN"},
        {ID::RIGHT_STICK_DIGITAL_LEFT, "RIGHT_STICK_DIGITAL_LEFT"},
    };
    return table;
}

}  // namespace

std::optional<std::string_view> FlxGamepadInputID::toString(int id) {
    // lower_bound gives the first row whose id is not less than the one asked for, so an id in a
    // gap lands on the next row: 20 finds LEFT_STICK_DIGITAL_UP (34), fails the equality test
    // below and yields nothing.
    auto it = std::lower_bound(names().begin(), names().end(), id,
                               [](const auto& entry, int i) { return entry.first < i; });
    if (it == names().end() || it->first != id) return std::nullopt;
    return it->second;
}

bool FlxGamepadInputID::isNamed(int id) {
    static const std::array<bool, ID_LIMIT> named = [] {
        std::array<bool, ID_LIMIT> table{};
        for (const auto& [i, name] : names())
            if (i >= 0 && i < ID_LIMIT) table[static_cast<size_t>(i)] = true;
        return table;
    }();
    // Ids outside the array cannot index it and take the search instead: -2 finds its row, while
    // -1 (NONE) lands on A and counts as unnamed.
    if (id < 0 || id >= ID_LIMIT) return toString(id).has_value();  // ANY
    return named[static_cast<size_t>(id)];
}

std::optional<int> FlxGamepadInputID::fromString(std::string_view name) {
    std::string upper(name);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& [id, n] : names())
        if (n == upper) return id;
    return std::nullopt;
}

const std::vector<std::pair<int, std::string_view>>& FlxGamepadInputID::toStringMap() {
    return names();
}
