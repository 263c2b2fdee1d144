/*
 * Exposes the convoy stage's fields and methods to scripts under their C++ names, by handing
 * member pointers to a StageMembers builder in one chain.
 */
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "play/stages/ConvoyStage.hpp"
#include "play/stages/StageMembers.hpp"
#include "tween/FlxTimer.hpp"

void ConvoyStage::registerMembers() {
    // A function-local static is initialised once, so the lambda runs on the first call and later
    // calls skip the registration.
    static const bool registered = [] {
        // The sprites and groups are marked optional because they can be null: all of them before
        // create, and the background ones for good in low quality. carTimer is likewise empty
        // between car passes. A member added to the stage is not visible to scripts until it is
        // listed here too.
        StageMembers<ConvoyStage>()
            .field("convoyKillingState", &ConvoyStage::convoyKillingState)
            .field("convoy", &ConvoyStage::convoy, Need::Optional, "BGSprite")
            .field("convoyMetalPole", &ConvoyStage::convoyMetalPole, Need::Optional, "BGSprite")
            .field("convoyLight", &ConvoyStage::convoyLight, Need::Optional, "BGSprite")
            .field("convoyCorpse", &ConvoyStage::convoyCorpse, Need::Optional, "BGSprite")
            .field("convoyCorpseTwo", &ConvoyStage::convoyCorpseTwo, Need::Optional, "BGSprite")
            .field("bgConvoy", &ConvoyStage::bgConvoy, Need::Optional, "BGSprite")
            .field("grpConvoyParticles", &ConvoyStage::grpConvoyParticles, Need::Optional, "FlxTypedGroup")
            .field("grpConvoyDancers", &ConvoyStage::grpConvoyDancers, Need::Optional, "FlxTypedGroup")
            .field("fastCar", &ConvoyStage::fastCar, Need::Optional, "BGSprite")
            .field("convoySpeed", &ConvoyStage::convoySpeed)
            .field("fastCarCanDrive", &ConvoyStage::fastCarCanDrive)
            .method("resetFastCar", &ConvoyStage::resetFastCar)
            .opaque("carTimer", &ConvoyStage::carTimer, "FlxTimer")
            .method("fastCarDrive", &ConvoyStage::fastCarDrive)
            .method("killHenchmen", &ConvoyStage::killHenchmen)
            .method("resetConvoyKill", &ConvoyStage::resetConvoyKill);
        return true;
    }();
    (void)registered;
}
