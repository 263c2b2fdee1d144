/*
 * Publishes the mall's three dancing sprites and heyTimer to scripts; writing a positive heyTimer
 * holds the lower crowd's beat dance back for that many seconds.
 */
#include "characters/BGSprite.hpp"
#include "play/stages/MallStage.hpp"
#include "play/stages/StageMembers.hpp"

void MallStage::registerMembers() {
    // Filled once, however often this is called.
    static const bool registered = [] {
        StageMembers<MallStage>()
            .field("upperBoppers", &MallStage::upperBoppers, Need::Optional, "BGSprite")
            .field("bottomBoppers", &MallStage::bottomBoppers, Need::Optional, "BGSprite")
            .field("santa", &MallStage::santa, Need::Optional, "BGSprite")
            .field("heyTimer", &MallStage::heyTimer);
        return true;
    }();
    (void)registered;
}
