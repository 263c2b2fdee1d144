/*
 * Describes the base object, the group and the two state classes to the reflection registry, so
 * their members can be reached by name. Each class names its parent by string, giving the chain
 * FlxSubState, FlxState, FlxTypedGroup, FlxBasic, and each parent is registered before the classes
 * that name it.
 */
#include "core/FlxBasicMembers.hpp"

#include "core/FlxBasic.hpp"
#include "core/FlxState.hpp"
#include "core/FlxTypedGroup.hpp"
#include "reflect/ClassBuilder.hpp"

void registerFlxBasicMembers() {
    // The initialiser of a function-local static runs once, which is what makes repeated calls
    // harmless.
    static const bool registered = [] {
        // `cameras` is added by the camera layer, which knows FlxCamera.
        ClassBuilder<FlxBasic>("FlxBasic")
            .field("ID", &FlxBasic::ID)
            .field("active", &FlxBasic::active)
            .field("visible", &FlxBasic::visible)
            .field("alive", &FlxBasic::alive)
            .field("exists", &FlxBasic::exists)
            .method("kill", [](FlxBasic& b, const std::vector<Value>&) { b.kill(); })
            .method("revive", [](FlxBasic& b, const std::vector<Value>&) { b.revive(); });

        // Every typed group, whatever its member type. `members` is a fresh array of references:
        // writes through it reach the members, not the group's list.
        ClassBuilder<FlxGroupBase>("FlxTypedGroup")
            .parent("FlxBasic")
            .property("members",
                      [](FlxGroupBase& g) {
                          // Built anew on each read, so a script loop over a large group should
                          // read it once and keep it.
                          Value::Array out;
                          for (const auto& m : g.basicMembers()) out.push_back(Value::object(m));
                          return Value::array(std::move(out));
                      })
            .property("length", [](FlxGroupBase& g) { return g.length(); });
        // Both names lead to the one registration above.
        Registry::alias("FlxGroup", "FlxTypedGroup");

        // `subState` is given only a getter here, unlike the plain fields beside it.
        ClassBuilder<FlxState>("FlxState")
            .parent("FlxTypedGroup")
            .field("persistentUpdate", &FlxState::persistentUpdate)
            .field("persistentDraw", &FlxState::persistentDraw)
            .field("destroySubStates", &FlxState::destroySubStates)
            .field("bgColor", &FlxState::bgColor)
            .property("subState", [](FlxState& s) { return Value::object(s.subState); });
        ClassBuilder<FlxSubState>("FlxSubState").parent("FlxState");
        return true;
    }();
    (void)registered;
}
