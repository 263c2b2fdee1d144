/*
 * Shows a full screen of background, dancer and two still buttons, and turns key presses into a
 * screen change. create() builds both buttons before its one call to changeThing(), which
 * dereferences them and flips replaySelect from false to true, so replay is the choice at the
 * start. From then on update() flips or carries out that choice.
 */
#include "play/JesterPause.hpp"

#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAnimation.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSprite.hpp"

namespace {

// A still two-look button: the frames of the idle prefix, then those of the highlighted one.
std::shared_ptr<FlxSprite> button(double x, double y, const std::string& idle,
                                  const std::string& highlighted) {
    auto sprite = std::make_shared<FlxSprite>(x, y);
    auto atlas = Paths::getSparrowAtlas("pauseAlt/pauseUI");
    // Without the atlas the sprite has no animation, and showLook() then leaves it alone.
    if (!atlas) return sprite;
    sprite->setFrames(atlas);
    std::vector<int> frames;
    for (const auto& prefix : {idle, highlighted}) {
        // This throwaway animation only looks up which frames a prefix matches. Each prefix should
        // match one frame: with idle at 4 and highlighted at 9 the list is {4, 9}, and index 1 is
        // the highlighted look.
        sprite->animation.addByPrefix("part", prefix, 0, false);
        if (auto part = sprite->animation.getByName("part"))
            frames.insert(frames.end(), part->frames().begin(), part->frames().end());
        sprite->animation.remove("part");
    }
    sprite->animation.add("selected", frames, 0, false);
    sprite->animation.play("selected");
    return sprite;
}

void showLook(FlxSprite& sprite, int frame) {
    if (auto anim = sprite.animation.curAnim(); anim && frame < anim->numFrames()) anim->setCurFrame(frame);
}

}  // namespace

JesterPause::JesterPause() = default;

void JesterPause::create() {
    if (FlxG::sound.music) FlxG::sound.music->stop();

    auto bg = std::make_shared<FlxSprite>(0, 0);
    if (auto image = Paths::image("pauseAlt/pauseBG")) bg->loadGraphic(image);
    add(bg);

    auto bf = std::make_shared<FlxSprite>(0, DANCER_Y);
    if (auto atlas = Paths::getSparrowAtlas("pauseAlt/bfLol")) {
        bf->setFrames(atlas);
        bf->animation.addByPrefix("lol", "funnyThing", DANCE_FPS);
        bf->animation.play("lol");
    }
    bf->screenCenter(FlxObject::Axes::X);
    add(bf);

    replayButton = button(FlxG::width * REPLAY_X, FlxG::height * BUTTON_Y, "bluereplay", "yellowreplay");
    add(replayButton);
    cancelButton = button(FlxG::width * CANCEL_X, replayButton->y, "bluecancel", "cancelyellow");
    add(cancelButton);

    changeThing();
    MusicBeatState::create();
}

void JesterPause::changeThing() {
    replaySelect = !replaySelect;
    showLook(*replayButton, replaySelect ? 1 : 0);
    showLook(*cancelButton, replaySelect ? 0 : 1);
}

void JesterPause::update(double elapsed) {
    auto controls = this->controls();
    if (controls) {
        // Both keys in one frame still toggle once. The toggle comes before the accept check, so
        // an accept in the same frame acts on the new choice.
        if (controls->UI_LEFT_P() || controls->UI_RIGHT_P()) changeThing();
        if (controls->ACCEPT()) {
            if (replaySelect) {
                if (playStateFactory)
                    MusicBeatState::switchState(playStateFactory());
                else
                    Log::trace("JesterPause: no play screen to replay");
            } else {
                using S = PlayStateStatics;
                // Leaving for the menu clears the session flags and the death count; a replay
                // keeps them.
                S::usedPractice = false;
                S::changedDifficulty = false;
                S::seenCutscene = false;
                S::cpuControlled = false;
                S::deathCounter = 0;
                MusicBeatState::switchState(MenuRoutes::mainMenu());
                // create() stopped the music, so the menu's has to be started here.
                FlxG::sound.playMusic(Paths::music("freakyMenu"));
            }
        }
    }
    MusicBeatState::update(elapsed);
}
