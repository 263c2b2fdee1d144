/*
 * Publishes the harbor stage's state and its three train routines to scripts, under names on the
 * play screen's table. A script can therefore start, step or reset the train itself, and change
 * the counters the stage reads on its next update or beat.
 */
#include "audio/FlxSound.hpp"
#include "characters/BGSprite.hpp"
#include "play/stages/HarborStage.hpp"
#include "play/stages/StageMembers.hpp"
#include "tween/FlxTween.hpp"

void HarborStage::registerMembers() {
    // A local static is initialised once, on the first call, so later calls add no name twice.
    static const bool registered = [] {
        StageMembers<HarborStage>()
            .field("harborCityLights", &HarborStage::harborCityLights, Need::Optional, "FlxTypedGroup")
            .field("harborTrain", &HarborStage::harborTrain, Need::Optional, "BGSprite")
            .field("harborCityLightsEvent", &HarborStage::harborCityLightsEvent, Need::Optional,
                   "FlxTypedGroup")
            .opaque("harborCityLightsEventTween", &HarborStage::harborCityLightsEventTween, "FlxTween")
            .field("trainSound", &HarborStage::trainSound, Need::Optional, "FlxSound")
            .field("trainMoving", &HarborStage::trainMoving)
            .field("trainFrameTiming", &HarborStage::trainFrameTiming)
            .field("trainCars", &HarborStage::trainCars)
            .field("trainFinishing", &HarborStage::trainFinishing)
            .field("trainCooldown", &HarborStage::trainCooldown)
            .method("trainStart", &HarborStage::trainStart)
            .field("startedMoving", &HarborStage::startedMoving)
            .method("updateTrainPos", &HarborStage::updateTrainPos)
            .method("trainReset", &HarborStage::trainReset)
            .field("curLight", &HarborStage::curLight);
        // The value is not used; it only gives the static something to hold.
        return true;
    }();
    (void)registered;
}
