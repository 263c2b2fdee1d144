/*
 * Registers two members of FlxActionSet once; the static's initialiser runs on the first call and
 * later calls skip it.
 */
#include "input/FlxActionSetMembers.hpp"

#include "input/FlxActionSet.hpp"
#include "reflect/ClassBuilder.hpp"

void registerFlxActionSetMembers() {
    static const bool registered = [] {
        ClassBuilder<FlxActionSet>("FlxActionSet")
            .field("name", &FlxActionSet::name, Access::ReadOnly)
            .field("active", &FlxActionSet::active);
        return true;
    }();
    (void)registered;
}
