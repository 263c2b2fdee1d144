/*
 * Builds the harbor backdrop and runs a randomly passing train and two sets of city windows over
 * it. beatHit picks the next lit window and may call trainStart; update then fades that window
 * and, while trainMoving is set, steps the train through updateTrainPos until trainReset clears
 * the state. The second set of windows answers onLightOn and onLightsOut and is drawn above the
 * blackout sprite, so beforeStageScript must create it before afterBlackout can insert it. Scripts
 * share the train state and curLight with these methods.
 */
#include "play/stages/HarborStage.hpp"

#include <cmath>
#include <string>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "play/PlayState.hpp"
#include "songdata/Conductor.hpp"
#include "tween/FlxEase.hpp"
#include "tween/FlxTween.hpp"
#include "tween/VarTween.hpp"

namespace {

// The train moves in steps of 24 per second whatever the frame rate.
constexpr double TRAIN_STEP_SECONDS = 1.0 / 24.0;
// The train sound's horn plays this long before the cars come.
constexpr double TRAIN_ARRIVES_MS = 4700;
// How long a window of the "Blackout Lights" event takes to go dark.
constexpr double LIGHT_FADE_SECONDS = 1.0;

// The scroll factor of 0.3 and the width factor of 0.85 match the city picture in create, so the
// windows stay on its buildings. The pictures are win0 to win4, and all start hidden.
std::shared_ptr<FlxTypedGroup<BGSprite>> fiveWindows(double x, double y) {
    auto group = std::make_shared<FlxTypedGroup<BGSprite>>();
    for (int i = 0; i < 5; ++i) {
        auto light = std::make_shared<BGSprite>("harbor/win" + std::to_string(i), x, y, 0.3, 0.3);
        light->visible = false;
        light->setGraphicSize(std::trunc(light->width * 0.85));
        // Resizing changes only the scale; the hitbox has to follow it or the window would sit off
        // its place.
        light->updateHitbox();
        group->add(light);
    }
    return group;
}

void hideAll(const std::shared_ptr<FlxTypedGroup<BGSprite>>& group) {
    group->forEach([](const std::shared_ptr<BGSprite>& l) { l->visible = false; });
}

}  // namespace

void HarborStage::create() {
    if (!ClientPrefs::lowQuality) put(prop("harbor/sky", -100, 0, 0.1, 0.1));
    auto city = prop("harbor/city", -10, 0, 0.3, 0.3);
    widthTimes(*city, 0.85);
    put(city);
    harborCityLights = fiveWindows(city->x, city->y);
    put(harborCityLights);
    if (!ClientPrefs::lowQuality) put(prop("harbor/behindTrain", -40, 50));
    harborTrain = prop("harbor/train", 2000, 360);
    put(harborTrain);
    trainSound = std::make_shared<FlxSound>();
    // Without sound data trainSound still exists but has nothing to play, a case trainStart
    // handles by moving the train at once.
    if (auto data = Paths::sound("train_passes")) trainSound->loadEmbedded(data);
    FlxG::sound.list.add(trainSound);
    put(prop("harbor/street", -40, 50));
}

void HarborStage::beforeStageScript() {
    harborCityLightsEvent = fiveWindows(-10, 0);
}

void HarborStage::afterBlackout(const std::shared_ptr<FlxSprite>& black) {
    // One place above the black sprite, so the event's windows shine through the darkness instead
    // of being covered by it.
    if (harborCityLightsEvent) game.insert(game.indexOf(black) + 1, harborCityLightsEvent);
}

void HarborStage::update(double elapsed) {
    if (trainMoving) {
        trainFrameTiming += elapsed;
        // An update makes at most one step and drops the time left over: a frame of 0.1 s still
        // moves the train once.
        if (trainFrameTiming >= TRAIN_STEP_SECONDS) {
            updateTrainPos();
            trainFrameTiming = 0;
        }
    }
    // The range check matters because scripts can write curLight. With crochet at 500 the window
    // loses 0.5 * 1.5 = 0.75 alpha per second.
    if (harborCityLights && curLight >= 0 && curLight < harborCityLights->length()) {
        auto& light = harborCityLights->members[curLight];
        if (light) light->alpha -= (Conductor::crochet / 1000) * elapsed * 1.5;
    }
}

void HarborStage::beatHit() {
    const int beat = game.curBeat;
    if (!trainMoving) trainCooldown += 1;
    if (beat % 4 == 0 && harborCityLights && harborCityLights->length() > 0) {
        for (auto& light : harborCityLights->members)
            if (light) light->visible = false;
        // The current index is excluded so that the light moves to another window: after window 2
        // the choice is 0, 1, 3 or 4.
        curLight = FlxG::random.integer(0, harborCityLights->length() - 1, {curLight});
        auto& lit = harborCityLights->members[curLight];
        lit->visible = true;
        lit->alpha = 1.0;
    }
    // Tried once in eight beats (4, 12, 20...), with a chance of about 30%. The cooldown grows
    // only while no train moves, and restarting it between -4 and 0 means 9 to 13 beats of rest
    // before it exceeds 8 again.
    if (beat % 8 == 4 && FlxG::random.floating(0, 100) < 30 && !trainMoving && trainCooldown > 8) {
        trainCooldown = FlxG::random.integer(-4, 0);
        trainStart();
    }
}

