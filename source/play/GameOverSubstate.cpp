/*
 * Runs the game-over overlay: the character plays its death animation, the camera glides to it,
 * then the loop music starts and the player either retries or leaves for a menu. The constructor
 * sets up the character and camera points, and update drives the rest from the animation's state
 * and the controls. Character and sound names are statics, so they must be set before the overlay
 * needs them. Scripts hear of each stage through the optional hooks.
 */
#include "play/GameOverSubstate.hpp"

#include <algorithm>

#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "gfx/FlxAnimation.hpp"
#include "gfx/FlxCamera.hpp"
#include "reflect/ClassBuilder.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Conductor.hpp"
#include "tween/FlxTimer.hpp"

// Statics outlive an overlay, so names set for one stage carry over to the next unless this
// restores the defaults.
void GameOverSubstate::resetVariables() {
    characterName = "bfquelmor";
    deathSoundName = "bsx_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

GameOverSubstate::GameOverSubstate(double x, double y, double /*camX*/, double /*camY*/,
                                   GameOverHooks gameHooks)
    : hooks(std::move(gameHooks)) {
    // Raised before the character is built, so scripts see the flag from the start.
    if (this->hooks.setOnLuas) this->hooks.setOnLuas("inGameOver", true);
    Conductor::songPosition = 0;

    bf = std::make_shared<Boyfriend>(x, y, characterName);
    add(bf);
    // The glide's target is the centre of the character's frame, taken once here; it does not
    // follow later movement.
    camFollow = FlxPoint(bf->x + bf->frameWidth / 2.0, bf->y + bf->frameHeight / 2.0);

    Conductor::changeBPM(OVERLAY_BPM);
    auto& camera = FlxG::camera;
    if (camera) {
        // Scroll is cleared before the centre is computed below, so the glide starts at half the
        // camera's size: (640, 360) for a 1280x720 camera. Dropping the target keeps the camera
        // from following the play screen's object.
        camera->scroll.set(0, 0);
        camera->target.reset();
    }
    bf->playAnim("firstDeath");

    const double centreX = camera ? camera->scroll.x + camera->width / 2.0 : FlxG::width / 2.0;
    const double centreY = camera ? camera->scroll.y + camera->height / 2.0 : FlxG::height / 2.0;
    camFollowPos = std::make_shared<FlxObject>(centreX, centreY, 1, 1);
    add(camFollowPos);
}

GameOverSubstate::~GameOverSubstate() {
    if (retryTimer_) retryTimer_->destroy();
}

void GameOverSubstate::raise(const std::string& name, const std::vector<Value>& args) {
    if (hooks.callOnLuas) hooks.callOnLuas(name, args);
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    raise("onUpdate", {elapsed});

    if (updateCamera) {
        // The share of the remaining distance covered in this frame. The clamp makes a very long
        // frame land on the target instead of overshooting it.
        const double t = std::clamp(elapsed * GLIDE_RATE, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + t * (camFollow.x - camFollowPos->x),
                                  camFollowPos->y + t * (camFollow.y - camFollowPos->y));
    }

    auto controls = this->controls();
    // Handled before BACK: if both are pressed in the same frame, isEnding is already set and the
    // retry wins.
    if (controls && controls->ACCEPT()) endBullshit();

    // Once the retry has begun, its timer and fade would restart whatever screen is current by
    // then: leaving is no longer offered.
    if (controls && controls->BACK() && !isEnding) {
        if (FlxG::sound.music) FlxG::sound.music->stop();
        // Leaving ends the series of attempts, so the death count and the cutscene mark are
        // cleared; the retry path leaves both alone.
        PlayStateStatics::deathCounter = 0;
        PlayStateStatics::seenCutscene = false;
        MusicBeatState::switchState(PlayStateStatics::isStoryMode ? MenuRoutes::storyMenu()
                                                                  : MenuRoutes::freeplay());
        FlxG::sound.playMusic(Paths::music("quelmorMenu"));
        raise("onGameOverConfirm", {false});
    }

    if (const auto& anim = bf->animation.curAnim(); anim && anim->name() == "firstDeath") {
        // The camera stays put until the animation reaches this frame. Nothing in update clears
        // updateCamera again, so the glide goes on through the later animations.
        if (anim->curFrame() == GLIDE_FRAME && FlxG::camera) {
            FlxG::camera->follow(camFollowPos, FlxCamera::FollowStyle::LOCKON, 1);
            updateCamera = true;
        }
        if (anim->finished) {
            coolStartDeath();
            bf->startedDeath = true;
        }
    }

    // While no music plays, the position keeps its last value, which is 0 at the start.
    if (FlxG::sound.music && FlxG::sound.music->playing())
        Conductor::songPosition = FlxG::sound.music->time();

    raise("onUpdatePost", {elapsed});
}

void GameOverSubstate::coolStartDeath(double volume) {
    // Reads the name when the music starts, so a script can still change loopSoundName during the
    // first animation.
    FlxG::sound.playMusic(Paths::music(loopSoundName), volume);
}

void GameOverSubstate::endBullshit() {
    if (isEnding) return;
    // Set before the hook is raised, so a script that calls endBullshit from onGameOverConfirm
    // returns at once instead of starting a second timer.
    isEnding = true;
    bf->playAnim("deathConfirm", true);
    if (FlxG::sound.music) FlxG::sound.music->stop();
    retryTimer_ = std::make_shared<FlxTimer>();
    // Two steps in a row: the wait, then the fade, whose end restarts the screen. Without a camera
    // the restart follows the wait directly. The callbacks capture nothing, so they do not depend
    // on the overlay's members.
    retryTimer_->start(CONFIRM_SECONDS, [](FlxTimer&) {
        if (FlxG::camera)
            FlxG::camera->fade(FlxColor::BLACK, FADE_SECONDS, false, [] { MusicBeatState::resetState(); });
        else
            MusicBeatState::resetState();
    });
    // True stands for a retry; leaving through BACK raises the same hook with false.
    raise("onGameOverConfirm", {true});
}

// The destructor destroys the timer as well, covering an overlay released without this call.
void GameOverSubstate::destroy() {
    // A retry whose overlay is gone has nothing left to restart.
    if (retryTimer_) retryTimer_->destroy();
    MusicBeatSubstate::destroy();
}

void GameOverSubstate::registerMembers() {
    static const bool registered = [] {
        // The parent class and the type of bf are registered first, since the entries below refer
        // to them.
        MusicBeatSubstate::registerMembers();
        Boyfriend::registerMembers();
        ClassBuilder<GameOverSubstate>("GameOverSubstate")
            .parent("MusicBeatSubstate")
            .field("bf", &GameOverSubstate::bf, Access::ReadOnly)
            .field("camFollowPos", &GameOverSubstate::camFollowPos, Access::ReadOnly)
            .field("updateCamera", &GameOverSubstate::updateCamera)
            .field("stageSuffix", &GameOverSubstate::stageSuffix)
            .field("isEnding", &GameOverSubstate::isEnding, Access::ReadOnly)
            .method("coolStartDeath",
                    [](GameOverSubstate& o, const std::vector<Value>& args) {
                        // Called without an argument, the music starts at full volume.
                        o.coolStartDeath(args.empty() ? 1.0 : args[0].toNumber());
                    })
            .method("endBullshit", [](GameOverSubstate& o, const std::vector<Value>&) { o.endBullshit(); })
            .staticField("characterName", &characterName)
            .staticField("deathSoundName", &deathSoundName)
            .staticField("loopSoundName", &loopSoundName)
            .staticField("endSoundName", &endSoundName)
            .staticMethod("resetVariables", [](const std::vector<Value>&) { resetVariables(); });
        return true;
    }();
    (void)registered;
}
