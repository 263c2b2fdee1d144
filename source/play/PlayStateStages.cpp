// The nine built-in stages: stage choice, their props, and the stage animations (fast car,
// convoy kill, lightning, train, window lights).
#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "characters/BackgroundGirls.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "core/FlxRandom.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Conductor.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {

using Anims = std::optional<std::vector<std::string>>;

// Resizes a prop to `factor` of its width, keeping its proportions.
template <typename S>
void widthTimes(S& sprite, double factor) {
    sprite.setGraphicSize(std::trunc(sprite.width * factor));
    sprite.updateHitbox();
}

// The train moves in steps of 24 per second whatever the frame rate.
constexpr double TRAIN_STEP_SECONDS = 1.0 / 24.0;
// The train sound's horn plays this long before the cars come.
constexpr double TRAIN_ARRIVES_MS = 4700;
// The car's velocity reads the frame time; a frame of 0 s must not make it infinite.
constexpr double MIN_FRAME_SECONDS = 0.001;

// The dead player and his music in the pixel week's own look and sound.
void pixelGameOver() {
    GameOverSubstate::characterName = "bf-pixel-dead";
    GameOverSubstate::deathSoundName = "bsx_loss_sfx-pixel";
    GameOverSubstate::loopSoundName = "gameOver-pixel";
    GameOverSubstate::endSoundName = "gameOverEnd-pixel";
}

}  // namespace

std::string PlayState::stageForFolder(const std::string& folder) {
    static const std::map<std::string, std::string> table = {
        {"creepers", "spooky"},       {"south", "spooky"},    {"monster", "spooky"},
        {"rook", "harbor"},           {"blackout", "harbor"}, {"harbor", "harbor"},
        {"harbor-nice", "harbor"},    {"matron", "convoy"},   {"velvet-night", "convoy"},
        {"high", "convoy"},           {"cocoa", "mall"},      {"cider", "mall"},
        {"frost-hollow", "mallEvil"}, {"prefect", "school"},  {"lilies", "school"},
        {"brambles", "schoolEvil"},
    };
    auto it = table.find(folder);
    return it == table.end() ? "stage" : it->second;
}

std::string PlayState::girlfriendFor(const std::string& stage) {
    if (stage == "convoy") return "gf-car";
    if (stage == "mall" || stage == "mallEvil") return "gf-christmas";
    if (stage == "school" || stage == "schoolEvil") return "gf-pixel";
    return "gf";
}

