#pragma once

// The two transition-skip flags that the engine's transitionable state carries. This engine has
// no transitionable state, so the game keeps them here; scripts reach them by this name.
// Main thread only.
struct FlxTransitionableState {
    // The flags in one record, so a test resets them with `values = {}`.
    struct Values {
        // Suppresses the fade-out of the next MusicBeatState::switchState; cleared by that call.
        bool skipNextTransIn = false;
        // Suppresses the fade-in of the next screen created; cleared by every screen creation.
        bool skipNextTransOut = false;
    };
    static Values values;  // defined after the class: its defaults are not usable inside it
    static inline bool& skipNextTransIn = values.skipNextTransIn;
    static inline bool& skipNextTransOut = values.skipNextTransOut;
};

inline FlxTransitionableState::Values FlxTransitionableState::values;
