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
//
// A `paced` one keeps real time as a sound card does: its wake-ups are due at start + k x
// `periodMs`, so a late one delays nothing after it; it then pulls every buffer that is due,
// back to back. `stallMs`: the wake-up due at STALL_AT_MS that late.
constexpr double STALL_AT_MS = 10000;
struct Device {
    double periodMs;
    double lateMs;
    bool paced = false;
    double stallMs = 0;
    uint32_t seed = 7;

    struct Callback {
        double at, mixed;
    };
    std::vector<Callback> run(double seconds) const {
        std::minstd_rand random(seed);
        std::uniform_real_distribution<double> chance(0, 1);
        auto lateness = [&] { return chance(random) < 0.05 ? lateMs * chance(random) : 0.0; };
        std::vector<Callback> calls;
        double at = 0, mixed = 0;
        if (!paced) {
            while (at < seconds * 1000) {
                mixed += BUFFER_MS;
                calls.push_back({at, mixed});
                at += periodMs + lateness();
            }
            return calls;
        }
        int64_t pulled = 0;
        for (int64_t wake = 0; wake * periodMs < seconds * 1000; ++wake) {
            const double due = wake * periodMs;
            const bool stall = due <= STALL_AT_MS && STALL_AT_MS < due + periodMs;
            at = std::max(at, due + (stall ? stallMs : lateness()));
            for (; pulled * periodMs <= at; ++pulled) {
                mixed += BUFFER_MS;
                calls.push_back({at, mixed});
            }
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
        reads.push_back(
            {at, value, last.mixed + (coming.mixed - last.mixed) * (at - last.at) / (coming.at - last.at)});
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
        const double speed = BUFFER_MS / c.device.periodMs;
        double worst = 0, worstSpeedUp = 0;
        for (size_t i = 1; i < reads.size(); ++i) {
            const double step = reads[i].clock - reads[i - 1].clock;
            // It may stand still while a callback is late (it must not pass the mix), but it
            // never goes back, and never moves much faster than the device plays.
            ASSERT_GE(step, 0) << "backwards at " << reads[i].at;
            worstSpeedUp = std::max(worstSpeedUp, step / ((reads[i].at - reads[i - 1].at) * speed) - 1);
            if (reads[i].at > 3000) worst = std::max(worst, std::abs(reads[i].clock - reads[i].pace));
        }
        EXPECT_LT(worstSpeedUp, 0.1) << "faster than the device by this share in one frame";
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

namespace {
// The device's own pace without its jitter: the least-squares line through its callbacks.
struct Line {
    double slope = 0, offset = 0;
    double operator()(double at) const { return offset + slope * at; }
};
Line fitted(const std::vector<Device::Callback>& calls) {
    double n = 0, st = 0, sm = 0, stt = 0, stm = 0;
    for (const auto& c : calls) n += 1, st += c.at, sm += c.mixed, stt += c.at * c.at, stm += c.at * c.mixed;
    Line line;
    line.slope = (n * stm - st * sm) / (n * stt - st * st);
    line.offset = (sm - line.slope * st) / n;
    return line;
}
}  // namespace

// A device that keeps real time, its callbacks late now and then: the clock keeps to the line
// through its callbacks, not to any one of them, at the frame rates a player runs. After a
// long stall (which holds the clock back: it may not pass the mix) it catches up within a
// second, without a jump.
TEST(SoundClockTest, KeepsToASteadyDevicesLineThroughItsJitter) {
    struct Case {
        const char* name;
        Device device;
        double fps;
    };
    const Device jittery{.periodMs = BUFFER_MS, .lateMs = 3, .paced = true};
    const Device stalled{.periodMs = BUFFER_MS, .lateMs = 3, .paced = true, .stallMs = 40, .seed = 5};
    const Device fastCrystal{.periodMs = BUFFER_MS / 1.02, .lateMs = 3, .paced = true, .seed = 3};
    const Case cases[] = {
        {"late callbacks, 240 fps", jittery, 240},
        {"late callbacks, 60 fps", jittery, 60},
        {"2 % fast, late callbacks, 144 fps", fastCrystal, 144},
        {"a 40 ms stall, 240 fps", stalled, 240},
        {"a 40 ms stall, 60 fps", stalled, 60},
    };
    constexpr double SECONDS = 30;
    constexpr double SETTLED_MS = 2000;
    constexpr double RECOVERY_MS = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Line line = fitted(c.device.run(SECONDS));
        const auto reads = follow(c.device, c.fps, SECONDS);
        std::vector<double> off;
        double worstSpeedUp = 0, worstNudge = 0;
        for (size_t i = 1; i < reads.size(); ++i) {
            const double step = reads[i].clock - reads[i - 1].clock;
            const double wall = reads[i].at - reads[i - 1].at;
            ASSERT_GE(step, 0) << "backwards at " << reads[i].at;
            worstSpeedUp = std::max(worstSpeedUp, step / (wall * line.slope) - 1);
            worstNudge = std::max(worstNudge, step - wall * line.slope);
            const bool recovering =
                c.device.stallMs > 0 && reads[i].at >= STALL_AT_MS && reads[i].at < STALL_AT_MS + RECOVERY_MS;
            if (reads[i].at > SETTLED_MS && !recovering)
                off.push_back(std::abs(reads[i].clock - line(reads[i].at)));
        }
        std::sort(off.begin(), off.end());
        EXPECT_LT(off[off.size() * 99 / 100], 2.0) << "ms off the line, p99";
        EXPECT_LT(off.back(), 4.0) << "ms off the line, at worst";
        EXPECT_LT(off[off.size() / 2], 0.5) << "ms off the line, median";
        EXPECT_LT(worstSpeedUp, 0.1) << "faster than the device by this share in one frame";
        EXPECT_LT(worstNudge, 1.05) << "ms further than the device played in one frame";
    }
}