void PlayState::buildStage() {
    const bool low = ClientPrefs::lowQuality;
    auto prop = [&](const std::string& image, double x, double y, double sx = 1, double sy = 1,
                    const Anims& anims = std::nullopt, bool loop = false) {
        auto sprite = std::make_shared<BGSprite>(image, x, y, sx, sy, anims, loop);
        stageProps.push_back(sprite);
        return sprite;
    };
    auto put = [&](const std::shared_ptr<FlxBasic>& object) { add(object); };

    if (curStage == "stage") {
        put(prop("stageback", -600, -200, 0.9, 0.9));
        auto front = prop("stagefront", -650, 600, 0.9, 0.9);
        widthTimes(*front, 1.1);
        put(front);
        if (!low) {
            auto light = prop("stage_light", -125, -100, 0.9, 0.9);
            widthTimes(*light, 1.1);
            put(light);
            auto right = prop("stage_light", 1225, -100, 0.9, 0.9);
            widthTimes(*right, 1.1);
            right->flipX = true;
            put(right);
            auto curtains = prop("stagecurtains", -500, -300, 1.3, 1.3);
            widthTimes(*curtains, 0.9);
            put(curtains);
        }
    } else if (curStage == "cave") {
        put(prop("sky", 100, 0, 0.9, 0.9));
        put(prop("cave", -240, -40, 1, 1));
    } else if (curStage == "spooky") {
        if (low)
            halloweenBG = prop("halloween_bg_low", -200, -100);
        else
            halloweenBG = prop("halloween_bg", -200, -100, 1, 1,
                               std::vector<std::string>{"halloweem bg0", "halloweem bg lightning strike"});
        put(halloweenBG);
        halloweenWhite = std::make_shared<BGSprite>("", -FlxG::width, -FlxG::height, 0, 0);
        halloweenWhite->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::WHITE);
        halloweenWhite->alpha = 0.0;
        halloweenWhite->blend = BlendMode::ADD;
        CoolUtil::precacheSound("thunder_1");
        CoolUtil::precacheSound("thunder_2");
    } else if (curStage == "harbor") {
        if (!low) put(prop("harbor/sky", -100, 0, 0.1, 0.1));
        auto city = prop("harbor/city", -10, 0, 0.3, 0.3);
        widthTimes(*city, 0.85);
        put(city);
        harborCityLights = std::make_shared<FlxTypedGroup<BGSprite>>();
        put(harborCityLights);
        for (int i = 0; i < 5; ++i) {
            auto light =
                std::make_shared<BGSprite>("harbor/win" + std::to_string(i), city->x, city->y, 0.3, 0.3);
            light->visible = false;
            widthTimes(*light, 0.85);
            harborCityLights->add(light);
        }
        if (!low) put(prop("harbor/behindTrain", -40, 50));
        harborTrain = prop("harbor/train", 2000, 360);
        put(harborTrain);
        trainSound = std::make_shared<FlxSound>();
        if (auto data = Paths::sound("train_passes")) trainSound->loadEmbedded(data);
        FlxG::sound.list.add(trainSound);
        put(prop("harbor/street", -40, 50));
    } else if (curStage == "convoy") {
        put(prop("convoy/convoySunset", -120, -50, 0.1, 0.1));
        if (!low) {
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
            blood->alpha = 0.01;
            grpConvoyParticles->add(blood);
            resetConvoyKill();
            CoolUtil::precacheSound("dancerdeath");
        }
        convoy = prop("convoy/convoyDrive", -120, 550, 1, 1, std::vector<std::string>{"Convoy stage"}, true);
        fastCar = prop("convoy/fastCarLol", -300, 160);
        fastCar->active = true;
        convoyKillingState = 0;
    } else if (curStage == "mall") {
        auto walls = prop("christmas/bgWalls", -1000, -500, 0.2, 0.2);
        widthTimes(*walls, 0.8);
        put(walls);
        if (!low) {
            upperBoppers = prop("christmas/upperBop", -240, -90, 0.33, 0.33,
                                std::vector<std::string>{"Upper Crowd Bob"});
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
    } else if (curStage == "mallEvil") {
        auto bg = prop("christmas/evilBG", -400, -500, 0.2, 0.2);
        widthTimes(*bg, 0.8);
        put(bg);
        put(prop("christmas/evilTree", 300, -300, 0.2, 0.2));
        put(prop("christmas/evilSnow", -200, 700));
    } else if (curStage == "school") {
        pixelGameOver();
        auto sky = prop("dojo/dojoSky", 0, 0, 0.1, 0.1);
        put(sky);
        sky->antialiasing = false;
        auto school = prop("dojo/dojoSchool", -200, 0, 0.6, 0.9);
        put(school);
        school->antialiasing = false;
        auto street = prop("dojo/dojoStreet", -200, 0, 0.95, 0.95);
        put(street);
        street->antialiasing = false;
        const int widShit = Std::toInt(sky->width * 6);
        if (!low) {
            auto treesBack = prop("dojo/dojoTreesBack", -30, 130, 0.9, 0.9);
            treesBack->setGraphicSize(std::trunc(widShit * 0.8));
            treesBack->updateHitbox();
            put(treesBack);
            treesBack->antialiasing = false;
        }
        auto trees = std::make_shared<FlxSprite>(-580, -800);
        trees->setFrames(Paths::getPackerAtlas("dojo/dojoTrees"));
        std::vector<int> loop(19);
        for (int i = 0; i < 19; ++i) loop[i] = i;
        trees->animation.add("treeLoop", loop, 12);
        trees->animation.play("treeLoop");
        trees->scrollFactor.set(0.85, 0.85);
        trees->antialiasing = false;
        stageProps.push_back(trees);
        put(trees);
        if (!low) {
            auto petals =
                prop("dojo/petals", -200, -40, 0.85, 0.85, std::vector<std::string>{"PETALS ALL"}, true);
            petals->setGraphicSize(widShit);
            petals->updateHitbox();
            petals->antialiasing = false;
            put(petals);
        }
        for (auto* s : {static_cast<FlxSprite*>(sky.get()), static_cast<FlxSprite*>(school.get()),
                        static_cast<FlxSprite*>(street.get())})
            s->setGraphicSize(widShit);
        trees->setGraphicSize(std::trunc(widShit * 1.4));
        sky->updateHitbox();
        school->updateHitbox();
        street->updateHitbox();
        trees->updateHitbox();
        if (!low) {
            bgGirls = std::make_shared<BackgroundGirls>(-100, 190);
            bgGirls->scrollFactor.set(0.9, 0.9);
            bgGirls->setGraphicSize(std::trunc(bgGirls->width * daPixelZoom));
            bgGirls->updateHitbox();
            stageProps.push_back(bgGirls);
            put(bgGirls);
        }
    } else if (curStage == "schoolEvil") {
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
        if (!low) {
            bgGhouls = prop("dojo/bgGhouls", -100, 190, 0.9, 0.9,
                            std::vector<std::string>{"BG freaks glitch instance"});
            bgGhouls->setGraphicSize(std::trunc(bgGhouls->width * daPixelZoom));
            bgGhouls->updateHitbox();
            bgGhouls->visible = false;
            bgGhouls->antialiasing = false;
            put(bgGhouls);
        }
    }
}

