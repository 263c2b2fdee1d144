#include "audio/SoundClock.hpp"

#include <algorithm>
#include <cmath>

namespace {
// The line goes through the callbacks of the last second: long enough that one late callback
// (a few ms) moves it by a few hundredths of that, short enough to follow a device whose pace
// wanders (SDL's dummy driver sleeps between callbacks and never makes up a late one).
constexpr double WINDOW_MS = 1000.0;
// Over less than this the callbacks' jitter says little about the speed: until then the line
// keeps the speed learned so far and only its place comes from them.
constexpr double SPEED_SPAN_MS = 300.0;
// The clock closes the distance to the line by this share of it per ms (the line itself is
// smooth, so it may follow closely), but never plays more than DRIFT_SPEED faster or slower
// than the device to get there, nor moves more than MAX_NUDGE_MS off its own pace in one
// reading, however long the frame: after a stall that held it back (it may not pass the mix)
// it catches up over a few tenths of a second instead of in a step.
constexpr double DRIFT_PER_MS = 1.0 / 20.0;
constexpr double DRIFT_SPEED = 0.08;
constexpr double MAX_NUDGE_MS = 1.0;
// No device plays further off the wall clock than this (SDL's dummy driver, which sleeps in
// whole ms, plays 3-5 % fast).
constexpr double MAX_RATE_ERROR = 0.1;
// Off by more than this (a stall the device made up in a burst), drifting back would take
// seconds: start afresh instead.
constexpr double RESTART_MS = 50.0;

double msBetween(int64_t fromNs, int64_t toNs) {
    return static_cast<double>(toNs - fromNs) * 1e-6;
}
}  // namespace

void SoundClock::remember(const Reading& reading) {
    if (reading.callbackNs < 0) return;
    // Buffers pulled back to back may share a stamp: the last one says where the mix got to.
    if (count_ > 0 && callbacks_[newest_].ns == reading.callbackNs) {
        callbacks_[newest_].ms = reading.mixedMs;
        return;
    }
    newest_ = (newest_ + 1) % HISTORY;
    callbacks_[newest_] = {reading.callbackNs, reading.mixedMs};
    count_ = std::min(count_ + 1, HISTORY);
}

double SoundClock::line(int64_t nowNs) {
    // Sums about the newest callback, so the numbers stay small.
    const Callback& newest = callbacks_[newest_];
    double n = 0, st = 0, sm = 0, stt = 0, stm = 0, oldest = 0;
    for (size_t i = 0; i < count_; ++i) {
        const Callback& c = callbacks_[(newest_ + HISTORY - i) % HISTORY];
        const double t = msBetween(newest.ns, c.ns);
        if (t < -WINDOW_MS) break;
        const double m = c.ms - newest.ms;
        n += 1, st += t, sm += m, stt += t * t, stm += t * m, oldest = t;
    }
    if (-oldest >= SPEED_SPAN_MS) {
        const double slope = (n * stm - st * sm) / (n * stt - st * st);
        rate_ = std::clamp(slope, 1 - MAX_RATE_ERROR, 1 + MAX_RATE_ERROR);
    }
    // The line of that speed nearest the callbacks (least squares) at `nowNs`.
    const double at = (sm - rate_ * st) / n;
    return newest.ms + at + rate_ * msBetween(newest.ns, nowNs);
}

double SoundClock::read(const Reading& reading, int64_t nowNs) {
    const double ahead = reading.mixedMs + reading.bufferMs;
    if (!running_ || reading.jumps != jumps_) {
        running_ = true;
        jumps_ = reading.jumps;
        lastNs_ = nowNs;
        ms_ = reading.mixedMs;
        forgetCallbacks();
        remember(reading);
        return ms_;
    }
    const double elapsed = msBetween(lastNs_, nowNs);
    if (elapsed <= 0) return ms_;
    lastNs_ = nowNs;
    remember(reading);
    const double predicted = ms_ + elapsed * rate_;
    // Until the device's first callback there is nothing to drift to: the clock runs free.
    const double target = std::min(count_ == 0 ? predicted : line(nowNs), ahead);
    const double error = target - predicted;
    if (std::abs(error) > RESTART_MS) {
        // The callbacks before the burst lie on another line.
        forgetCallbacks();
        remember(reading);
        ms_ = count_ == 0 ? target : std::min(line(nowNs), ahead);
        return ms_;
    }
    const double previous = ms_;
    const double most = std::min(DRIFT_SPEED * elapsed, MAX_NUDGE_MS);
    ms_ = predicted + std::clamp(error * std::min(1.0, DRIFT_PER_MS * elapsed), -most, most);
    ms_ = std::min(std::max(ms_, previous), ahead);
    return ms_;
}
