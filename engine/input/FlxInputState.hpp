#pragma once

// The state of one key or button in the current frame. The values are the engine's trigger
// states that action inputs carry (held 1, just pressed 2, just released -1).
enum class FlxInputState : int {
    JUST_RELEASED = -1,
    RELEASED = 0,
    PRESSED = 1,
    JUST_PRESSED = 2,
};
