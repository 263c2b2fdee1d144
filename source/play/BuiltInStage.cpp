/*
 * Gives built-in stages their shared helpers for making, adding and resizing props, and for
 * switching the game-over overlay to its pixel set.
 */
#include "play/BuiltInStage.hpp"

#include <cmath>

#include "characters/BGSprite.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PlayState.hpp"

std::shared_ptr<BGSprite> BuiltInStage::prop(const std::string& image, double x, double y, double scrollX,
                                             double scrollY, const Anims& anims, bool loop) {
    auto sprite = std::make_shared<BGSprite>(image, x, y, scrollX, scrollY, anims, loop);
    game.stageProps.push_back(sprite);
    return sprite;
}

void BuiltInStage::put(const std::shared_ptr<FlxBasic>& object) {
    game.add(object);
}

void BuiltInStage::widthTimes(FlxSprite& sprite, double factor) {
    // Truncates to whole pixels: 250 wide at 0.85 is 212.5 and becomes 212.
    sprite.setGraphicSize(std::trunc(sprite.width * factor));
    sprite.updateHitbox();
}

// Writes statics that stay in force until GameOverSubstate::resetVariables or another write
// replaces them.
void BuiltInStage::pixelGameOver() {
    GameOverSubstate::characterName = "bf-pixel-dead";
    GameOverSubstate::deathSoundName = "bsx_loss_sfx-pixel";
    GameOverSubstate::loopSoundName = "gameOver-pixel";
    GameOverSubstate::endSoundName = "gameOverEnd-pixel";
}
