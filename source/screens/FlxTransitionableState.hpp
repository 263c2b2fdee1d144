#pragma once

// The two transition-skip flags that the engine's transitionable state carries. This engine has
// no transitionable state, so the game keeps them here; scripts reach them by this name.
// Main thread only.
struct FlxTransitionableState {
    // Suppresses the fade-out of the next MusicBeatState::switchState; cleared by that call.
    static inline bool skipNextTransIn = false;
    // Suppresses the fade-in of the next screen created; cleared by every screen creation.
    static inline bool skipNextTransOut = false;
};
