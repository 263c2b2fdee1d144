/*
 * Pins down the tables that tie key and pad button codes to their names, and the conversion from
 * SDL keys and buttons to those codes. The name lookups return optionals, and the conversions
 * return NONE for input that has no engine code. The tests walk whole tables or ranges where they
 * can, then fix chosen values by hand, because a round trip alone would still pass if a code were
 * renumbered.
 */
#include "input/FlxKey.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "input/FlxGamepadInputID.hpp"
#include "platform/InputBackend.hpp"

namespace {

// Names and codes must map one to one. With a duplicate on either side, one of the two lookups
// could return just one of the candidates and the round trip would break.
TEST(FlxKey, EveryNamedCodeRoundTrips) {
    std::set<int> codes;
    std::set<std::string> names;
    for (auto& [code, name] : FlxKey::toStringMap()) {
        SCOPED_TRACE(std::string(name));
        // The second member of the insert result is false when the value was already in the set,
        // which is how a duplicate shows up.
        EXPECT_TRUE(codes.insert(code).second) << "code named twice";
        EXPECT_TRUE(names.insert(std::string(name)).second) << "name used twice";
        // The assertion stops the test before the next line dereferences an empty optional.
        ASSERT_TRUE(FlxKey::toString(code));
        EXPECT_EQ(*FlxKey::toString(code), name);
        ASSERT_TRUE(FlxKey::fromString(name));
        EXPECT_EQ(*FlxKey::fromString(name), code);
        // CODE_LIMIT is an exclusive upper bound, so a new key with a higher code needs the limit
        // raised as well.
        EXPECT_LT(code, FlxKey::CODE_LIMIT);
    }
}

// Codes are stored in saved key bindings and shown in the bindings menu: they must not move.
TEST(FlxKey, CodesKeepTheirSavedValues) {
    const std::pair<const char*, int> cases[] = {
        {"ANY", -2},
        {"BACKSPACE", 8},
        {"TAB", 9},
        {"ENTER", 13},
        {"SHIFT", 16},
        {"CONTROL", 17},
        {"ALT", 18},
        {"CAPSLOCK", 20},
        {"ESCAPE", 27},
        {"SPACE", 32},
        {"PAGEUP", 33},
        {"PAGEDOWN", 34},
        {"END", 35},
        {"HOME", 36},
        {"LEFT", 37},
        {"UP", 38},
        {"RIGHT", 39},
        {"DOWN", 40},
        {"INSERT", 45},
        {"DELETE", 46},
        {"ZERO", 48},
        {"ONE", 49},
        {"NINE", 57},
        {"A", 65},
        {"D", 68},
        {"G", 71},
        {"H", 72},
        {"O", 79},
        {"P", 80},
        {"R", 82},
        {"S", 83},
        {"W", 87},
        {"X", 88},
        {"Z", 90},
        {"NUMPADZERO", 96},
        {"NUMPADONE", 97},
        {"NUMPADNINE", 105},
        {"NUMPADMULTIPLY", 106},
        {"NUMPADPLUS", 107},
        {"NUMPADMINUS", 109},
        {"NUMPADPERIOD", 110},
        {"F1", 112},
        {"F12", 123},
        {"SEMICOLON", 186},
        {"PLUS", 187},
        {"COMMA", 188},
        {"MINUS", 189},
        {"PERIOD", 190},
        {"SLASH", 191},
        {"GRAVEACCENT", 192},
        {"LBRACKET", 219},
        {"BACKSLASH", 220},
        {"RBRACKET", 221},
        {"QUOTE", 222},
        {"PRINTSCREEN", 301},
    };
    for (auto [name, code] : cases) {
        SCOPED_TRACE(name);
        // The optional is compared directly with the number. An empty one equals no number, so a
        // name that has disappeared fails here too.
        EXPECT_EQ(FlxKey::fromString(name), code);
    }
}

TEST(FlxKey, NoKeyAndUndefinedCodesHaveNoName) {
    // 108 and 111 are gaps inside the keypad block, between NUMPADPLUS 107, NUMPADMINUS 109,
    // NUMPADPERIOD 110 and F1 112. The limit itself must have no name either.
    for (int code : {FlxKey::NONE, 0, 1, 108, 111, 1000, -3, FlxKey::CODE_LIMIT}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(FlxKey::toString(code));
    }
    // NONE is a constant but not a name that can be looked up. The entry with a trailing space
    // shows that input is not trimmed.
    for (const char* name : {"NONE", "", "NUMPADSLASH", "a ", "null"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FlxKey::fromString(name));
    }
    // Lookup ignores case, so a binding written in mixed case still resolves.
    EXPECT_EQ(FlxKey::fromString("numpadOne"), FlxKey::NUMPADONE);
}

// The frame's key checks ask isNamed, the menus ask toString: both must tell the same keys.
TEST(FlxKey, TheQuickNameCheckAgreesWithTheNames) {
    // The range starts below the negative special codes and ends just past the limit, so an
    // off-by-one at either end of isNamed would be caught.
    for (int code = -4; code <= FlxKey::CODE_LIMIT + 1; ++code)
        EXPECT_EQ(FlxKey::isNamed(code), FlxKey::toString(code).has_value()) << code;
    for (int id = -4; id <= FlxGamepadInputID::ID_LIMIT + 1; ++id)
        EXPECT_EQ(FlxGamepadInputID::isNamed(id), FlxGamepadInputID::toString(id).has_value()) << id;
}

// Whatever key the player presses, the code that reaches the game has a name (or is dropped).
TEST(FlxKey, EveryKeyTheWindowSystemSendsIsNamedOrDropped) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        auto scancode = static_cast<SDL_Scancode>(sc);
        // Each physical key is tried with the keycode SDL derives from its scancode, with no
        // keycode at all, and with 0xE9 (é), a character without a key code here. The last two
        // force the fallback to the physical position.
        const SDL_Keycode keycodes[] = {SDL_Keycode(SDL_SCANCODE_TO_KEYCODE(scancode)),
                                        SDL_Keycode(SDLK_UNKNOWN), 0xE9};
        for (SDL_Keycode keycode : keycodes) {
            int key = InputBackend::keyFromSdl(keycode, sc);
            // NONE is the agreed answer for a key the engine does not know.
            if (key == FlxKey::NONE) continue;
            EXPECT_TRUE(FlxKey::toString(key)) << "scancode " << sc << " gives unnamed code " << key;
        }
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        // With an unknown scancode the letter alone has to decide. Letter codes must be
        // consecutive for the arithmetic to hold: 'c' gives A + 2, which is 67.
        EXPECT_EQ(InputBackend::keyFromSdl(c, SDL_SCANCODE_UNKNOWN), FlxKey::A + (c - 'a'));
    }
}

