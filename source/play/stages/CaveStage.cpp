/*
 * Adds the sky before the cave, so the cave draws over it.
 */
#include "play/stages/CaveStage.hpp"

#include "characters/BGSprite.hpp"

void CaveStage::create() {
    put(prop("sky", 100, 0, 0.9, 0.9));
    put(prop("cave", -240, -40, 1, 1));
}
