/*
 * Puts up the default stage from back to front; low quality stops after the wall and the floor.
 */
#include "play/stages/StageStage.hpp"

#include "app/ClientPrefs.hpp"
#include "characters/BGSprite.hpp"

void StageStage::create() {
    put(prop("stageback", -600, -200, 0.9, 0.9));
    auto front = prop("stagefront", -650, 600, 0.9, 0.9);
    widthTimes(*front, 1.1);
    put(front);
    if (ClientPrefs::lowQuality) return;
    auto light = prop("stage_light", -125, -100, 0.9, 0.9);
    widthTimes(*light, 1.1);
    put(light);
    // The same picture serves as the right light, mirrored so that the two face each other's way.
    auto right = prop("stage_light", 1225, -100, 0.9, 0.9);
    widthTimes(*right, 1.1);
    right->flipX = true;
    put(right);
    auto curtains = prop("stagecurtains", -500, -300, 1.3, 1.3);
    widthTimes(*curtains, 0.9);
    put(curtains);
}
