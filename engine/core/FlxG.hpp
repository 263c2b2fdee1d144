#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FlxState;
class FlxGame;
class FlxCamera;
class FlxCameraFrontEnd;
class FlxBitmapFrontEnd;
class FlxSoundFrontEnd;
class FlxKeyboard;
class FlxMouse;
class FlxGamepadManager;
class FlxRandom;
class FlxSignals;
class DisplayObject;

// The engine's global front end. Each layer defines the members it owns in its own sources
// (FlxG::sound in audio, FlxG::keys in input, ...); include that layer's header to use them.
class FlxG {
public:
    // Logical game size in pixels.
    static inline int width = 1280;
    static inline int height = 720;

    // Seconds the current frame advances everything by; the same value for the whole frame.
    static inline double elapsed = 0.0;
    // Upper bound of elapsed, so a stall does not make objects jump (the engine's 0.1 s).
    static inline double maxElapsed = 0.1;
    static inline double timeScale = 1.0;

    // Rates in frames per second; setting them at run time takes effect on the next frame.
    static inline int updateFramerate = 60;
    static inline int drawFramerate = 60;

    static inline bool autoPause = true;
    static inline bool fixedTimestep = true;

    static inline FlxGame* game = nullptr;

    // The current state (nullptr before the first switch).
    static FlxState* state();

    // Switches at the end of the current frame; the old state is asked for its outro first.
    static void switchState(std::shared_ptr<FlxState> next);
    // Switches to a fresh instance of the current state's class (needs a registered factory).
    static void resetState();
    // Milliseconds since the game started, from the game's clock.
    static int64_t getTicks();

    // Puts a display object on the game's display list, over the cameras and under the mouse
    // cursor's layer, `indexModifier` places lower. Ignored when no game is running.
    static void addChildBelowMouse(std::shared_ptr<DisplayObject> child, int indexModifier = 0);

    static bool fullscreen();
    static void setFullscreen(bool on);

    // Per-frame hooks that layers and the game may attach to (the engine's signals).
    static FlxSignals& signals();

    // Layer-owned front ends (defined by their layers).
    static FlxCameraFrontEnd cameras;
    static std::shared_ptr<FlxCamera> camera;  // the first camera of `cameras`
    static FlxBitmapFrontEnd bitmap;
    static FlxSoundFrontEnd sound;
    static FlxKeyboard keys;
    static FlxMouse mouse;
    static FlxGamepadManager gamepads;
    static FlxRandom random;
};

class FlxSignals {
public:
    using Slot = std::function<void()>;
    std::vector<Slot> preUpdate;
    std::vector<Slot> postUpdate;
    std::vector<Slot> preDraw;
    std::vector<Slot> postDraw;
    std::vector<Slot> preStateSwitch;
    std::vector<Slot> postStateSwitch;
    std::vector<Slot> focusGained;
    std::vector<Slot> focusLost;
    std::vector<std::function<void(int, int)>> gameResized;

    static void dispatch(const std::vector<Slot>& slots) {
        auto copy = slots;
        for (auto& s : copy)
            if (s) s();
    }
};
