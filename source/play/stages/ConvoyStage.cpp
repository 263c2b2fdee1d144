/*
 * Builds the convoy scene and runs two independent shows in it: a car that passes at random on
 * beats, and the henchmen kill started by an event. create makes the sprites, and the two later
 * hooks slot the convoy and the car between the characters' layers. killHenchmen only sets the
 * scene and moves convoyKillingState to 1; update then carries it through 2, 3 and 4 back to 0.
 * With low quality on, the background sprites and groups stay null, so code that uses them checks
 * first.
 */
#include "play/stages/ConvoyStage.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "core/FlxRandom.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "play/Achievements.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "tween/FlxTimer.hpp"

namespace {
// The car's velocity reads the frame time; a frame of 0 s must not make it infinite.
constexpr double MIN_FRAME_SECONDS = 0.001;
}  // namespace

void ConvoyStage::create() {
    put(prop("convoy/convoySunset", -120, -50, 0.1, 0.1));
    if (!ClientPrefs::lowQuality) {
        // The pole comes first because the corpses and the light take their positions from it: the
        // first corpse sits at y 220 - 130 = 90.
        convoyMetalPole = prop("gore/metalPole", -500, 220, 0.4, 0.4);
        put(convoyMetalPole);
        bgConvoy = prop("convoy/bgConvoy", -150, 480, 0.4, 0.4,
                        std::vector<std::string>{"background convoy pink"}, true);
        put(bgConvoy);
        convoyCorpse = prop("gore/noooooo", -500, convoyMetalPole->y - 130, 0.4, 0.4,
                            std::vector<std::string>{"Henchmen on rail"}, true);
        put(convoyCorpse);
        convoyCorpseTwo = prop("gore/noooooo", -500, convoyMetalPole->y, 0.4, 0.4,
                               std::vector<std::string>{"henchmen death"}, true);
        put(convoyCorpseTwo);
        grpConvoyDancers = std::make_shared<FlxTypedGroup<BackgroundDancer>>();
        put(grpConvoyDancers);
        for (int i = 0; i < 5; ++i) {
            // Dancers start at x 130, 500, 870, 1240 and 1610; update repeats the 370 * i + 130
            // spacing to decide when each is hit.
            auto dancer = std::make_shared<BackgroundDancer>(370 * i + 130, bgConvoy->y - 400);
            dancer->scrollFactor.set(0.4, 0.4);
            grpConvoyDancers->add(dancer);
        }
        convoyLight =
            prop("gore/coldHeartKiller", convoyMetalPole->x - 180, convoyMetalPole->y - 80, 0.4, 0.4);
        put(convoyLight);
        grpConvoyParticles = std::make_shared<FlxTypedGroup<BGSprite>>();
        put(grpConvoyParticles);
        auto blood = std::make_shared<BGSprite>("gore/stupidBlood", -400, -400, 0.4, 0.4,
                                                std::vector<std::string>{"blood"});
        // Almost invisible and off to the top left, this one loads the blood sheet before the
        // first kill. update drops it like other particles once its animation has finished.
        blood->alpha = 0.01;
        grpConvoyParticles->add(blood);
        resetConvoyKill();
        CoolUtil::precacheSound("dancerdeath");
    }
    // Created here but not added: addBetweenGirlfriendAndOpponent and afterCharacters put the
    // convoy and the car at their own depth.
    convoy = prop("convoy/convoyDrive", -120, 550, 1, 1, std::vector<std::string>{"Convoy stage"}, true);
    fastCar = prop("convoy/fastCarLol", -300, 160);
    // Velocity moves a sprite only while it is active.
    fastCar->active = true;
    convoyKillingState = 0;
}

void ConvoyStage::addBetweenGirlfriendAndOpponent() {
    if (convoy) game.add(convoy);
}

void ConvoyStage::afterCharacters() {
    if (!fastCar) return;
    resetFastCar();
    // Needs the girlfriend group to be in the game already. With the group at index 6 the car goes
    // in at 5, so it is drawn before her.
    game.insert(game.indexOf(game.gfGroup) - 1, fastCar);
}

