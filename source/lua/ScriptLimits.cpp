/*
 * Bounds what a script keeps alive through weak references, so counting an object never prolongs
 * its life. Callers ask for room first and record the object once it is made; recording refuses
 * nothing. Dead entries may stay counted until a request would pass the limit, which sweeps them
 * out before answering. Pictures are weighed by pixels, in a map keyed by address whose entries
 * must add up to the running total.
 */
#include "lua/ScriptLimits.hpp"

#include <algorithm>

#include "gfx/FlxGraphic.hpp"

namespace {
// The enumerator order is the array index: PICTURE is 4, which fits the five slots of refused_ but
// not the four of live_.
size_t indexOf(ScriptLimits::Kind kind) {
    return static_cast<size_t>(kind);
}

const char* nameOf(ScriptLimits::Kind kind) {
    switch (kind) {
        case ScriptLimits::Kind::TIMER:
            return "live timers";
        case ScriptLimits::Kind::TWEEN:
            return "live tweens";
        case ScriptLimits::Kind::SPRITE:
            return "sprites";
        case ScriptLimits::Kind::SOUND:
            return "playing sounds";
        case ScriptLimits::Kind::PICTURE:
            return "Mi pixels of pictures";
    }
    return "";
}
}  // namespace

size_t ScriptLimits::limitOf(Kind kind) {
    switch (kind) {
        case Kind::TIMER:
            return MAX_TIMERS;
        case Kind::TWEEN:
            return MAX_TWEENS;
        case Kind::SPRITE:
            return MAX_SPRITES;
        case Kind::SOUND:
            return MAX_SOUNDS;
        case Kind::PICTURE:
            return static_cast<size_t>(MAX_PICTURE_PIXELS);
    }
    return 0;
}

bool ScriptLimits::roomFor(Kind kind) {
    auto& live = live_[indexOf(kind)];
    if (live.size() < limitOf(kind)) return true;
    // Pruned only when full: a count below the limit may include the dead, never the reverse.
    live.erase(std::remove_if(live.begin(), live.end(), [](const auto& weak) { return weak.expired(); }),
               live.end());
    return live.size() < limitOf(kind);
}

void ScriptLimits::keep(Kind kind, const std::shared_ptr<void>& object) {
    // Duplicates are not looked for: an object kept twice takes two places.
    if (object) live_[indexOf(kind)].push_back(object);
}

void ScriptLimits::prunePictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.graphic.expired()) {
            pixels_ -= it->second.pixels;
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool ScriptLimits::roomForPixels(uint64_t pixels) {
    if (pixels_ + pixels <= MAX_PICTURE_PIXELS) return true;
    prunePictures();
    return pixels_ + pixels <= MAX_PICTURE_PIXELS;
}

bool ScriptLimits::counts(const FlxGraphic& graphic) const {
    auto it = pictures_.find(&graphic);
    return it != pictures_.end() && !it->second.graphic.expired();
}

uint64_t ScriptLimits::keepPicture(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic) return 0;
    auto it = pictures_.find(graphic.get());
    // A new graphic at the address of a dead one is a new picture.
    if (it != pictures_.end() && !it->second.graphic.expired()) return 0;
    if (it != pictures_.end()) {
        // The dead picture's pixels leave the total before its entry goes, or they would count
        // forever.
        pixels_ -= it->second.pixels;
        pictures_.erase(it);
    }
    // Widened before multiplying, since 65536 x 65536 overflows an int; a negative side counts as
    // 0.
    const uint64_t pixels = static_cast<uint64_t>(std::max(graphic->width, 0)) *
                            static_cast<uint64_t>(std::max(graphic->height, 0));
    pictures_[graphic.get()] = Picture{graphic, pixels};
    pixels_ += pixels;
    return pixels;
}

std::string ScriptLimits::refusal(Kind kind, const std::string& function) {
    bool& said = refused_[indexOf(kind)];
    if (said) return "";
    said = true;
    // Pictures are named in Mi: 268435456 >> 20 gives 256.
    const size_t limit = kind == Kind::PICTURE ? limitOf(kind) >> 20 : limitOf(kind);
    return function + " refused: a script may have at most " + std::to_string(limit) + " " + nameOf(kind) +
           " (said once)";
}