// The keycode, which follows the player's layout, is tried first; the scancode, which names the
// place on the keyboard, helps when the keycode means nothing to the engine. On AZERTY the key at
// US Q therefore gives A, while the key typing & has no code of its own and gives ONE from its
// place.
TEST(FlxKey, KeysFollowTheLayoutThenThePhysicalPlace) {
    struct Case {
        const char* what;
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        int expected;
    };
    const Case cases[] = {
        {"AZERTY: the key at US Q types a", SDLK_a, SDL_SCANCODE_Q, FlxKey::A},
        {"AZERTY: the digit-row 1 types &", SDLK_AMPERSAND, SDL_SCANCODE_1, FlxKey::ONE},
        {"accented letter falls back to its place", 0xE9, SDL_SCANCODE_2, FlxKey::TWO},
        {"US = key is the engine's PLUS", SDLK_EQUALS, SDL_SCANCODE_EQUALS, FlxKey::PLUS},
        {"keypad + is its own key", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, FlxKey::NUMPADPLUS},
        {"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, FlxKey::NUMPADONE},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, FlxKey::NUMPADZERO},
        {"keypad enter is ENTER", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, FlxKey::ENTER},
        {"right shift is SHIFT", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, FlxKey::SHIFT},
        {"keypad / has no code", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, FlxKey::NONE},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, FlxKey::F12},
        {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, FlxKey::PRINTSCREEN},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InputBackend::keyFromSdl(c.keycode, c.scancode), c.expected);
    }
}

TEST(FlxGamepadInputID, NamesRoundTripAndKeepTheirIds) {
    for (auto& [id, name] : FlxGamepadInputID::toStringMap()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(FlxGamepadInputID::toString(id), name);
        EXPECT_EQ(FlxGamepadInputID::fromString(name), id);
    }
    // Fixed by hand since the round trip above cannot notice ids that have moved. The stick
    // directions run up, right, down, left from 34, unlike the pad directions, which run up, down,
    // left, right from 11.
    const std::pair<const char*, int> fixed[] = {
        {"A", 0},
        {"B", 1},
        {"Y", 3},
        {"START", 7},
        {"DPAD_UP", 11},
        {"DPAD_DOWN", 12},
        {"DPAD_LEFT", 13},
        {"DPAD_RIGHT", 14},
        {"LEFT_STICK_DIGITAL_UP", 34},
        {"LEFT_STICK_DIGITAL_RIGHT", 35},
        {"LEFT_STICK_DIGITAL_DOWN", 36},
        {"LEFT_STICK_DIGITAL_LEFT", 37},
    };
    for (auto [name, id] : fixed) EXPECT_EQ(FlxGamepadInputID::fromString(name), id) << name;
    EXPECT_FALSE(FlxGamepadInputID::toString(FlxGamepadInputID::NONE));
    EXPECT_FALSE(FlxGamepadInputID::toString(1000));
}

TEST(FlxGamepadInputID, PadButtonsArriveUnderTheirOwnNames) {
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "A"},
        {SDL_CONTROLLER_BUTTON_B, "B"},
        {SDL_CONTROLLER_BUTTON_X, "X"},
        {SDL_CONTROLLER_BUTTON_Y, "Y"},
        {SDL_CONTROLLER_BUTTON_BACK, "BACK"},
        {SDL_CONTROLLER_BUTTON_GUIDE, "GUIDE"},
        {SDL_CONTROLLER_BUTTON_START, "START"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LEFT_STICK_CLICK"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RIGHT_STICK_CLICK"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LEFT_SHOULDER"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RIGHT_SHOULDER"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "DPAD_UP"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DPAD_DOWN"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DPAD_LEFT"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DPAD_RIGHT"},
    };
    for (auto [button, name] : cases) {
        SCOPED_TRACE(name);
        // Going through the name checks the SDL mapping and the name table together; a button
        // mapped to a wrong but valid id still fails.
        EXPECT_EQ(FlxGamepadInputID::toString(InputBackend::gamepadButtonFromSdl(button)), name);
    }
    // A button without an engine id becomes NONE and is not given a neighbouring id.
    EXPECT_EQ(InputBackend::gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_TOUCHPAD), FlxGamepadInputID::NONE);
}

}  // namespace
