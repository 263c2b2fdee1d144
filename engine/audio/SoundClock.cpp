#include "audio/SoundClock.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The drift back is a second-order loop (position and speed) of 0.5 Hz, damped at 0.7: it
// rides over a late or early callback (a few ms for one buffer) and settles on a device that
// plays a few per cent off the wall clock within about a second.
constexpr double LOOP_HZ = 0.5;
constexpr double DAMPING = 0.7;
constexpr double OMEGA = 2 * std::numbers::pi * LOOP_HZ / 1000.0;  // per ms
constexpr double POSITION_GAIN = 2 * DAMPING * OMEGA;
constexpr double RATE_GAIN = OMEGA * OMEGA;
// No device plays further off the wall clock than this (SDL's dummy driver, which sleeps in
// whole ms, plays about 3 % fast).
constexpr double MAX_RATE_ERROR = 0.1;
// Off by more than this (a stall the device made up in a burst), drifting back would take
// seconds: start afresh instead.
constexpr double RESTART_MS = 50.0;
}  // namespace

double SoundClock::read(const Reading& reading, int64_t nowNs) {
    const double ahead = reading.mixedMs + reading.bufferMs;
    if (!running_ || reading.jumps != jumps_) {
        running_ = true;
        jumps_ = reading.jumps;
        lastNs_ = nowNs;
        ms_ = reading.mixedMs;
        return ms_;
    }
    const double elapsed = static_cast<double>(nowNs - lastNs_) * 1e-6;
    if (elapsed <= 0) return ms_;
    lastNs_ = nowNs;
    const double predicted = ms_ + elapsed * rate_;
    // Until the device's first callback there is nothing to drift to: the clock runs free.
    const double device = reading.callbackNs < 0
                              ? predicted
                              : reading.mixedMs + static_cast<double>(nowNs - reading.callbackNs) * 1e-6;
    const double error = std::min(device, ahead) - predicted;
    if (std::abs(error) > RESTART_MS) {
        ms_ = std::min(device, ahead);
        return ms_;
    }
    const double previous = ms_;
    ms_ = predicted + error * std::min(1.0, POSITION_GAIN * elapsed);
    // A device that is late with its callback says nothing about its speed until it calls.
    if (device <= ahead)
        rate_ = std::clamp(rate_ + error * RATE_GAIN * elapsed, 1 - MAX_RATE_ERROR, 1 + MAX_RATE_ERROR);
    ms_ = std::min(std::max(ms_, previous), ahead);
    return ms_;
}