void HarborStage::onLightOn(int light) {
    // The stage object can exist while another stage is played, hence the test of curStage.
    if (PlayState::curStage != ID || !harborCityLightsEvent) return;
    hideAll(harborCityLightsEvent);
    // The event counts windows from 1: light 3 is members[2], and light 6 leaves all five dark.
    if (light - 1 < harborCityLightsEvent->length()) {
        auto& on = harborCityLightsEvent->members[static_cast<size_t>(light - 1)];
        on->visible = true;
        on->alpha = 1;
    }
}

void HarborStage::onLightsOut(int lastLight) {
    if (PlayState::curStage == ID) {
        if (harborCityLightsEvent) hideAll(harborCityLightsEvent);
        if (harborCityLights) hideAll(harborCityLights);
        // Counted from 1 as in onLightOn. A lastLight of 0 gives -1, so every window stays dark
        // and no fade starts.
        const int index = lastLight - 1;
        if (harborCityLightsEvent && index >= 0 && index < harborCityLightsEvent->length()) {
            auto member = harborCityLightsEvent->members[static_cast<size_t>(index)];
            member->visible = true;
            member->alpha = 1;
            // An earlier fade would go on writing its window's alpha alongside the new one.
            if (harborCityLightsEventTween) harborCityLightsEventTween->cancel();
            // Held weakly so that a running tween does not keep the play screen alive; the
            // callback does nothing once the screen is gone.
            std::weak_ptr<PlayState> self = game.sharedAs<PlayState>();
            TweenOptions options;
            options.ease = FlxEase::quadInOut;
            options.onComplete = [self](FlxTween&) {
                if (auto s = self.lock()) s->builtInStage<HarborStage>().harborCityLightsEventTween.reset();
            };
            harborCityLightsEventTween =
                FlxTween::tween(member, {{"alpha", 0.0}}, LIGHT_FADE_SECONDS, options);
        }
    }
    // On every stage the event leaves no window lit.
    curLight = 0;
}

void HarborStage::setPaused(bool paused) {
    // The pointer is cleared when the fade ends, so this touches a tween only between its start
    // and its end.
    if (harborCityLightsEventTween) harborCityLightsEventTween->active = !paused;
}

void HarborStage::trainStart() {
    trainMoving = true;
    if (!trainSound) return;
    // A sound still running from an earlier call is neither restarted nor given a new callback;
    // its time then decides when the cars move.
    if (!trainSound->playing()) {
        std::weak_ptr<PlayState> self = game.sharedAs<PlayState>();
        // A sound that ends (or is too short to reach the cars) still lets the train pass.
        trainSound->onComplete = [self] {
            if (auto s = self.lock()) {
                auto& harbor = s->builtInStage<HarborStage>();
                if (harbor.trainMoving) harbor.startedMoving = true;
            }
        };
        trainSound->play(true);
        // A sound that cannot play moves the train at once.
        if (!trainSound->playing()) startedMoving = true;
    }
}

void HarborStage::updateTrainPos() {
    // Until the sound reaches this mark or startedMoving is set elsewhere, the steps leave the
    // train where it is.
    if (trainSound && trainSound->time() >= TRAIN_ARRIVES_MS) {
        startedMoving = true;
        if (game.gf) {
            game.gf->playAnim("hairBlow");
            game.gf->specialAnim = true;
        }
    }
    if (startedMoving && harborTrain) {
        harborTrain->x -= 400;
        // One sprite stands in for a long train by jumping back. From 2000 the 11th step reaches
        // -2400 and jumps to -1150; after that every third step (-1550, -1950, -2350) jumps again.
        // The eighth jump sets trainFinishing, and eight more steps reach -4350, past the -4000
        // limit, which resets the train.
        if (harborTrain->x < -2000 && !trainFinishing) {
            harborTrain->x = -1150;
            trainCars -= 1;
            if (trainCars <= 0) trainFinishing = true;
        }
        if (harborTrain->x < -4000 && trainFinishing) trainReset();
    }
}

void HarborStage::trainReset() {
    if (game.gf) {
        game.gf->danced = false;
        game.gf->playAnim("hairFall");
        game.gf->specialAnim = true;
    }
    // Parked beyond the right edge for the next pass. trainCooldown is left alone, since beatHit
    // sets it when it starts a train.
    if (harborTrain) harborTrain->x = FlxG::width + 200;
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    // If this stayed set, the next train would move before its sound reached the arrival mark.
    startedMoving = false;
}
