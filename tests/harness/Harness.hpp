#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/FlxGame.hpp"

class FlxState;

// An RGBA picture read back from the game, rows top to bottom.
struct HarnessFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // 0xAARRGGBB of a pixel; 0 outside the picture.
    uint32_t pixel(int x, int y) const;
    // Writes the picture as a PNG (for looking at a failing test); false on failure.
    bool savePng(const std::string& path) const;
};

// Drives a real FlxGame on a fixed clock: boot, step frames at a chosen dt, read the picture.
// With `window` the game opens a hidden window with a GL context (pixel tests, under Xvfb);
// without it nothing is drawn and no display is needed.
class Harness {
public:
    struct Options {
        bool window = false;
        // Logical game size and window size; small sizes keep pixel tests fast.
        int width = 320;
        int height = 180;
        // Window size when it differs from the game's (0: the game's size).
        int windowWidth = 0;
        int windowHeight = 0;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Whether pixel tests can run here (a display to open a window on).
    static bool displayAvailable();

    // Boots the game with `first` as its initial state (an empty FlxState when null).
    bool boot(std::shared_ptr<FlxState> first = nullptr);
    // Switches to `state` through the game's deferred switch: one frame of dt 0 runs on the old
    // state, and the new state is current (created) afterwards.
    void pushState(std::shared_ptr<FlxState> state);
    // Steps `frames` frames of `dt` seconds; the clock advances by dt before each frame.
    void step(int frames = 1, double dt = 1.0 / 60.0);

    // Seconds on the fixed clock since boot.
    double time() const { return time_; }
    FlxGame& game() { return *game_; }
    // The last composited frame; empty without a window.
    HarnessFrame readFrame();

private:
    Options options_;
    std::unique_ptr<FlxGame> game_;
    double time_ = 0.0;
};
