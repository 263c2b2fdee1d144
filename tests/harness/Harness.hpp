#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/FlxGame.hpp"
#include "harness/ScriptedInput.hpp"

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
    // Writes a `w` x `h` picture of one 0xAARRGGBB colour at `path`, making its folders (content
    // fixtures); false on failure.
    static bool writeFilledPng(const std::string& path, int w, int h, uint32_t argb = 0xFFFFFFFF);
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
        // Mix the audio in step with the fixed clock (dt worth of frames per step) instead of
        // letting the device pull it at its own pace; no device is opened.
        bool pullAudio = false;
        // The song clock, for input scheduled at a song time and for stepToSongTime (ms).
        std::function<double()> songClock = nullptr;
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
    // For a game made and booted elsewhere (the game's own start-up): the window mode, size and
    // fixed clock to boot it with, then drive() to step it. Audio is set up as boot() does.
    FlxGame::BootOptions bootOptions();
    void drive(FlxGame& game);
    // Switches to `state` through the game's deferred switch: one frame of dt 0 runs on the old
    // state, and the new state is current (created) afterwards.
    void pushState(std::shared_ptr<FlxState> state);
    // Steps `frames` frames of `dt` seconds; the clock advances by dt before each frame.
    void step(int frames = 1, double dt = 1.0 / 60.0);
    // A key down for one frame, then up for the next.
    void tapKey(int key, double dt = 1.0 / 60.0);

    // Input handed to the game as the window system would: frames count from the first step()
    // after boot; events at a song time go in before the first frame that starts at or after it.
    ScriptedInput& input() { return input_; }
    Harness& keyDownAt(double songMs, int key);
    Harness& keyUpAt(double songMs, int key);
    Harness& keyTapAt(double songMs, int key, double holdMs = 50);

    // Steps frames of `dt` until the song clock reaches `ms` (false after maxFrames).
    bool stepToSongTime(double ms, double dt = 1.0 / 60.0, int maxFrames = 100000);
    // Steps frames of `dt` until `done` holds after a frame (false after maxFrames).
    bool runUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 60.0);
    // Whether step() draws (true by default); off, frames update only, which is much faster
    // with a window when a test only looks at the last frame.
    void setDrawing(bool on) { drawing_ = on; }
    // Frames stepped since boot.
    int frames() const { return frame_; }
    // Audio frames mixed by pullAudio since boot.
    int64_t mixedFrames() const { return mixed_; }

    // Seconds on the fixed clock since boot.
    double time() const { return time_; }
    FlxGame& game() { return *game_; }
    bool driving() const { return game_ != nullptr; }
    // The last composited frame; empty without a window.
    HarnessFrame readFrame();

private:
    struct TimedEvent {
        double songMs;
        bool down;
        int key;
    };
    void feedTimedInput();
    void pullMix(double dt);

    Options options_;
    std::unique_ptr<FlxGame> owned_;
    FlxGame* game_ = nullptr;  // owned_, or the game handed to drive()
    double time_ = 0.0;
    ScriptedInput input_;
    std::vector<TimedEvent> timed_;
    int frame_ = 0;
    double mixOwed_ = 0.0;  // audio frames not yet mixed (fractions carry over)
    int64_t mixed_ = 0;
    bool drawing_ = true;
};
