/*
 * Builds the pixel school yard from small pictures enlarged to a common width, then lets the crowd
 * of girls dance on each beat and change its look on an event. In low quality the back trees,
 * petals and girls are left out, so bgGirls stays null and its users check for that.
 */
#include "play/stages/SchoolStage.hpp"

#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundGirls.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "play/PlayState.hpp"

void SchoolStage::create() {
    const bool low = ClientPrefs::lowQuality;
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
    // Must be read before the sky's hitbox is updated below, as that changes its width. A sky 300
    // wide gives 1800 for the sky, school, street and petals, 1440 for the back trees and 2520 for
    // the front trees.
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
    // The animation is given as frame numbers 0 to 18; at 12 frames per second one round takes
    // about 1.6 s.
    std::vector<int> loop(19);
    for (int i = 0; i < 19; ++i) loop[i] = i;
    trees->animation.add("treeLoop", loop, 12);
    trees->animation.play("treeLoop");
    trees->scrollFactor.set(0.85, 0.85);
    trees->antialiasing = false;
    // This sprite is made without prop, so it is added to stageProps by hand, as the girls are
    // below.
    game.stageProps.push_back(trees);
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
    // The hitboxes follow the new scales; without this the enlarged layers would keep the small
    // pictures' size and offset.
    sky->updateHitbox();
    school->updateHitbox();
    street->updateHitbox();
    trees->updateHitbox();
    if (!low) {
        bgGirls = std::make_shared<BackgroundGirls>(-100, 190);
        bgGirls->scrollFactor.set(0.9, 0.9);
        bgGirls->setGraphicSize(std::trunc(bgGirls->width * PlayState::daPixelZoom));
        bgGirls->updateHitbox();
        game.stageProps.push_back(bgGirls);
        put(bgGirls);
    }
}

void SchoolStage::beatHit() {
    if (!ClientPrefs::lowQuality && bgGirls) bgGirls->dance();
}

void SchoolStage::event(const std::string& name, const std::string&, const std::string&) {
    // The crowd changes its look on any stage that has it.
    if (name == "BG Freaks Expression" && bgGirls) bgGirls->swapDanceType();
}
