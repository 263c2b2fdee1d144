#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/FlxInputState.hpp"
#include "input/FlxInputTracker.hpp"
#include "input/FlxKey.hpp"

// The keyboard (FlxG::keys). Keys are FlxKey codes; FlxKey::ANY asks about every key, NONE and
// codes outside the table answer false.
//
// Events arrive through onKeyDown / onKeyUp between frames and become visible in the next
// update(): a key that goes down before frame N's update is justPressed during frame N only.
class FlxKeyboard {
public:
    // While false every query answers false; events are still tracked so no key sticks.
    bool enabled = true;

    bool checkStatus(int key, FlxInputState state) const;
    bool checkStatus(std::string_view keyName, FlxInputState state) const;

    bool pressed(int key) const { return checkStatus(key, FlxInputState::PRESSED); }
    bool justPressed(int key) const { return checkStatus(key, FlxInputState::JUST_PRESSED); }
    bool justReleased(int key) const { return checkStatus(key, FlxInputState::JUST_RELEASED); }
    bool pressed(std::string_view keyName) const { return checkStatus(keyName, FlxInputState::PRESSED); }
    bool justPressed(std::string_view keyName) const {
        return checkStatus(keyName, FlxInputState::JUST_PRESSED);
    }
    bool justReleased(std::string_view keyName) const {
        return checkStatus(keyName, FlxInputState::JUST_RELEASED);
    }

    bool anyPressed(const std::vector<int>& keys) const { return anyHasState(keys, FlxInputState::PRESSED); }
    bool anyJustPressed(const std::vector<int>& keys) const {
        return anyHasState(keys, FlxInputState::JUST_PRESSED);
    }
    bool anyJustReleased(const std::vector<int>& keys) const {
        return anyHasState(keys, FlxInputState::JUST_RELEASED);
    }

    // The key that went down first (in arrival order) among those just pressed in this frame;
    // FlxKey::NONE when none was.
    int firstJustPressed() const;
    // The longest-held key that is down now; FlxKey::NONE when none is.
    int firstPressed() const;

    // Text typed since the previous frame (UTF-8), for text fields; visible for one frame.
    const std::string& typedText() const { return typedText_; }
    // Key-down events of this frame in arrival order, auto-repeats included, for text fields that
    // need a held Backspace or arrow key to repeat.
    const std::vector<int>& typedKeys() const { return typedKeys_; }

    // Every key up at once, nothing pending.
    void reset();

    // Called by FlxInput for each event and once per frame.
    void onKeyDown(int key, bool repeat);
    void onKeyUp(int key);
    void onText(std::string_view utf8);
    void update();

private:
    static bool tracked(int key) { return key >= 0 && key < FlxKey::CODE_LIMIT; }
    bool anyHasState(const std::vector<int>& keys, FlxInputState state) const;

    std::array<FlxInputTracker, FlxKey::CODE_LIMIT> keys_{};
    std::vector<int> pressOrder_;        // keys down now, oldest press first
    std::vector<int> justPressedOrder_;  // keys that went down this frame, in arrival order
    std::vector<int> arrivalOrder_;      // key-down events since the last update
    std::string pendingText_, typedText_;
    std::vector<int> pendingTyped_, typedKeys_;
};
