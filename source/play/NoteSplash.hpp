#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gfx/FlxSprite.hpp"

class ColorSwap;

// The burst over a player receptor on a top-rated hit. It kills itself when its animation ends
// and stays in its group, dead, to be recycled.
class NoteSplash : public FlxSprite {
public:
    explicit NoteSplash(double x = 0, double y = 0, int note = 0);

    std::shared_ptr<ColorSwap> colorSwap;
    std::optional<std::string> idleAnim;
    std::optional<std::string> textureLoaded;

    void setupNoteSplash(double x, double y, int note = 0, std::optional<std::string> texture = std::nullopt,
                         double hueColor = 0, double satColor = 0, double brtColor = 0);
    void loadAnims(const std::string& skin);
    void update(double elapsed) override;

    // "noteSplashes", or the chart's splash skin when it names one.
    static std::string defaultSkin();
};