void PlayState::buildHarborEventLights() {
    harborCityLightsEvent = std::make_shared<FlxTypedGroup<BGSprite>>();
    for (int i = 0; i < 5; ++i) {
        auto light = std::make_shared<BGSprite>("harbor/win" + std::to_string(i), -10, 0, 0.3, 0.3);
        light->visible = false;
        widthTimes(*light, 0.85);
        harborCityLightsEvent->add(light);
    }
}

void PlayState::updateStage(double elapsed) {
    if (curStage == "convoy") {
        if (ClientPrefs::lowQuality || !grpConvoyParticles) return;
        // Finished particles leave after the walk over the group, not during it.
        std::vector<std::shared_ptr<BGSprite>> done;
        for (auto& particle : grpConvoyParticles->members)
            if (particle && particle->animation.curAnim() && particle->animation.curAnim()->finished)
                done.push_back(particle);
        for (auto& particle : done) {
            particle->kill();
            grpConvoyParticles->remove(particle, true);
            particle->destroy();
        }

        const double w = FlxG::width;
        switch (convoyKillingState) {
            case 1: {
                convoyMetalPole->x += 5000 * elapsed;
                convoyLight->x = convoyMetalPole->x - 180;
                convoyCorpse->x = convoyLight->x - 50;
                convoyCorpseTwo->x = convoyLight->x + 35;
                auto& dancers = grpConvoyDancers->members;
                for (int i = 0; i < static_cast<int>(dancers.size()); ++i) {
                    auto& dancer = dancers[i];
                    if (!dancer || !(dancer->x < w * 1.5 && convoyLight->x > 370 * i + 130)) continue;
                    auto throwParts = [&](const std::string& infix) {
                        auto part = [&](const std::string& image, const std::string& anim, double px,
                                        double py) {
                            auto p = std::make_shared<BGSprite>(image, px, py, 0.4, 0.4,
                                                                std::vector<std::string>{anim}, false);
                            grpConvoyParticles->add(p);
                            return p;
                        };
                        part("gore/noooooo", "hench leg spin" + infix + "PINK", dancer->x + 200, dancer->y);
                        part("gore/noooooo", "hench arm spin" + infix + "PINK", dancer->x + 160,
                             dancer->y + 200);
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
                convoySpeed -= 4000 * elapsed;
                bgConvoy->x -= convoySpeed * elapsed;
                if (bgConvoy->x > w * 1.5) {
                    convoySpeed = 3000;
                    convoyKillingState = 3;
                }
                break;
            case 3:
                convoySpeed = std::max(convoySpeed - 2000 * elapsed, 1000.0);
                bgConvoy->x -= convoySpeed * elapsed;
                if (bgConvoy->x < -275) {
                    convoySpeed = 800;
                    convoyKillingState = 4;
                }
                break;
            case 4:
                bgConvoy->x = FlxMath::lerp(bgConvoy->x, -150, std::clamp(elapsed * 9, 0.0, 1.0));
                if (std::round(bgConvoy->x) == -150) {
                    bgConvoy->x = -150;
                    convoyKillingState = 0;
                }
                break;
            default:
                break;
        }
        if (convoyKillingState > 2) {
            auto& dancers = grpConvoyDancers->members;
            for (int i = 0; i < static_cast<int>(dancers.size()); ++i)
                if (dancers[i]) dancers[i]->x = bgConvoy->x + 280 + 370 * i;
        }
    } else if (curStage == "mall") {
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                bottomBoppers->dance(true);
                heyTimer = 0;
            }
        }
    } else if (curStage == "harbor") {
        if (trainMoving) {
            trainFrameTiming += elapsed;
            if (trainFrameTiming >= TRAIN_STEP_SECONDS) {
                updateTrainPos();
                trainFrameTiming = 0;
            }
        }
        if (harborCityLights && curLight >= 0 && curLight < harborCityLights->length()) {
            auto& light = harborCityLights->members[curLight];
            if (light) light->alpha -= (Conductor::crochet / 1000) * elapsed * 1.5;
        }
    } else if (curStage == "schoolEvil") {
        if (!ClientPrefs::lowQuality && bgGhouls && bgGhouls->animation.curAnim() &&
            bgGhouls->animation.curAnim()->finished)
            bgGhouls->visible = false;
    }
}

void PlayState::resetFastCar() {
    if (!fastCar) return;
    fastCar->x = -12600;
    fastCar->y = FlxG::random.integer(140, 250);
    fastCar->velocity.x = 0;
    fastCarCanDrive = true;
}

void PlayState::fastCarDrive() {
    if (!fastCar) return;
    FlxG::sound.play(Paths::soundRandom("carPass", 0, 1), 0.7);
    const double frame = std::max(FlxG::elapsed, MIN_FRAME_SECONDS);
    fastCar->velocity.x = (FlxG::random.integer(170, 220) / frame) * 3;
    fastCarCanDrive = false;
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    carTimer = std::make_shared<FlxTimer>();
    carTimer->start(2, [self](FlxTimer&) {
        if (auto s = self.lock()) {
            s->resetFastCar();
            s->carTimer.reset();
        }
    });
}

void PlayState::resetConvoyKill() {
    if (curStage != "convoy") return;
    for (auto* sprite :
         {convoyMetalPole.get(), convoyLight.get(), convoyCorpse.get(), convoyCorpseTwo.get()}) {
        if (!sprite) continue;
        sprite->x = -500;
        sprite->visible = false;
    }
}

void PlayState::killHenchmen() {
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || curStage != "convoy") return;
    if (convoyKillingState > 0 || !convoyMetalPole) return;
    convoyMetalPole->x = -400;
    convoyMetalPole->visible = true;
    convoyLight->visible = true;
    convoyCorpse->visible = false;
    convoyCorpseTwo->visible = false;
    convoyKillingState = 1;
    ++Achievements::henchmenDeath;
    // (The "roadkill_enthusiast" achievement is tested here once achievements exist.)
    FlxSave& save = ClientPrefs::mainSave();
    save.data["henchmenDeath"] = Achievements::henchmenDeath;
    save.flush();
}

