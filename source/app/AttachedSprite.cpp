/*
 * Builds a sprite from an atlas animation or a plain image, then has it mirror another sprite each
 * frame through a weak pointer.
 */
#include "app/AttachedSprite.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {
constexpr double IDLE_FPS = 24;
}

AttachedSprite::AttachedSprite(const std::optional<std::string>& file, const std::optional<std::string>& anim,
                               const std::optional<std::string>& library, bool loop)
    : FlxSprite(0, 0) {
    if (anim) {
        // `anim` alone picks this branch; `library` and `loop` have no effect without it.
        setFrames(Paths::getSparrowAtlas(file.value_or(""), library));
        animation.addByPrefix("idle", *anim, IDLE_FPS, loop);
        animation.play("idle");
    } else if (file) {
        // A plain image is looked up in the default places only.
        if (auto graphic = Paths::image(*file)) loadGraphic(graphic);
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    // Fixed on the screen until it follows something.
    scrollFactor.set(0, 0);
}

void AttachedSprite::update(double elapsed) {
    FlxSprite::update(elapsed);
    auto tracker = sprTracker.lock();
    if (!tracker) return;
    setPosition(tracker->x + xAdd, tracker->y + yAdd);
    scrollFactor.set(tracker->scrollFactor.x, tracker->scrollFactor.y);
    // The offsets are added, not multiplied: a tracker at alpha 1 with alphaAdd -0.4 gives 0.6.
    // With a copy flag off, the sprite keeps its own value.
    if (copyAngle) angle = tracker->angle + angleAdd;
    if (copyAlpha) alpha = tracker->alpha + alphaAdd;
    if (copyVisible) visible = tracker->visible;
}