void ConvoyStage::update(double elapsed) {
    if (ClientPrefs::lowQuality || !grpConvoyParticles) return;
    // Finished particles leave after the walk over the group, not during it.
    std::vector<std::shared_ptr<BGSprite>> done;
    for (auto& particle : grpConvoyParticles->members)
        if (particle && particle->animation.curAnim() && particle->animation.curAnim()->finished)
            done.push_back(particle);
    // `done` shares ownership, so a particle outlives its removal from the group until destroy has
    // run.
    for (auto& particle : done) {
        particle->kill();
        grpConvoyParticles->remove(particle, true);
        particle->destroy();
    }

    const double w = FlxG::width;
    switch (convoyKillingState) {
        case 1: {
            // The light and both corpses are placed relative to the pole, so moving it drags them
            // all along.
            convoyMetalPole->x += 5000 * elapsed;
            convoyLight->x = convoyMetalPole->x - 180;
            convoyCorpse->x = convoyLight->x - 50;
            convoyCorpseTwo->x = convoyLight->x + 35;
            auto& dancers = grpConvoyDancers->members;
            for (int i = 0; i < static_cast<int>(dancers.size()); ++i) {
                auto& dancer = dancers[i];
                // Dancer i is hit once the light passes its starting x: for i = 2 that is 870,
                // with the pole at 1050. The 1.5 widths test skips dancers already thrown off
                // screen.
                if (!dancer || !(dancer->x < w * 1.5 && convoyLight->x > 370 * i + 130)) continue;
                // The infix picks the animation set: " " gives "hench leg spin PINK", " 2 " gives
                // "hench leg spin 2 PINK".
                auto throwParts = [&](const std::string& infix) {
                    auto part = [&](const std::string& image, const std::string& anim, double px, double py) {
                        auto p = std::make_shared<BGSprite>(image, px, py, 0.4, 0.4,
                                                            std::vector<std::string>{anim}, false);
                        grpConvoyParticles->add(p);
                        return p;
                    };
                    part("gore/noooooo", "hench leg spin" + infix + "PINK", dancer->x + 200, dancer->y);
                    part("gore/noooooo", "hench arm spin" + infix + "PINK", dancer->x + 160, dancer->y + 200);
                    part("gore/noooooo", "hench head spin" + infix + "PINK", dancer->x, dancer->y + 50);
                    auto blood = part("gore/stupidBlood", "blood", dancer->x - 110, dancer->y + 20);
                    blood->flipX = true;
                    blood->angle = -57.5;
                };
                switch (i) {
                    case 0:
                        FlxG::sound.play(Paths::sound("dancerdeath"), 0.5);
                        throwParts(" ");
                        break;
                    case 1:
                        convoyCorpse->visible = true;
                        break;
                    case 2:
                        convoyCorpseTwo->visible = true;
                        break;
                    case 3:
                        throwParts(" 2 ");
                        break;
                    default:
                        break;
                }
                // Has to follow the switch, since the parts spawn at the dancer's old position.
                // Two widths to the right puts it beyond the 1.5 widths test, so it is hit once
                // per sweep.
                dancer->x += w * 2;
            }
            if (convoyMetalPole->x > w * 2) {
                resetConvoyKill();
                convoySpeed = 800;
                convoyKillingState = 2;
            }
            break;
        }
        case 2:
            // Speed counts leftwards and starts at 800, so the convoy first drifts left, stops
            // after 0.2 s and then accelerates to the right until it is off screen.
            convoySpeed -= 4000 * elapsed;
            bgConvoy->x -= convoySpeed * elapsed;
            if (bgConvoy->x > w * 1.5) {
                convoySpeed = 3000;
                convoyKillingState = 3;
            }
            break;
        case 3:
            // Comes back in from the right, braking from 3000 to no less than 1000, which takes
            // one second, and overshoots the resting place at -150 on purpose of the next state.
            convoySpeed = std::max(convoySpeed - 2000 * elapsed, 1000.0);
            bgConvoy->x -= convoySpeed * elapsed;
            if (bgConvoy->x < -275) {
                convoySpeed = 800;
                convoyKillingState = 4;
            }
            break;
        case 4:
            // The clamp keeps a long frame from overshooting: 0.2 s would give a factor of 1.8,
            // cut to 1. Easing alone only creeps closer, so within half a pixel the position snaps
            // to -150.
            bgConvoy->x = FlxMath::lerp(bgConvoy->x, -150, std::clamp(elapsed * 9, 0.0, 1.0));
            if (std::round(bgConvoy->x) == -150) {
                bgConvoy->x = -150;
                convoyKillingState = 0;
            }
            break;
        default:
            break;
    }
    // From state 3 on the dancers ride with the convoy again. At x -150 the formula gives 130 +
    // 370 * i, the spacing from create.
    if (convoyKillingState > 2) {
        auto& dancers = grpConvoyDancers->members;
        for (int i = 0; i < static_cast<int>(dancers.size()); ++i)
            if (dancers[i]) dancers[i]->x = bgConvoy->x + 280 + 370 * i;
    }
}

