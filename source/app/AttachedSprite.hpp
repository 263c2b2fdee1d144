#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gfx/FlxSprite.hpp"

// A picture glued to another sprite: every frame, after its own update, it takes the tracked
// sprite's position (plus xAdd, yAdd), scroll factor and, as chosen, angle, alpha and visibility.
//
// sprTracker is never owned: when the tracked sprite is gone the attached sprite stays where it
// was last put.
class AttachedSprite : public FlxSprite {
public:
    // With `anim`, the Sparrow atlas `file` (of `library`) and its animation "idle" from the frames
    // named `anim`...; without, the plain image `file`.
    explicit AttachedSprite(const std::optional<std::string>& file = std::nullopt,
                            const std::optional<std::string>& anim = std::nullopt,
                            const std::optional<std::string>& library = std::nullopt, bool loop = false);

    std::weak_ptr<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;  // degrees
    double alphaAdd = 0;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    void update(double elapsed) override;
};
