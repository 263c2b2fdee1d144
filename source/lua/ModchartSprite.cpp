/*
 * Applies the player's antialiasing preference to script-made sprites as they are built, and
 * registers the class for reflection on top of FlxSprite's members.
 */
#include "lua/ModchartSprite.hpp"

#include "app/ClientPrefs.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

ModchartSprite::ModchartSprite(double x0, double y0) : FlxSprite(x0, y0) {
    antialiasing = ClientPrefs::globalAntialiasing;
}

ModchartSprite::ModchartSprite(double x0, double y0, std::shared_ptr<FlxGraphic> graphic)
    : FlxSprite(x0, y0, std::move(graphic)) {
    antialiasing = ClientPrefs::globalAntialiasing;
}

void ModchartSprite::registerMembers() {
    // The static's initializer runs once, so later calls change nothing.
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<ModchartSprite>("ModchartSprite")
            .parent("FlxSprite")
            .field("wasAdded", &ModchartSprite::wasAdded);
        return true;
    }();
    (void)registered;
}
