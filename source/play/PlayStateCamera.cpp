// The world camera's target: the singer of each section.
#include "app/Paths.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxObject.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTween.hpp"
#include "tween/VarTween.hpp"

namespace {

// A character with a short or empty cameraPosition gets 0 for the missing axis instead of an
// out-of-range read.
double cameraOffset(const Character& c, size_t index) {
    return index < c.cameraPosition.size() ? c.cameraPosition[index] : 0.0;
}

}  // namespace

// Out-of-range ids leave the camera as it is. The hook runs after the target is set, so a script
// can still override it.
void PlayState::moveCameraSection(int id) {
    if (id < 0 || static_cast<size_t>(id) >= SONG->sectionCount()) return;
    if (!SONG->section(id).mustHitSection()) {
        moveCamera(true);
        callOnLuas(PlayHook::onMoveCamera, {"dad"});
    } else {
        moveCamera(false);
        callOnLuas(PlayHook::onMoveCamera, {"boyfriend"});
    }
}

// Sets the target from the singer's midpoint. For the opponent, a midpoint of (300, 400) with
// offsets (20, -10) gives (470, 290).
void PlayState::moveCamera(bool isDad) {
    const bool tutorial = Paths::formatToSongPath(SONG->song()) == "tutorial";
    if (isDad) {
        const FlxPoint m = dad->getMidpoint();
        camFollow->set(m.x + 150 + cameraOffset(*dad, 0), m.y - 100 + cameraOffset(*dad, 1));
        tweenCamIn();
        return;
    }
    const FlxPoint m = boyfriend->getMidpoint();
    const FlxPoint at = stage().playerCamera(m);
    // The x offset is subtracted here but added for the opponent, so a positive value shifts the
    // view left for the player. The base point comes from the stage, which may frame its player
    // differently.
    camFollow->set(at.x - cameraOffset(*boyfriend, 0), at.y + cameraOffset(*boyfriend, 1));
    // A set cameraTwn means a zoom is still running. It blocks a second one, and the completion
    // callback must clear it or no later zoom would start.
    if (tutorial && !cameraTwn && camGame->zoom != 1) {
        std::weak_ptr<PlayState> self = sharedAs<PlayState>();
        TweenOptions options;
        options.ease = FlxEase::elasticInOut;
        options.onComplete = [self](FlxTween&) {
            if (auto s = self.lock()) s->cameraTwn.reset();
        };
        // Four steps, converted from milliseconds to seconds: a stepCrochet of 125 gives 0.5.
        cameraTwn = FlxTween::tween(camGame, {{"zoom", 1.0}}, Conductor::stepCrochet * 4 / 1000, options);
    }
}

// The counterpart of the zoom back to 1 in moveCamera, sharing cameraTwn with it, so the two never
// run against each other.
void PlayState::tweenCamIn() {
    if (Paths::formatToSongPath(SONG->song()) != "tutorial" || cameraTwn || camGame->zoom == 1.3) return;
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    TweenOptions options;
    options.ease = FlxEase::elasticInOut;
    options.onComplete = [self](FlxTween&) {
        if (auto s = self.lock()) s->cameraTwn.reset();
    };
    cameraTwn = FlxTween::tween(camGame, {{"zoom", 1.3}}, Conductor::stepCrochet * 4 / 1000, options);
}

// Moves the target and the follow object together, so no distance is left to glide over;
// moveCamera sets the target alone.
void PlayState::snapCamFollowToPos(double x, double y) {
    camFollow->set(x, y);
    camFollowPos->setPosition(x, y);
}
