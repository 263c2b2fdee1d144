/*
 * Builds the reflection tables through which scripts reach sprites, their animations and sprite
 * groups by name. Each entry binds a name to a field, to accessors or to a lambda that turns
 * script values into C++ arguments. Classes refer to one another by registered name, such as
 * "FlxObject" for a parent or "FlxAnimation" for a sub-object, so those strings have to match. The
 * whole registration sits in the initialiser of a static, so repeated calls do no further work.
 */
#include "gfx/FlxSpriteMembers.hpp"

#include <optional>
#include <string>

#include "core/FlxObjectMembers.hpp"
#include "gfx/FlxAnimation.hpp"
#include "gfx/FlxAnimationController.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// In BlendMode's order; the names scripts and files write.
constexpr const char* BLEND_NAMES[] = {"normal",  "add",     "multiply",   "screen", "subtract",
                                       "lighten", "darken",  "difference", "invert", "alpha",
                                       "erase",   "overlay", "hardlight",  "layer",  "shader"};

// Uses the mode's value as an index, so value 1 yields "add". A value past the table, including a
// negative one that the cast turns into a huge index, falls back to "normal".
std::string blendName(BlendMode mode) {
    auto index = static_cast<size_t>(mode);
    return index < std::size(BLEND_NAMES) ? BLEND_NAMES[index] : "normal";
}

// A missing argument counts as 0, so setGraphicSize(100) from a script passes (100, 0) and the
// height follows the aspect ratio.
double numberArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i].toNumber() : 0.0;
}
}  // namespace

void registerFlxSpriteMembers() {
    // A function-local static is initialised once, even when several threads arrive together;
    // later calls skip the lambda.
    static const bool registered = [] {
        // Comes first because FlxSprite below names "FlxObject" as its parent.
        registerFlxObjectMembers();

        // `name` is read-only: the controller finds animations by the name they were added under.
        ClassBuilder<FlxAnimation>("FlxAnimation")
            .property("name", &FlxAnimation::name)
            .property("curFrame", &FlxAnimation::curFrame, &FlxAnimation::setCurFrame)
            .property("numFrames", &FlxAnimation::numFrames)
            .field("frameRate", &FlxAnimation::frameRate)
            .field("looped", &FlxAnimation::looped)
            .field("flipX", &FlxAnimation::flipX)
            .field("flipY", &FlxAnimation::flipY)
            .field("paused", &FlxAnimation::paused)
            .field("finished", &FlxAnimation::finished)
            .field("reversed", &FlxAnimation::reversed);

        // curAnim hands out the raw pointer held by the controller's smart pointer: it is null
        // when that is empty, and it does not prolong the animation's life.
        ClassBuilder<FlxAnimationController>("FlxAnimationController")
            .subVia(
                "curAnim", [](FlxAnimationController& c) { return c.curAnim().get(); }, "FlxAnimation")
            .property("name", &FlxAnimationController::name)
            .property("finished", &FlxAnimationController::finished)
            .property("paused", &FlxAnimationController::paused)
            .property("frameIndex", &FlxAnimationController::frameIndex,
                      &FlxAnimationController::setFrameIndex)
            .property("frameName", &FlxAnimationController::frameName,
                      [](FlxAnimationController& c, const std::string& n) { c.setFrameName(n); })
            .method("play", [](FlxAnimationController& c, const std::vector<Value>& a) {
                // The name has no default, so a call without arguments does nothing.
                if (a.empty()) return;
                // Missing arguments become false, false and 0: play("idle", true) calls
                // c.play("idle", true, false, 0).
                c.play(a[0].toString(), a.size() > 1 && a[1].toBool(), a.size() > 2 && a[2].toBool(),
                       static_cast<int>(a.size() > 3 ? a[3].toInt() : 0));
            });

        // frameWidth / frameHeight follow the loaded frames; scripts may only read them.
        ClassBuilder<FlxSprite>("FlxSprite")
            .parent("FlxObject")
            .property(
                "alpha", [](FlxSprite& s) { return static_cast<double>(s.alpha); },
                [](FlxSprite& s, double a) { s.alpha = a; })
            .property(
                "color", [](FlxSprite& s) { return static_cast<uint32_t>(s.color); },
                [](FlxSprite& s, uint32_t c) { s.color = FlxColor(c); })
            .field("antialiasing", &FlxSprite::antialiasing)
            .field("flipX", &FlxSprite::flipX)
            .field("flipY", &FlxSprite::flipY)
            .field("frameWidth", &FlxSprite::frameWidth, Access::ReadOnly)
            .field("frameHeight", &FlxSprite::frameHeight, Access::ReadOnly)
            .property("numFrames", &FlxSprite::numFrames)
            .property(
                "blend", [](FlxSprite& s) { return blendName(s.blend); },
                [](FlxSprite& s, const std::string& name) -> std::optional<std::string> {
                    // The name is looked up before the sprite is touched: an unknown one returns
                    // the message and leaves blend as it was, while nullopt reports success.
                    auto mode = blendModeFromString(name);
                    if (!mode) return "unknown blend mode \"" + name + "\"";
                    s.blend = *mode;
                    return std::nullopt;
                })
            .sub("scale", &FlxSprite::scale, "FlxPoint")
            .sub("offset", &FlxSprite::offset, "FlxPoint")
            .sub("origin", &FlxSprite::origin, "FlxPoint")
            .sub("animation", &FlxSprite::animation, "FlxAnimationController")
            .method("updateHitbox", [](FlxSprite& s, const std::vector<Value>&) { s.updateHitbox(); })
            .method("setGraphicSize",
                    [](FlxSprite& s, const std::vector<Value>& a) {
                        s.setGraphicSize(numberArg(a, 0), numberArg(a, 1));
                    })
            .method("centerOffsets",
                    [](FlxSprite& s, const std::vector<Value>& a) {
                        s.centerOffsets(!a.empty() && a[0].toBool());
                    })
            .method("centerOrigin", [](FlxSprite& s, const std::vector<Value>&) { s.centerOrigin(); });
        // A sprite group is a sprite whose `members` scripts index like any group's.
        ClassBuilder<FlxSpriteGroup>("FlxSpriteGroup")
            .parent("FlxSprite")
            .property("members",
                      [](FlxSpriteGroup& g) {
                          // Each read builds a new array, so a script that adds to it or removes
                          // from it does not change the group. Empty slots are copied too, which
                          // keeps the indices equal to the group's.
                          Value::Array out;
                          for (const auto& m : g.members) out.push_back(Value::object(m));
                          return Value::array(std::move(out));
                      })
            .property("length", [](FlxSpriteGroup& g) { return g.length(); });
        return true;
    }();
    (void)registered;
}
