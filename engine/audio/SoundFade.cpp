/*
 * Moves a volume in a straight line by summing frame times; once inactive, a step leaves the time
 * alone and gives the volume where the fade stopped.
 */
#include "audio/SoundFade.hpp"

#include <algorithm>

namespace {
// Frame times summed in double drift below the duration (ten steps of 0.1 s make 0.9999...).
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

SoundFade::SoundFade(double seconds, double startVolume, double endVolume, std::function<void()> whenDone)
    : duration(seconds), from(startVolume), to(endVolume), onComplete(std::move(whenDone)) {}

void SoundFade::cancel() {
    active = false;
}

double SoundFade::percent() const {
    // Avoids dividing by zero: such a fade goes from 0 to 1 in its first active step.
    if (duration <= 0.0) return finished ? 1.0 : 0.0;
    return std::clamp(elapsed_ / duration, 0.0, 1.0);
}

double SoundFade::step(double elapsed) {
    if (!active) return from + (to - from) * percent();
    elapsed_ += std::max(0.0, elapsed);
    if (elapsed_ + TIME_EPSILON >= duration) {
        elapsed_ = std::max(duration, 0.0);
        active = false;
        finished = true;
        return to;
    }
    return from + (to - from) * percent();
}