void ConvoyStage::beatHit() {
    if (!ClientPrefs::lowQuality && grpConvoyDancers)
        grpConvoyDancers->forEach([](const std::shared_ptr<BackgroundDancer>& d) { d->dance(); });
    // About one beat in ten sends the car, provided it is back at its start.
    if (FlxG::random.floating(0, 100) < 10 && fastCarCanDrive) fastCarDrive();
}

void ConvoyStage::event(const std::string& name, const std::string&, const std::string&) {
    if (name == "Kill Henchmen") killHenchmen();
}

void ConvoyStage::setPaused(bool paused) {
    // carTimer is null unless a pass is under way.
    if (carTimer) carTimer->active = !paused;
}

void ConvoyStage::resetFastCar() {
    if (!fastCar) return;
    // Far off to the left and at a random height, the car waits with no velocity until the next
    // pass.
    fastCar->x = -12600;
    fastCar->y = FlxG::random.integer(140, 250);
    fastCar->velocity.x = 0;
    fastCarCanDrive = true;
}

void ConvoyStage::fastCarDrive() {
    if (!fastCar) return;
    FlxG::sound.play(Paths::soundRandom("carPass", 0, 1), 0.7);
    const double frame = std::max(FlxG::elapsed, MIN_FRAME_SECONDS);
    // The faster the frames, the higher the speed: a roll of 200 at 60 fps gives 200 * 60 * 3 =
    // 36000 px/s.
    fastCar->velocity.x = (FlxG::random.integer(170, 220) / frame) * 3;
    fastCarCanDrive = false;
    // The weak pointer keeps the timer from holding the play screen alive; if the screen is gone
    // after 2 s, the callback does nothing.
    std::weak_ptr<PlayState> self = game.sharedAs<PlayState>();
    carTimer = std::make_shared<FlxTimer>();
    carTimer->start(2, [self](FlxTimer&) {
        if (auto s = self.lock()) {
            auto& convoyStage = s->builtInStage<ConvoyStage>();
            convoyStage.resetFastCar();
            convoyStage.carTimer.reset();
        }
    });
}

void ConvoyStage::resetConvoyKill() {
    if (PlayState::curStage != ID) return;
    for (auto* sprite :
         {convoyMetalPole.get(), convoyLight.get(), convoyCorpse.get(), convoyCorpseTwo.get()}) {
        // These sprites are null in low quality.
        if (!sprite) continue;
        sprite->x = -500;
        sprite->visible = false;
    }
}

void ConvoyStage::killHenchmen() {
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || PlayState::curStage != ID) return;
    // A kill already in progress is left to finish; a second event meanwhile neither restarts it
    // nor counts.
    if (convoyKillingState > 0 || !convoyMetalPole) return;
    convoyMetalPole->x = -400;
    convoyMetalPole->visible = true;
    convoyLight->visible = true;
    // The corpses stay hidden until update reaches dancers 1 and 2, whose places they take.
    convoyCorpse->visible = false;
    convoyCorpseTwo->visible = false;
    convoyKillingState = 1;
    ++Achievements::henchmenDeath;
    // (The "roadkill_enthusiast" achievement is tested here once achievements exist.)
    FlxSave& save = ClientPrefs::mainSave();
    // Flushed at once, so the count is written to the save with each kill.
    save.data["henchmenDeath"] = Achievements::henchmenDeath;
    save.flush();
}
