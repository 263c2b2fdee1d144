#pragma once

#include <memory>

#include "core/FlxTypedGroup.hpp"
#include "play/BuiltInStage.hpp"

class BackgroundDancer;
class FlxTimer;

// "convoy": the drive at sunset, the dancing henchmen on the convoy behind, the car that speeds
// past and the pole that sweeps the henchmen away ("Kill Henchmen").
class ConvoyStage : public BuiltInStage {
public:
    static constexpr const char* ID = "convoy";
    using BuiltInStage::BuiltInStage;

    void create() override;
    void addBetweenGirlfriendAndOpponent() override;
    void afterCharacters() override;
    std::string girlfriend() const override { return "gf-car"; }
    void update(double elapsed) override;
    void beatHit() override;
    FlxPoint playerCamera(const FlxPoint& midpoint) const override {
        return {midpoint.x - 300, midpoint.y - 100};
    }
    void event(const std::string& name, const std::string& value1, const std::string& value2) override;
    void setPaused(bool paused) override;

    void resetFastCar();
    void fastCarDrive();
    void resetConvoyKill();
    void killHenchmen();

    std::shared_ptr<BGSprite> convoy, convoyMetalPole, convoyLight, convoyCorpse, convoyCorpseTwo, bgConvoy;
    std::shared_ptr<FlxTypedGroup<BGSprite>> grpConvoyParticles;
    std::shared_ptr<FlxTypedGroup<BackgroundDancer>> grpConvoyDancers;
    std::shared_ptr<BGSprite> fastCar;
    std::shared_ptr<FlxTimer> carTimer;
    // 0 idle, 1 pole sweeping, 2 convoy leaving, 3 convoy slowing, 4 convoy returning.
    int convoyKillingState = 0;
    double convoySpeed = 0;  // px/s
    bool fastCarCanDrive = true;

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
