#pragma once

#include <memory>
#include <string>

#include "gfx/FlxSprite.hpp"

class FlxGraphic;

// A sprite made by a script under a tag (PlayState::modchartSprites). `wasAdded` tells whether
// it is in the play screen's display list right now: the tag and order functions rely on it.
class ModchartSprite : public FlxSprite {
public:
    explicit ModchartSprite(double x = 0, double y = 0);
    ModchartSprite(double x, double y, std::shared_ptr<FlxGraphic> graphic);

    bool wasAdded = false;

    static void registerMembers();
};
