#include "lua/ModchartSprite.hpp"

#include "app/ClientPrefs.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) {
    antialiasing = ClientPrefs::globalAntialiasing;
}

ModchartSprite::ModchartSprite(double x, double y, std::shared_ptr<FlxGraphic> graphic)
    : FlxSprite(x, y, std::move(graphic)) {
    antialiasing = ClientPrefs::globalAntialiasing;
}

void ModchartSprite::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<ModchartSprite>("ModchartSprite")
            .parent("FlxSprite")
            .field("wasAdded", &ModchartSprite::wasAdded);
        return true;
    }();
    (void)registered;
}
