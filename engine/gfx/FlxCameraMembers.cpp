/*
 * Describes the camera classes and the related static and base-class members to the reflection
 * registry, so that they can be reached by name. The object and FlxG registrations run first, then
 * the camera, its front end and the additions to FlxG.
 */
#include "gfx/FlxCameraMembers.hpp"

#include "core/FlxG.hpp"
#include "core/FlxGMembers.hpp"
#include "core/FlxObjectMembers.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "reflect/ClassBuilder.hpp"

void registerFlxCameraMembers() {
    // The initialiser of a function-local static runs once, even with concurrent callers, so later
    // calls do nothing.
    static const bool registered = [] {
        registerFlxObjectMembers();
        registerFlxGMembers();

        // Only FlxCamera objects are accepted into the list.
        ClassBuilder<FlxBasic>("FlxBasic").field("cameras", &FlxBasic::cameras);

        // width / height: the size of the camera's render target, fixed when it is made.
        ClassBuilder<FlxCamera>("FlxCamera")
            .parent("FlxBasic")
            .field("x", &FlxCamera::x)
            .field("y", &FlxCamera::y)
            .field("width", &FlxCamera::width, Access::ReadOnly)
            .field("height", &FlxCamera::height, Access::ReadOnly)
            .property("zoom", &FlxCamera::getZoom, &FlxCamera::setZoom)
            .field("angle", &FlxCamera::angle)
            .field("alpha", &FlxCamera::alpha)
            .field("bgColor", &FlxCamera::bgColor)
            .field("antialiasing", &FlxCamera::antialiasing)
            .field("followLerp", &FlxCamera::followLerp)
            .sub("scroll", &FlxCamera::scroll, "FlxPoint")
            .sub("targetOffset", &FlxCamera::targetOffset, "FlxPoint");

        // Read-only, because assigning either list would bypass the ID numbering and syncDefaults.
        ClassBuilder<FlxCameraFrontEnd>("FlxCameraFrontEnd")
            .field("list", &FlxCameraFrontEnd::list, Access::ReadOnly)
            .field("defaults", &FlxCameraFrontEnd::defaults, Access::ReadOnly);

        // FlxG::camera is derived from the list: syncDefaults overwrites it whenever cameras are
        // added or removed, so a value assigned by name would not last.
        ClassBuilder<FlxG>("flixel.FlxG")
            .staticField("camera", &FlxG::camera, Access::ReadOnly)
            .staticSub("cameras", &FlxG::cameras, "FlxCameraFrontEnd");
        return true;
    }();
    (void)registered;
}
