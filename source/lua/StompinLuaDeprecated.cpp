// Older names kept so older scripts run: each warns (while both debug switches are on) and does
// a narrower form of its successor's work — script sprites only, or the music only.

#include <algorithm>
#include <functional>

#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"
#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"

namespace {
// For "scaleLuaSprite" and "scaleObject" this gives "scaleLuaSprite is deprecated! Use scaleObject
// instead".
std::string warning(const std::string& old, const std::string& replacement) {
    return old + " is deprecated! Use " + replacement + " instead";
}
}  // namespace

void StompinLua::addDeprecatedFunctions() {
    // The script sprite of the first argument (no play-screen members here), or null.
    auto spriteOf = [this](const LuaArgs& a) -> std::shared_ptr<FlxSprite> {
        auto game = playState();
        if (!game) return nullptr;
        // Uses find and not the index operator, which would insert an empty entry for an unknown
        // tag. A stored pointer can itself be null, so callers test the sprite and not the tag.
        auto it = game->modchartSprites.find(a.str(0));
        return it == game->modchartSprites.end() ? nullptr : it->second;
    };
    // Warns first, then hands the tagged sprite (when there is one) to `action`.
    auto alias = [this, spriteOf](const std::string& old, const std::string& replacement,
                                  std::function<Result(FlxSprite&, const LuaArgs&)> action) {
        // The closure holds copies of the lookup, the text and the action, because the parameters
        // of `alias` are gone once it returns. The warning text is built once, at registration.
        helper.add_callback(old,
                            [this, spriteOf, text = warning(old, replacement), action](const LuaArgs& a) {
                                luaTrace(text, false, true);
                                auto sprite = spriteOf(a);
                                // An unknown tag gives an empty ok answer with no message of its
                                // own. Functions that must answer false or name the missing tag
                                // are registered directly instead.
                                return sprite ? action(*sprite, a) : Result::ok();
                            });
    };

    alias("luaSpriteMakeGraphic", "makeGraphic", [this](FlxSprite& sprite, const LuaArgs& a) {
        // Same range as makeGraphic: 0 becomes 1 and 9000 becomes 4096. The 4096 repeats
        // MAX_GRAPHIC_SIDE, which is private to StompinLuaAppearance.cpp, so the two have to be
        // changed together.
        const auto side = [](int64_t v) {
            return std::max(static_cast<int>(std::clamp<int64_t>(v, 0, 4096)), 1);
        };
        const int width = side(a.integer(1)), height = side(a.integer(2));
        // Tested before drawing, so a refusal keeps the old graphic. The refusal carries the old
        // function name, the one the script actually called.
        if (!limits.roomForPixels(static_cast<uint64_t>(width) * static_cast<uint64_t>(height))) {
            refuse(ScriptLimits::Kind::PICTURE, "luaSpriteMakeGraphic");
            return Result::ok();
        }
        sprite.makeGraphic(width, height, static_cast<uint32_t>(colorFromText(a.text(3))));
        takePicture(sprite.graphic(), "luaSpriteMakeGraphic");
        return Result::ok();
    });

    alias("luaSpriteAddAnimationByPrefix", "addAnimationByPrefix", [](FlxSprite& sprite, const LuaArgs& a) {
        const std::string name = a.str(1);
        // Omitted arguments mean 24 frames a second and looping, the same defaults as in
        // addAnimationByPrefix.
        sprite.animation.addByPrefix(name, a.str(2), a.has(3) ? static_cast<double>(a.integer(3)) : 24.0,
                                     a.has(4) ? a.flag(4) : true);
        // Starts the animation just added when none is current; one already chosen is not
        // interrupted.
        if (!sprite.animation.curAnim()) sprite.animation.play(name, true);
        return Result::ok();
    });

    alias("luaSpriteAddAnimationByIndices", "addAnimationByIndices", [](FlxSprite& sprite, const LuaArgs& a) {
        const std::string name = a.str(1);
        // The indices arrive as one text, so "0,1,2" is passed on as {0, 1, 2}; the closing false
        // makes the animation non-looping.
        sprite.animation.addByIndices(name, a.str(2), indicesFromText(a.text(3)), "",
                                      a.has(4) ? static_cast<double>(a.integer(4)) : 24.0, false);
        if (!sprite.animation.curAnim()) sprite.animation.play(name, true);
        return Result::ok();
    });

    alias("luaSpritePlayAnimation", "objectPlayAnimation", [](FlxSprite& sprite, const LuaArgs& a) {
        sprite.animation.play(a.str(1), a.flag(2));
        return Result::ok();
    });

    // Registered without `alias` because a missing sprite has to be reported and answered with
    // false.
    helper.add_callback("setLuaSpriteCamera", [this, spriteOf](const LuaArgs& a) -> Result {
        luaTrace(warning("setLuaSpriteCamera", "setObjectCamera"), false, true);
        auto sprite = spriteOf(a);
        if (!sprite) {
            luaTrace("Lua sprite with tag: " + a.str(0) + " doesn't exist!");
            return Result::ok(false);
        }
        // When no camera comes back the sprite keeps its list, and the answer is still true
        // because the sprite exists.
        if (auto camera = cameraFromString(a.str(1))) sprite->cameras = {camera};
        return Result::ok(true);
    });

    alias("setLuaSpriteScrollFactor", "setScrollFactor", [](FlxSprite& sprite, const LuaArgs& a) {
        sprite.scrollFactor.set(a.number(1), a.number(2));
        return Result::ok();
    });

    alias("scaleLuaSprite", "scaleObject", [](FlxSprite& sprite, const LuaArgs& a) {
        sprite.scale.set(a.number(1), a.number(2));
        // Has to follow the scale change, since the hitbox is recomputed from the new scale.
        sprite.updateHitbox();
        return Result::ok();
    });

    helper.add_callback("getPropertyLuaSprite", [this, spriteOf](const LuaArgs& a) -> Result {
        luaTrace(warning("getPropertyLuaSprite", "getProperty"), false, true);
        auto sprite = spriteOf(a);
        // A missing sprite answers nothing here, while setPropertyLuaSprite also names the tag on
        // the debug text.
        if (!sprite) return Result::ok();
        return Result::ok(Reflect::getProperty(Value::object(sprite), a.str(1)));
    });

    helper.add_callback("setPropertyLuaSprite", [this, spriteOf](const LuaArgs& a) -> Result {
        luaTrace(warning("setPropertyLuaSprite", "setProperty"), false, true);
        auto sprite = spriteOf(a);
        if (!sprite) {
            luaTrace("Lua sprite with tag: " + a.str(0) + " doesn't exist!");
            return Result::ok();
        }
        // The value is handed over raw, leaving the type check to the reflective write.
        // reportWrite then decides the outcome: an undeclared name ends the hook, while a value of
        // the wrong type just puts a line on the debug text.
        return reportWrite(Reflect::setProperty(Value::object(sprite), a.str(1), a.raw(2)));
    });

    // The music pair acts first, then warns; with no music there is nothing to fade.
    helper.add_callback("musicFadeIn", [this](const LuaArgs& a) -> Result {
        // The arguments are the duration, the starting volume and the final volume, which is full
        // volume (1.0) when left out.
        if (auto music = FlxG::sound.music)
            music->fadeIn(a.number(0), a.number(1), a.has(2) ? a.number(2) : 1.0);
        luaTrace("musicFadeIn is deprecated! Use soundFadeIn instead.", false, true);
        return Result::ok();
    });

    helper.add_callback("musicFadeOut", [this](const LuaArgs& a) -> Result {
        // Takes the duration and the final volume. The null test covers the fade alone, so the
        // warning below is raised with or without music.
        if (auto music = FlxG::sound.music) music->fadeOut(a.number(0), a.number(1));
        luaTrace("musicFadeOut is deprecated! Use soundFadeOut instead.", false, true);
        return Result::ok();
    });
}
