/*
 * Picks the picture from the unlock state at the time of loading, so a later unlock shows only
 * after another reload; the position is taken afresh from the tracked text on every update.
 */
#include "menus/AttachedAchievement.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "play/AchievementObject.hpp"
#include "play/Achievements.hpp"

namespace {
constexpr double ICON_SCALE = 0.7;
}

AttachedAchievement::AttachedAchievement(double x0, double y0, const std::string& name)
    : FlxSprite(x0, y0), tag(name) {
    reloadAchievementImage();
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AttachedAchievement::changeAchievement(const std::string& newTag) {
    tag = newTag;
    reloadAchievementImage();
}

void AttachedAchievement::reloadAchievementImage() {
    if (Achievements::isAchievementUnlocked(tag)) {
        if (auto grid = Paths::image("achievementgrid"))
            loadGraphic(grid, true, AchievementObject::ICON_CELL, AchievementObject::ICON_CELL);
        const int cell = Achievements::getAchievementIndex(tag);
        // An index outside the loaded frames, or a negative one, starts no animation.
        if (cell >= 0 && cell < numFrames()) {
            animation.add("icon", {cell}, 0, false);
            animation.play("icon");
        }
    } else if (auto locked = Paths::image("lockedachievement")) {
        loadGraphic(locked);
    }
    scale.set(ICON_SCALE, ICON_SCALE);
    // Run after scaling, so that the hitbox matches the shrunken picture.
    updateHitbox();
}

void AttachedAchievement::update(double elapsed) {
    // Once the text is gone the lock fails and the icon stays where it was.
    if (auto tracker = sprTracker.lock()) setPosition(tracker->x + TRACK_DX, tracker->y + TRACK_DY);
    FlxSprite::update(elapsed);
}
