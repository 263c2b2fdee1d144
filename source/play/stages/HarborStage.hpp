#pragma once

#include <memory>

#include "core/FlxTypedGroup.hpp"
#include "play/BuiltInStage.hpp"

class FlxSound;
class FlxTween;

// "harbor": the city over the water with its lit windows, and the train that blows the
// girlfriend's hair as it passes.
class HarborStage : public BuiltInStage {
public:
    static constexpr const char* ID = "harbor";
    using BuiltInStage::BuiltInStage;

    void create() override;
    // The second set of windows, lit by the "Blackout Lights" event.
    void beforeStageScript() override;
    void afterBlackout(const std::shared_ptr<FlxSprite>& black) override;
    void update(double elapsed) override;
    void beatHit() override;
    void onLightOn(int light) override;
    void onLightsOut(int lastLight) override;
    void setPaused(bool paused) override;

    void trainStart();
    // One step of the train: the horn, then eight cars, then the reset.
    void updateTrainPos();
    void trainReset();

    std::shared_ptr<FlxTypedGroup<BGSprite>> harborCityLights, harborCityLightsEvent;
    std::shared_ptr<BGSprite> harborTrain;
    std::shared_ptr<FlxTween> harborCityLightsEventTween;
    std::shared_ptr<FlxSound> trainSound;
    bool trainMoving = false;
    double trainFrameTiming = 0;  // s
    int trainCars = 8;
    bool trainFinishing = false;
    int trainCooldown = 0;  // beats
    bool startedMoving = false;
    int curLight = 0;  // the lit window

    // The names scripts reach on the play screen ("PlayState"). Idempotent.
    static void registerMembers();
};
