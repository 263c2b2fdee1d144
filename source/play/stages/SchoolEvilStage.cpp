/*
 * Builds the sinister school, hangs a trail on the opponent and shows the ghouls on request. The
 * event restarts their animation and makes them visible, and update hides them when it has
 * finished.
 */
#include "play/stages/SchoolEvilStage.hpp"

#include <cmath>

#include "app/ClientPrefs.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "play/PlayState.hpp"
#include "ui/FlxTrail.hpp"

void SchoolEvilStage::create() {
    const bool low = ClientPrefs::lowQuality;
    pixelGameOver();
    std::shared_ptr<BGSprite> bg;
    if (low)
        bg = prop("dojo/animatedEvilSchool_low", 400, 200, 0.8, 0.9);
    else
        bg = prop("dojo/animatedEvilSchool", 400, 200, 0.8, 0.9, std::vector<std::string>{"background 2"},
                  true);
    bg->scale.set(6, 6);
    bg->antialiasing = false;
    put(bg);
    // Low quality ends here with bgGhouls null, which update and event both check.
    if (low) return;
    bgGhouls =
        prop("dojo/bgGhouls", -100, 190, 0.9, 0.9, std::vector<std::string>{"BG freaks glitch instance"});
    bgGhouls->setGraphicSize(std::trunc(bgGhouls->width * PlayState::daPixelZoom));
    bgGhouls->updateHitbox();
    // Hidden until the event first asks for them.
    bgGhouls->visible = false;
    bgGhouls->antialiasing = false;
    put(bgGhouls);
}

void SchoolEvilStage::afterCharacters() {
    auto trail = std::make_shared<FlxTrail>(game.dad, nullptr, 4, 24, 0.3, 0.069);
    // The trail follows dad, so the character must exist by now. Its place is taken from
    // dadGroup's index, which puts it behind the opponent.
    game.insert(game.indexOf(game.dadGroup) - 1, trail);
}

void SchoolEvilStage::update(double) {
    // curAnim can be null when no animation has been played, so it is tested before its finished
    // flag is read.
    if (!ClientPrefs::lowQuality && bgGhouls && bgGhouls->animation.curAnim() &&
        bgGhouls->animation.curAnim()->finished)
        bgGhouls->visible = false;
}

void SchoolEvilStage::event(const std::string& name, const std::string&, const std::string&) {
    if (name != "Trigger BG Ghouls") return;
    if (PlayState::curStage == ID && !ClientPrefs::lowQuality && bgGhouls) {
        bgGhouls->dance(true);
        bgGhouls->visible = true;
    }
}
