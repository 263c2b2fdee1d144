/*
 * Describes the point, rectangle and object classes to the reflection layer by name. The base
 * class's registration runs first, then the two value classes, then FlxObject, which names
 * FlxBasic as its parent and exposes its vectors as sub-objects of type FlxPoint. Script-style
 * calls arrive as a list of Value, which numberArg reads by position.
 */
#include "core/FlxObjectMembers.hpp"

#include "core/FlxBasicMembers.hpp"
#include "core/FlxObject.hpp"
#include "core/FlxPoint.hpp"
#include "core/FlxRect.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// A missing argument counts as 0 instead of failing, so set called with just 5 gives (5, 0), the
// same as the C++ default arguments of FlxPoint::set.
double numberArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i].toNumber() : 0.0;
}
}  // namespace

void registerFlxObjectMembers() {
    // The lambda initialises a function-local static, so it runs on the first call and later calls
    // skip it.
    static const bool registered = [] {
        registerFlxBasicMembers();

        ClassBuilder<FlxPoint>("FlxPoint")
            .field("x", &FlxPoint::x)
            .field("y", &FlxPoint::y)
            .method("set", [](FlxPoint& p, const std::vector<Value>& a) {
                p.set(numberArg(a, 0), numberArg(a, 1));
            });

        ClassBuilder<FlxRect>("FlxRect")
            .field("x", &FlxRect::x)
            .field("y", &FlxRect::y)
            .field("width", &FlxRect::width)
            .field("height", &FlxRect::height);

        ClassBuilder<FlxObject>("FlxObject")
            .parent("FlxBasic")
            .field("x", &FlxObject::x)
            .field("y", &FlxObject::y)
            .field("width", &FlxObject::width)
            .field("height", &FlxObject::height)
            .field("angle", &FlxObject::angle)
            .field("angularVelocity", &FlxObject::angularVelocity)
            .field("moves", &FlxObject::moves)
            .field("immovable", &FlxObject::immovable)
            .sub("velocity", &FlxObject::velocity, "FlxPoint")
            .sub("acceleration", &FlxObject::acceleration, "FlxPoint")
            .sub("drag", &FlxObject::drag, "FlxPoint")
            .sub("maxVelocity", &FlxObject::maxVelocity, "FlxPoint")
            .sub("scrollFactor", &FlxObject::scrollFactor, "FlxPoint")
            .method("setPosition",
                    [](FlxObject& o, const std::vector<Value>& a) {
                        o.setPosition(numberArg(a, 0), numberArg(a, 1));
                    })
            .method("setSize", [](FlxObject& o, const std::vector<Value>& a) {
                // The C++ setSize needs both numbers, but here a missing height becomes 0.
                // Arguments beyond the second are ignored.
                o.setSize(numberArg(a, 0), numberArg(a, 1));
            });
        return true;
    }();
    (void)registered;
}
