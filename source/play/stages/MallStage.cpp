/*
 * Builds the Christmas mall and keeps its crowds and Santa dancing on beats and countdown ticks.
 * onCheer switches the lower crowd to its "hey" animation and sets heyTimer, which makes beatHit
 * leave that crowd alone until update has counted the time down and returned it to its dance.
 */
#include "play/stages/MallStage.hpp"

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "characters/BGSprite.hpp"
#include "play/PlayState.hpp"

void MallStage::create() {
    const bool low = ClientPrefs::lowQuality;
    auto walls = prop("christmas/bgWalls", -1000, -500, 0.2, 0.2);
    widthTimes(*walls, 0.8);
    put(walls);
    // Low quality leaves upperBoppers null, so the dance calls test for it.
    if (!low) {
        upperBoppers =
            prop("christmas/upperBop", -240, -90, 0.33, 0.33, std::vector<std::string>{"Upper Crowd Bob"});
        widthTimes(*upperBoppers, 0.85);
        put(upperBoppers);
        auto escalator = prop("christmas/bgEscalator", -1100, -600, 0.3, 0.3);
        widthTimes(*escalator, 0.9);
        put(escalator);
    }
    put(prop("christmas/christmasTree", 370, -250, 0.4, 0.4));
    bottomBoppers = prop("christmas/bottomBop", -300, 140, 0.9, 0.9,
                         std::vector<std::string>{"Bottom Level Boppers Idle"});
    bottomBoppers->animation.addByPrefix("hey", "Bottom Level Boppers HEY", 24, false);
    widthTimes(*bottomBoppers, 1);
    put(bottomBoppers);
    put(prop("christmas/fgSnow", -600, 700));
    santa = prop("christmas/santa", -840, 150, 1, 1, std::vector<std::string>{"santa idle in fear"});
    put(santa);
    CoolUtil::precacheSound("Lights_Shut_off");
}

void MallStage::update(double elapsed) {
    if (heyTimer <= 0) return;
    heyTimer -= elapsed;
    // Reached once per cheer: the timer is then set to exactly 0 and the check at the top returns
    // early.
    if (heyTimer <= 0) {
        if (bottomBoppers) bottomBoppers->dance(true);
        heyTimer = 0;
    }
}

void MallStage::beatHit() {
    if (!ClientPrefs::lowQuality && upperBoppers) upperBoppers->dance(true);
    // Dancing here during a cheer would cut the "hey" animation short.
    if (heyTimer <= 0 && bottomBoppers) bottomBoppers->dance(true);
    if (santa) santa->dance(true);
}

void MallStage::countdownTick() {
    if (!ClientPrefs::lowQuality && upperBoppers) upperBoppers->dance(true);
    if (bottomBoppers) bottomBoppers->dance(true);
    if (santa) santa->dance(true);
}

void MallStage::onCheer(double seconds) {
    if (PlayState::curStage != ID || !bottomBoppers) return;
    bottomBoppers->animation.play("hey", true);
    // With zero or less the animation still starts, but the next beat replaces it.
    heyTimer = seconds;
}
