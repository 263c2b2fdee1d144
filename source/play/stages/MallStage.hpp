#pragma once

#include <memory>

#include "play/BuiltInStage.hpp"

// "mall": the Christmas mall, its two crowds bobbing on the beat (the lower one cheers with the
// "Hey!" event) and a frightened Santa.
class MallStage : public BuiltInStage {
public:
    static constexpr const char* ID = "mall";
    using BuiltInStage::BuiltInStage;

    void create() override;
    std::string girlfriend() const override { return "gf-christmas"; }
    void update(double elapsed) override;
    void beatHit() override;
    void countdownTick() override;
    FlxPoint playerCamera(const FlxPoint& midpoint) const override {
        return {midpoint.x - 100, midpoint.y - 200};
    }
    void onCheer(double seconds) override;

    std::shared_ptr<BGSprite> upperBoppers, bottomBoppers, santa;
    double heyTimer = 0;  // s left of the lower crowd's cheer

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
