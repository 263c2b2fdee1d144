/*
 * Publishes the house, the flash sprite and the strike to scripts. A script can call the strike on
 * any beat, which also restarts the wait, or move the next one by writing lightningStrikeBeat and
 * lightningOffset.
 */
#include "characters/BGSprite.hpp"
#include "play/stages/SpookyStage.hpp"
#include "play/stages/StageMembers.hpp"

void SpookyStage::registerMembers() {
    static const bool registered = [] {
        StageMembers<SpookyStage>()
            .field("halloweenBG", &SpookyStage::halloweenBG, Need::Optional, "BGSprite")
            .field("halloweenWhite", &SpookyStage::halloweenWhite, Need::Optional, "BGSprite")
            .method("lightningStrikeShit", &SpookyStage::lightningStrikeShit)
            .field("lightningStrikeBeat", &SpookyStage::lightningStrikeBeat)
            .field("lightningOffset", &SpookyStage::lightningOffset);
        return true;
    }();
    (void)registered;
}
