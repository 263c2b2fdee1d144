// The three characters, the cameras' aim and shake, and the mouse as a camera sees it. Every
// function has its own table of role names; anything else means the player character.

#include <algorithm>
#include <cctype>

#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "input/FlxMouse.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"

namespace {
// Works on its own copy of the text. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char can hold for non-ASCII bytes.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The group a position function moves: gf/girlfriend, dad/opponent, else the player's.
std::shared_ptr<FlxSpriteGroup> groupOf(PlayState& game, const std::string& role) {
    const std::string name = lowered(role);
    if (name == "gf" || name == "girlfriend") return game.gfGroup;
    if (name == "dad" || name == "opponent") return game.dadGroup;
    // Unknown or misspelt roles land here, so a position function moves the player's group for
    // them instead of failing. The pointer may be null, which the callers check.
    return game.boyfriendGroup;
}

// The character an animation function drives: dad, gf/girlfriend, else the player ("opponent"
// is not one of these names).
std::shared_ptr<Character> characterOf(PlayState& game, const std::string& role) {
    const std::string name = lowered(role);
    if (name == "dad") return game.dad;
    if (name == "gf" || name == "girlfriend") return game.gf;
    return game.boyfriend;
}
}  // namespace

void StompinLua::addCharacterFunctions() {
    helper.add_callback(
        "addCharacterToList",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            const std::optional<std::string> name = a.text(0);
            // The name is kept optional so that nil can be told from a text; the tests for the
            // play screen and for nil come before the dereferences below.
            if (!game || !name || !safeName(name)) return Result::ok();
            const std::string role = lowered(a.str(1));
            // The codes are 2 for gf or girlfriend, 1 for dad and 0 for the rest. "opponent" gives
            // 0, matching characterOf but not groupOf, which takes it as dad.
            const int type = role == "gf" || role == "girlfriend" ? 2 : role == "dad" ? 1 : 0;
            game->addCharacterToList(*name, type);
            return Result::ok();
        },
        Lua_helper::CHARACTER_COST);

    // Registers a getter and a setter per axis: getCharacterX, setCharacterX, getCharacterY and
    // setCharacterY. The callbacks capture `axis` by value, so each keeps its own letter after the
    // loop has moved on.
    for (const char axis : {'X', 'Y'}) {
        helper.add_callback(std::string("getCharacter") + axis, [this, axis](const LuaArgs& a) -> Result {
            auto game = playState();
            // A getter answers 0.0 when there is no play screen or group, so scripts can do
            // arithmetic on the result without testing for nil.
            if (!game) return Result::ok(0.0);
            auto group = groupOf(*game, a.str(0));
            if (!group) return Result::ok(0.0);
            return Result::ok(axis == 'X' ? group->x : group->y);
        });
        helper.add_callback(std::string("setCharacter") + axis, [this, axis](const LuaArgs& a) -> Result {
            auto game = playState();
            if (!game) return Result::ok();
            auto group = groupOf(*game, a.str(0));
            if (!group) return Result::ok();
            (axis == 'X' ? group->x : group->y) = a.number(1);
            // The coordinate is written straight into the group's field, so this has to follow the
            // write; called before it, it would work from the old position.
            group->syncMembers();
            return Result::ok();
        });
    }

    helper.add_callback("cameraSetTarget", [this](const LuaArgs& a) -> Result {
        // Exactly "dad": this one name is not lower-cased.
        if (auto game = playState()) game->moveCamera(a.str(0) == "dad");
        return Result::ok();
    });

    helper.add_callback("cameraShake", [this](const LuaArgs& a) -> Result {
        // The shake runs on both axes without a completion callback, and the forced flag lets it
        // replace one already running on that camera.
        if (auto camera = cameraFromString(a.str(0)))
            camera->shake(a.number(1), a.number(2), nullptr, true, FlxObject::Axes::XY);
        return Result::ok();
    });

    for (const char axis : {'X', 'Y'}) {
        helper.add_callback(std::string("getMouse") + axis, [this, axis](const LuaArgs& a) -> Result {
            auto camera = cameraFromString(a.str(0));
            if (!camera) return Result::ok(0.0);
            // The position is taken in the view of the chosen camera, so one pointer position can
            // give different numbers for cameras that differ in zoom or placement.
            FlxPoint position = FlxG::mouse.getScreenPosition(FlxMouse::viewOf(*camera));
            return Result::ok(axis == 'X' ? position.x : position.y);
        });
    }

    helper.add_callback("characterPlayAnim", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        auto character = characterOf(*game, a.str(0));
        const std::string anim = a.str(1);
        // An animation without an entry in animOffsets is skipped, so a wrong name leaves the
        // character in its current animation.
        if (character && character->animOffsets.count(anim)) character->playAnim(anim, a.flag(2));
        return Result::ok();
    });

    helper.add_callback("characterDance", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        // The role may name a character the song does not have; the null test makes the call do
        // nothing then.
        if (auto character = characterOf(*game, a.str(0))) character->dance();
        return Result::ok();
    });
}