void PlayState::lightningStrikeShit() {
    FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
    if (!ClientPrefs::lowQuality && halloweenBG) halloweenBG->animation.play("halloweem bg lightning strike");
    lightningStrikeBeat = curBeat;
    lightningOffset = FlxG::random.integer(8, 24);
    if (boyfriend && boyfriend->animOffsets.count("scared")) boyfriend->playAnim("scared", true);
    if (gf && gf->animOffsets.count("scared")) gf->playAnim("scared", true);
    if (ClientPrefs::camZooms) {
        camGame->zoom += 0.015;
        camHUD->zoom += 0.03;
        if (!camZooming) {
            FlxTween::num(camGame->zoom, defaultCamZoom, 0.5, {},
                          [cam = camGame](double v) { cam->zoom = v; });
            FlxTween::num(camHUD->zoom, 1, 0.5, {}, [cam = camHUD](double v) { cam->zoom = v; });
        }
    }
    if (ClientPrefs::flashing && halloweenWhite) {
        halloweenWhite->alpha = 0.4;
        FlxTween::tween(halloweenWhite, {{"alpha", 0.5}}, 0.075);
        TweenOptions later;
        later.startDelay = 0.15;
        FlxTween::tween(halloweenWhite, {{"alpha", 0.0}}, 0.25, later);
    }
}

void PlayState::trainStart() {
    trainMoving = true;
    if (!trainSound) return;
    if (!trainSound->playing()) {
        std::weak_ptr<PlayState> self = sharedAs<PlayState>();
        // A sound that ends (or is too short to reach the cars) still lets the train pass.
        trainSound->onComplete = [self] {
            if (auto s = self.lock())
                if (s->trainMoving) s->startedMoving = true;
        };
        trainSound->play(true);
        // A sound that cannot play moves the train at once.
        if (!trainSound->playing()) startedMoving = true;
    }
}

void PlayState::updateTrainPos() {
    if (trainSound && trainSound->time() >= TRAIN_ARRIVES_MS) {
        startedMoving = true;
        if (gf) {
            gf->playAnim("hairBlow");
            gf->specialAnim = true;
        }
    }
    if (startedMoving && harborTrain) {
        harborTrain->x -= 400;
        if (harborTrain->x < -2000 && !trainFinishing) {
            harborTrain->x = -1150;
            trainCars -= 1;
            if (trainCars <= 0) trainFinishing = true;
        }
        if (harborTrain->x < -4000 && trainFinishing) trainReset();
    }
}

void PlayState::trainReset() {
    if (gf) {
        gf->danced = false;
        gf->playAnim("hairFall");
        gf->specialAnim = true;
    }
    if (harborTrain) harborTrain->x = FlxG::width + 200;
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    startedMoving = false;
}
