#include "audio/SoundClock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {
constexpr double BUFFER_MS = 512 / 44.1;
constexpr int64_t NS_PER_MS = 1'000'000;

// A device that asks for a buffer every `periodMs` (less than a buffer: it plays fast, as SDL's
// dummy driver does), now and then late by up to `lateMs`, the delay carried into the following
// callbacks; read by a game at `fps`.
struct Device {
    double periodMs;
    double lateMs;
    uint32_t seed = 7;

    struct Callback {
        double at, mixed;
    };
    std::vector<Callback> run(double seconds) const {
        std::minstd_rand random(seed);
        std::uniform_real_distribution<double> chance(0, 1);
        std::vector<Callback> calls;
        double at = 0, mixed = 0;
        while (at < seconds * 1000) {
            mixed += BUFFER_MS;
            calls.push_back({at, mixed});
            at += periodMs + (chance(random) < 0.05 ? lateMs * chance(random) : 0);
        }
        return calls;
    }
};

struct Read {
    double at, clock, pace;
};

// Reads the clock at `fps` over the device's callbacks. `pace`: where the device's position
// is between two callbacks, moving evenly from one to the next.
std::vector<Read> follow(const Device& device, double fps, double seconds) {
    const auto calls = device.run(seconds);
    SoundClock clock;
    std::vector<Read> reads;
    size_t next = 0;
    const int64_t startNs = 1000 * NS_PER_MS;
    SoundClock::Reading reading{.mixedMs = 0, .callbackNs = -1, .jumps = 1, .bufferMs = BUFFER_MS};
    for (double at = 0; at < seconds * 1000 - 20; at += 1000 / fps) {
        while (next < calls.size() && calls[next].at <= at) {
            reading.mixedMs = calls[next].mixed;
            reading.callbackNs = startNs + static_cast<int64_t>(calls[next].at * NS_PER_MS);
            ++next;
        }
        const double value = clock.read(reading, startNs + static_cast<int64_t>(at * NS_PER_MS));
        EXPECT_LE(value, reading.mixedMs + BUFFER_MS + 1e-9) << "at " << at;
        const auto& last = calls[next - 1];
        const auto& coming = calls[next];
        reads.push_back({at, value, last.mixed + BUFFER_MS * (at - last.at) / (coming.at - last.at)});
    }
    return reads;
}
}  // namespace

TEST(SoundClockTest, FollowsAFastJitteryDeviceSmoothlyAtAnyFrameRate) {
    struct Case {
        const char* name;
        Device device;
        double fps;
    };
    const Case cases[] = {
        {"steady, 240 fps", {.periodMs = BUFFER_MS, .lateMs = 0}, 240},
        {"3 % fast, late callbacks, 240 fps", {.periodMs = 11.3, .lateMs = 3}, 240},
        {"3 % fast, late callbacks, 60 fps", {.periodMs = 11.3, .lateMs = 3}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reads = follow(c.device, c.fps, 20);
        double worst = 0, worstJump = 0;
        for (size_t i = 1; i < reads.size(); ++i) {
            const double step = reads[i].clock - reads[i - 1].clock;
            // It may stand still while a callback is late (it must not pass the mix), but it
            // never goes back, and never moves much more than the frame's wall time.
            ASSERT_GE(step, 0) << "backwards at " << reads[i].at;
            worstJump = std::max(worstJump, step - (reads[i].at - reads[i - 1].at));
            if (reads[i].at > 3000) worst = std::max(worst, std::abs(reads[i].clock - reads[i].pace));
        }
        EXPECT_LT(worstJump, 1.0) << "ms of jump in one frame";
        EXPECT_LT(worst, c.device.lateMs + 1.0) << "ms off the device's pace after settling";
    }
}

TEST(SoundClockTest, StartsFreeAndTakesEveryJumpOfThePositionAtOnce) {
    SoundClock clock;
    const int64_t t0 = 5000 * NS_PER_MS;
    SoundClock::Reading reading{.mixedMs = 1000, .callbackNs = -1, .jumps = 1, .bufferMs = BUFFER_MS};
    EXPECT_DOUBLE_EQ(clock.read(reading, t0), 1000) << "a start: where the mix is";
    EXPECT_NEAR(clock.read(reading, t0 + 5 * NS_PER_MS), 1005, 1e-9) << "no callback yet: the wall clock";
    EXPECT_NEAR(clock.read(reading, t0 + 40 * NS_PER_MS), 1000 + BUFFER_MS, 1e-9)
        << "but never more than a buffer past the mix";

    // The first callback comes: the clock drifts to it instead of jumping.
    reading.mixedMs = 1000 + BUFFER_MS;
    reading.callbackNs = t0 + 40 * NS_PER_MS;
    const double before = clock.read(reading, t0 + 41 * NS_PER_MS);
    EXPECT_LT(before - 1000, BUFFER_MS + 1.0);

    // A seek (or pause, resume, loop) is taken as it is, back or forth.
    for (double target : {300.0, 90000.0}) {
        ++reading.jumps;
        reading.mixedMs = target;
        reading.callbackNs = -1;
        EXPECT_DOUBLE_EQ(clock.read(reading, t0 + 50 * NS_PER_MS), target);
    }

    // A device that made up a long stall in one burst: too far to drift, so the clock restarts.
    reading.mixedMs = 90000 + 30 * BUFFER_MS;
    reading.callbackNs = t0 + 60 * NS_PER_MS;
    EXPECT_NEAR(clock.read(reading, t0 + 60 * NS_PER_MS), reading.mixedMs, 1e-9);

    clock.reset();
    EXPECT_DOUBLE_EQ(clock.read(reading, t0 + 61 * NS_PER_MS), reading.mixedMs) << "reset: afresh";
}
