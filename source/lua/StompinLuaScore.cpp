// Score counters and rating, the player's keys, chart events, the song's flow and colour texts.

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "songdata/Conductor.hpp"

namespace {
// Key names per function (exact, case-sensitive) to the action of player 1's controls.
const std::map<std::string, std::string, std::less<>> JUST_PRESSED = {
    {"left", "NOTE_LEFT_P"}, {"down", "NOTE_DOWN_P"}, {"up", "NOTE_UP_P"}, {"right", "NOTE_RIGHT_P"},
    {"accept", "ACCEPT"},    {"back", "BACK"},        {"pause", "PAUSE"},  {"reset", "RESET"},
};
// Held keys cover the four note directions only. A name such as "accept", which keyJustPressed
// knows, isn't found here, so keyPressed answers false for it.
const std::map<std::string, std::string, std::less<>> PRESSED = {
    {"left", "NOTE_LEFT"}, {"down", "NOTE_DOWN"}, {"up", "NOTE_UP"}, {"right", "NOTE_RIGHT"}};
// Same four directions as PRESSED, mapped to the release actions.
const std::map<std::string, std::string, std::less<>> RELEASED = {
    {"left", "NOTE_LEFT_R"}, {"down", "NOTE_DOWN_R"}, {"up", "NOTE_UP_R"}, {"right", "NOTE_RIGHT_R"}};

// A counter function: changes the counter, then the rating is worked out again.
using Counter = int PlayState::*;

// Narrows to int by saturating: 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int clampedInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void StompinLua::addScoreFunctions() {
    // The flag tells adding (true) from overwriting (false), so one callback body serves all the
    // counters through a pointer to member.
    const std::vector<std::tuple<std::string, Counter, bool>> counters = {
        {"addScore", &PlayState::songScore, true},    {"addMisses", &PlayState::songMisses, true},
        {"addHits", &PlayState::songHits, true},      {"setScore", &PlayState::songScore, false},
        {"setMisses", &PlayState::songMisses, false}, {"setHits", &PlayState::songHits, false},
    };
    for (const auto& [name, counter, adds] : counters) {
        // Counter and flag are copied into the lambda because the table is local and gone by the
        // time a script calls. When adding, the argument is clamped to int before the 64-bit sum,
        // then the sum is clamped again: 2147483600 plus 100 is stored as 2147483647.
        helper.add_callback(name, [this, counter = counter, adds = adds](const LuaArgs& a) -> Result {
            auto game = playState();
            if (!game) return Result::ok();
            // Worked out wide and clamped: a script's huge number must not overflow the counter.
            const int64_t value =
                adds ? static_cast<int64_t>((*game).*counter) + clampedInt(a.integer(0)) : a.integer(0);
            (*game).*counter = clampedInt(value);
            // Must follow the store, so that the rating is worked out from the new counter.
            game->RecalculateRating();
            return Result::ok();
        });
    }

    // Needs no play screen. The optional text is passed on as it is, which leaves a nil for
    // colorFromText to deal with.
    helper.add_callback("getColorFromHex", [](const LuaArgs& a) -> Result {
        return Result::ok(static_cast<int>(colorFromText(a.text(0))));
    });

    for (const auto* table : {&JUST_PRESSED, &PRESSED, &RELEASED}) {
        // The function name is chosen by the map's address, so a further map in the list would
        // also be called "keyReleased" unless it gets a branch here.
        const std::string name = table == &JUST_PRESSED ? "keyJustPressed"
                                 : table == &PRESSED    ? "keyPressed"
                                                        : "keyReleased";
        // Capturing the bare pointer is sound because the maps have static storage and outlive the
        // callbacks.
        helper.add_callback(name, [this, table](const LuaArgs& a) -> Result {
            auto game = playState();
            const std::optional<std::string> key = a.text(0);
            // Without a play screen or a key name the answer is false, never nil, so scripts can
            // test it directly.
            if (!game || !key) return Result::ok(false);
            auto it = table->find(*key);
            // An unknown name gives false before getControl is asked; the lookup is exact, so
            // "Left" doesn't match "left".
            return Result::ok(it != table->end() && game->getControl(it->second));
        });
    }

    helper.add_callback(
        "triggerEvent",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            if (!game) return Result::ok();
            game->triggerEventNote(a.str(0), a.str(1), a.str(2));
            return Result::ok();
        },
        Lua_helper::CHARACTER_COST);

    helper.add_callback("startCountdown", [this](const LuaArgs&) -> Result {
        if (auto game = playState()) game->startCountdown();
        return Result::ok();
    });

    helper.add_callback("endSong", [this](const LuaArgs&) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        // No note may be judged once the song is over.
        game->KillNotes();
        game->endSong();
        return Result::ok();
    });

    // Reads the conductor's static position, so it answers even when there is no play screen.
    helper.add_callback("getSongPosition",
                        [](const LuaArgs&) -> Result { return Result::ok(Conductor::songPosition); });

    // Stores the number as given, with no clamping and no call to RecalculateRating, unlike the
    // counter functions above.
    helper.add_callback("setRatingPercent", [this](const LuaArgs& a) -> Result {
        if (auto game = playState()) game->ratingPercent = a.number(0);
        return Result::ok();
    });

    helper.add_callback("setRatingString", [this](const LuaArgs& a) -> Result {
        // The optional is assigned whole, so a nil from the script arrives as an empty optional
        // and not as empty text.
        if (auto game = playState()) game->ratingString = a.text(0);
        return Result::ok();
    });
}
