#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gfx/FlxSpriteGroup.hpp"

class FlxCamera;
class FlxState;
class FlxTween;

// The banner announcing a newly unlocked achievement: a black box with its icon, name and
// description that fades in over 0.5 s, stays 2.5 s, fades out over 0.5 s and then calls
// onFinish. Creating it saves the preferences and the achievement state. It stays in the screen
// that added it, transparent, until that screen goes. Main thread only.
class AchievementObject : public FlxSpriteGroup {
public:
    // With a camera, every member draws on it alone; otherwise on the default cameras. An id
    // outside the table gives an empty banner (callers check with Achievements first).
    explicit AchievementObject(const std::string& id, std::shared_ptr<FlxCamera> camera = nullptr);
    ~AchievementObject() override;

    // Called once when the banner has faded out; read only then, so it may be set late.
    std::function<void()> onFinish;
    // The fade running now; null once finished.
    std::shared_ptr<FlxTween> alphaTween;

    // Cancels the fade: a banner destroyed early never calls onFinish.
    void destroy() override;

    // Adds the banner for `id` on top of `owner` with `onFinish` set; nullptr for an id outside the
    // table, which shows nothing and calls nothing.
    static std::shared_ptr<AchievementObject> show(FlxState& owner, const std::string& id,
                                                   std::shared_ptr<FlxCamera> camera,
                                                   std::function<void()> onFinish);

    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double HOLD_SECONDS = 2.5;
    // Cells of the icon grid, and the size an icon is drawn at (two thirds).
    static constexpr int ICON_CELL = 150;

    // Makes onFinish and alphaTween reachable by name ("AchievementObject"). Idempotent.
    static void registerMembers();

private:
    void startFades();
};
