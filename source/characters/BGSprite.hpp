#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gfx/FlxSprite.hpp"

// A stage prop with its own parallax: a still image, or an atlas whose animations are named
// after their frame prefixes; the first of them replays on the beat.
class BGSprite : public FlxSprite {
public:
    // Without prefixes the prop is a still image (none when `image` is empty) and inactive: it is
    // only drawn. With prefixes (even none) it takes the image's Sparrow atlas.
    BGSprite(const std::string& image, double x = 0, double y = 0, double scrollX = 1, double scrollY = 1,
             const std::optional<std::vector<std::string>>& animArray = std::nullopt, bool loop = false);

    // The first animation's name; none for a still image.
    std::optional<std::string> idleAnim;

    void dance(bool force = false);

    // Makes the members reachable by name ("BGSprite"). Idempotent.
    static void registerMembers();
};
