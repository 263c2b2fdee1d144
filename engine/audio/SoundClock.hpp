#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A playing sound's clock as the game reads it, once a frame (main thread only). Times in ms
// of the sound; `nowNs` and callback stamps on the steady clock (AudioMixer::nowNs).
//
// The device takes the mix a buffer at a time, and its callbacks come with jitter, so where
// the mix has got to moves in steps. This clock carries on from its last reading by the wall
// clock at the device's speed and drifts back toward a straight line through the device's
// recent callbacks (time, position), which rides over any one callback's jitter and says how
// fast the device really plays. It never jumps while the sound plays on, never goes back, and
// never runs ahead of what was mixed by more than one device buffer. It starts afresh at the
// mix's position after a start, seek, pause or loop, and when it is too far off to drift back.
class SoundClock {
public:
    struct Reading {
        double mixedMs = 0;       // where the mix of the sound has got to
        int64_t callbackNs = -1;  // the device's last callback for it; -1: none since the last jump
        uint32_t jumps = 0;       // changes whenever the position jumps (start, seek, pause, loop)
        double bufferMs = 0;      // one device buffer
    };

    double read(const Reading& reading, int64_t nowNs);
    // Forgets the clock: the next read starts afresh.
    void reset() { running_ = false; }

    // How fast the device plays, in sound ms per wall-clock ms, as learned so far.
    double rate() const { return rate_; }

private:
    struct Callback {
        int64_t ns;
        double ms;
    };
    // Enough for the line's window with buffers down to a few ms; older ones drop out first.
    static constexpr size_t HISTORY = 512;

    void forgetCallbacks() { count_ = 0; }
    void remember(const Reading& reading);
    // Where the line through the remembered callbacks is at `nowNs`.
    double line(int64_t nowNs);

    bool running_ = false;
    uint32_t jumps_ = 0;
    int64_t lastNs_ = 0;
    double ms_ = 0;
    // Kept across jumps: the device's speed does not change with a seek.
    double rate_ = 1.0;
    std::array<Callback, HISTORY> callbacks_{};  // a ring, newest at `newest_`
    size_t count_ = 0;
    size_t newest_ = 0;
};
