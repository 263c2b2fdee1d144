/*
 * Shows an on/off value as one of two atlas animations and keeps the box beside a tracked sprite
 * while that sprite exists.
 */
#include "app/CheckboxThingie.hpp"

#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxAtlasFrames.hpp"

namespace {
constexpr double BOX_FPS = 24;
// The atlas is drawn larger than the option rows need.
constexpr double BOX_SCALE = 0.6;
// Where the box stands relative to the tracked text's top-left.
constexpr double TRACK_OFFSET_X = -130;
constexpr double TRACK_OFFSET_Y = 30;
}  // namespace

CheckboxThingie::CheckboxThingie(double x_, double y_, bool checked) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("checkboxThingie"));
    animation.addByPrefix("static", "Check Box unselected", BOX_FPS, false);
    animation.addByPrefix("checked", "Check Box selecting animation", BOX_FPS, false);
    antialiasing = ClientPrefs::globalAntialiasing;
    // Whole pixels only: a frame 151 wide gives 90.6, cut to 90.
    setGraphicSize(std::trunc(width * BOX_SCALE));
    updateHitbox();
    // Comes last because it plays an animation, which must have been added above.
    set_daValue(checked);
}

bool CheckboxThingie::set_daValue(bool check) {
    if (check) {
        // Tests the animation showing, not daValue_, so setting true twice leaves a running tick
        // alone.
        if (animation.name() != "checked") animation.play("checked", true);
    } else {
        animation.play("static");
    }
    daValue_ = check;
    return check;
}

void CheckboxThingie::update(double elapsed) {
    if (auto tracker = sprTracker.lock())
        setPosition(tracker->x + TRACK_OFFSET_X, tracker->y + TRACK_OFFSET_Y);
    FlxSprite::update(elapsed);
}
