/*
 * Publishes the ghoul sprite to scripts; it reads null in low quality, where the stage never makes
 * it.
 */
#include "characters/BGSprite.hpp"
#include "play/stages/SchoolEvilStage.hpp"
#include "play/stages/StageMembers.hpp"

void SchoolEvilStage::registerMembers() {
    static const bool registered = [] {
        StageMembers<SchoolEvilStage>().field("bgGhouls", &SchoolEvilStage::bgGhouls, Need::Optional,
                                              "BGSprite");
        return true;
    }();
    (void)registered;
}
