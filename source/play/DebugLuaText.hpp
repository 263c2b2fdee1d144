#pragma once

#include <memory>
#include <string>

#include "core/FlxTypedGroup.hpp"
#include "gfx/FlxText.hpp"

// One line of script output over the game (missing objects, deprecations, debugPrint): stays
// for 6 s, fades out during its last second and then leaves its group.
class DebugLuaText : public FlxText {
public:
    // 6 s on screen, the last one fading.
    static constexpr double LIFETIME = 6.0;

    DebugLuaText(const std::string& text, const std::shared_ptr<FlxTypedGroup<FlxBasic>>& parentGroup);

    void update(double elapsed) override;

    double disableTime = LIFETIME;  // seconds left
    // Held weakly: the group owns its lines.
    std::weak_ptr<FlxTypedGroup<FlxBasic>> parentGroup;
};
