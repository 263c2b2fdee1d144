#pragma once

#include <memory>

#include "gfx/FlxSprite.hpp"

// The animated check box beside an on/off option: "static" while off, "checked" (a tick drawn
// once, resting on its last frame) while on. Stands 130 px left of and 30 px below the tracked
// sprite, which it never owns.
class CheckboxThingie : public FlxSprite {
public:
    explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);

    std::weak_ptr<FlxSprite> sprTracker;

    bool daValue() const { return daValue_; }
    // Shows the animation of `check`; a tick already under way (or done) is not restarted.
    bool set_daValue(bool check);

    void update(double elapsed) override;

private:
    bool daValue_ = false;
};
