/*
 * Publishes the crowd of girls to scripts; the name reads null when low quality left them out.
 */
#include "characters/BackgroundGirls.hpp"
#include "play/stages/SchoolStage.hpp"
#include "play/stages/StageMembers.hpp"

void SchoolStage::registerMembers() {
    static const bool registered = [] {
        StageMembers<SchoolStage>().field("bgGirls", &SchoolStage::bgGirls, Need::Optional,
                                          "BackgroundGirls");
        return true;
    }();
    (void)registered;
}
