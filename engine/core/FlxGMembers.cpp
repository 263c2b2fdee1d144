#include "core/FlxGMembers.hpp"

#include "core/FlxG.hpp"
#include "reflect/ClassBuilder.hpp"

void registerFlxGMembers() {
    static const bool registered = [] {
        // width / height: the logical size the whole layout is built on; elapsed: written by the
        // game loop once per frame. Scripts may read them only.
        ClassBuilder<FlxG>("flixel.FlxG")
            .staticField("width", &FlxG::width, Access::ReadOnly)
            .staticField("height", &FlxG::height, Access::ReadOnly)
            .staticField("elapsed", &FlxG::elapsed, Access::ReadOnly)
            .staticField("maxElapsed", &FlxG::maxElapsed)
            .staticField("timeScale", &FlxG::timeScale)
            .staticField("updateFramerate", &FlxG::updateFramerate)
            .staticField("drawFramerate", &FlxG::drawFramerate)
            .staticField("autoPause", &FlxG::autoPause)
            .staticField("fixedTimestep", &FlxG::fixedTimestep);
        Registry::alias("FlxG", "flixel.FlxG");
        return true;
    }();
    (void)registered;
}
