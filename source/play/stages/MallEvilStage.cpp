/*
 * Puts up three still pictures from back to front, sizing the background before it is added.
 */
#include "play/stages/MallEvilStage.hpp"

#include "characters/BGSprite.hpp"

void MallEvilStage::create() {
    auto bg = prop("christmas/evilBG", -400, -500, 0.2, 0.2);
    widthTimes(*bg, 0.8);
    put(bg);
    put(prop("christmas/evilTree", 300, -300, 0.2, 0.2));
    put(prop("christmas/evilSnow", -200, 700));
}
