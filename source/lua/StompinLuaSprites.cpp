// Script sprites: made under a tag, put into the play screen above or below the characters,
// taken out again.

#include <algorithm>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"

namespace {
// Tags name the first part of a property path, so they hold no ".".
std::string tagWithoutStops(std::string tag) {
    tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
    return tag;
}

int indexIn(const PlayState& game, const std::shared_ptr<FlxBasic>& object) {
    auto it = std::find(game.members.begin(), game.members.end(), object);
    return it == game.members.end() ? -1 : static_cast<int>(it - game.members.begin());
}
}  // namespace

bool StompinLua::safeName(const std::optional<std::string>& name) {
    if (!name) return true;
    // Backslashes too: a name written for another system must not climb out either.
    if (name->find('\\') != std::string::npos || !Paths::isSafeKey(*name)) {
        Log::trace("Refused a content name from a script: " + *name);
        return false;
    }
    return true;
}

void StompinLua::addSpriteFunctions() {
    // Shared by the two make functions: the sprite under its tag, replacing the tag's old one.
    auto make = [this](const LuaArgs& a, bool animated) -> Result {
        const char* function = animated ? "makeAnimatedLuaSprite" : "makeLuaSprite";
        auto game = playState();
        // A nil tag names nothing: nothing is made.
        if (!game || !a.text(0)) return Result::ok();
        const std::string tag = tagWithoutStops(*a.text(0));
        const std::optional<std::string> image = a.text(1);
        if (!safeName(image)) return Result::ok();
        // A new tag is one more sprite of this script; a tag in use is replaced.
        if (!game->modchartSprites.count(tag) && !limits.roomFor(ScriptLimits::Kind::SPRITE)) {
            refuse(ScriptLimits::Kind::SPRITE, function);
            return Result::ok();
        }
        std::shared_ptr<FlxAtlasFrames> frames;
        std::shared_ptr<FlxGraphic> graphic;
        if (animated) {
            frames = Paths::getSparrowAtlas(image.value_or(""));
            if (frames && !takePicture(frames->parent, function)) return Result::ok();
        } else if (image && !image->empty()) {
            graphic = Paths::image(*image);
            if (!takePicture(graphic, function)) return Result::ok();
        }
        resetSpriteTag(tag);
        auto sprite = std::make_shared<ModchartSprite>(a.number(2), a.number(3));
        if (frames) sprite->setFrames(frames);
        if (graphic) sprite->loadGraphic(graphic);
        sprite->antialiasing = ClientPrefs::globalAntialiasing;
        limits.keep(ScriptLimits::Kind::SPRITE, sprite);
        game->modchartSprites[tag] = sprite;
        return Result::ok();
    };
    helper.add_callback(
        "makeLuaSprite", [make](const LuaArgs& a) { return make(a, false); }, Lua_helper::MAKE_COST);
    helper.add_callback(
        "makeAnimatedLuaSprite", [make](const LuaArgs& a) { return make(a, true); }, Lua_helper::MAKE_COST);

    helper.add_callback("addLuaSprite", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        auto it = game->modchartSprites.find(a.str(0));
        if (it == game->modchartSprites.end()) return Result::ok();
        auto* made = dynamic_cast<ModchartSprite*>(it->second.get());
        if (!made || made->wasAdded) return Result::ok();
        std::shared_ptr<FlxBasic> sprite = it->second;
        if (a.flag(1)) {
            game->add(sprite);
        } else {
            // Below the lowest of the three character groups.
            int position = indexIn(*game, game->gfGroup);
            const int player = indexIn(*game, game->boyfriendGroup);
            const int opponent = indexIn(*game, game->dadGroup);
            if (player < position)
                position = player;
            else if (opponent < position)
                position = opponent;
            // A group a script took out reads -1: the sprite then goes to the bottom.
            game->insert(std::max(position, 0), sprite);
        }
        made->wasAdded = true;
        return Result::ok();
    });

    helper.add_callback("removeLuaSprite", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        const std::string tag = a.str(0);
        auto it = game->modchartSprites.find(tag);
        if (it == game->modchartSprites.end()) return Result::ok();
        std::shared_ptr<FlxSprite> sprite = it->second;
        const bool destroy = a.has(1) ? a.flag(1) : true;
        if (!sprite) {
            game->modchartSprites.erase(it);
            return Result::ok();
        }
        if (destroy) sprite->kill();
        auto* made = dynamic_cast<ModchartSprite*>(sprite.get());
        if (made && made->wasAdded) {
            game->remove(std::static_pointer_cast<FlxBasic>(sprite), true);
            made->wasAdded = false;
        }
        if (destroy) {
            // Forgotten before it is destroyed, so no lookup can reach a destroyed sprite.
            game->modchartSprites.erase(tag);
            sprite->destroy();
        }
        return Result::ok();
    });

    helper.add_callback(
        "precacheImage",
        [this](const LuaArgs& a) -> Result {
            const std::optional<std::string> name = a.text(0);
            // Past the limit the picture stays cached for the game but counts no more for the script,
            // and the script is told.
            if (name && safeName(name)) takePicture(Paths::addCustomGraphic(*name), "precacheImage");
            return Result::ok();
        },
        Lua_helper::MAKE_COST);
}
