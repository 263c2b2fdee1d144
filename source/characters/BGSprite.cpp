/*
 * Builds a stage prop in one of two forms, chosen by whether a prefix list was given, and exposes
 * it to scripts. The constructor records the first prefix in idleAnim, and dance() depends on that
 * field alone: while it is unset, as for a still image, a dance call does nothing.
 */
#include "characters/BGSprite.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// Frame rate of every prop animation.
constexpr double PROP_FPS = 24;
}  // namespace

BGSprite::BGSprite(const std::string& image, double x0, double y0, double scrollX, double scrollY,
                   const std::optional<std::vector<std::string>>& animArray, bool loop)
    : FlxSprite(x0, y0) {
    registerMembers();
    if (animArray) {
        setFrames(Paths::getSparrowAtlas(image));
        for (const auto& prefix : *animArray) {
            animation.addByPrefix(prefix, prefix, PROP_FPS, loop);
            // Only the first prefix becomes the idle and starts at once; the rest are just
            // registered. Given {"a", "b"}, idleAnim is "a" and "b" waits to be played by name.
            if (!idleAnim) {
                idleAnim = prefix;
                animation.play(prefix);
            }
        }
    } else {
        if (!image.empty())
            if (auto graphic = Paths::image(image)) loadGraphic(graphic);
        active = false;
    }
    scrollFactor.set(scrollX, scrollY);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BGSprite::dance(bool force) {
    if (idleAnim) animation.play(*idleAnim, force);
}

void BGSprite::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<BGSprite>("BGSprite")
            .parent("FlxSprite")
            .property(
                "idleAnim", [](BGSprite& s) { return s.idleAnim ? Value(*s.idleAnim) : Value(); },
                [](BGSprite& s, const Value& v) {
                    // A script that assigns null turns dance() off for this prop.
                    if (v.isNull())
                        s.idleAnim.reset();
                    else
                        s.idleAnim = v.toString();
                })
            .method("dance",
                    [](BGSprite& s, const std::vector<Value>& a) { s.dance(!a.empty() && a[0].toBool()); });
        return true;
    }();
    (void)registered;
}
