#pragma once

#include <memory>
#include <string>

#include "gfx/FlxSprite.hpp"

// The icon beside an achievement's name in the achievements list: its cell of the icon grid once
// unlocked, else the lock picture. Follows the text it is attached to. Main thread only.
class AttachedAchievement : public FlxSprite {
public:
    AttachedAchievement(double x, double y, const std::string& name);

    // The text it follows; not owned.
    std::weak_ptr<FlxSprite> sprTracker;
    std::string tag;

    void changeAchievement(const std::string& tag);
    void reloadAchievementImage();
    void update(double elapsed) override;

    static constexpr double TRACK_DX = -130;
    static constexpr double TRACK_DY = 25;
};
