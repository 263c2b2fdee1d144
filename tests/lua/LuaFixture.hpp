#pragma once

// A real play screen on the harness with small scripts in a temp `mods` tree. The play screen's
// own property table is not part of these tests: a few of its members are registered here.

#include <string>
#include <vector>

#include "characters/Boyfriend.hpp"
#include "characters/HealthIcon.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "lua/Convert.hpp"
#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/Note.hpp"
#include "play/PlayFixture.hpp"
#include "play/StrumNote.hpp"
#include "reflect/ClassBuilder.hpp"

extern "C" {
#include <lua.h>
}

inline void registerPlayStateFixtureMembers() {
    ClassBuilder<PlayState>("PlayState")
        .parent("MusicBeatState")
        .field("boyfriendGroup", &PlayState::boyfriendGroup)
        .field("dadGroup", &PlayState::dadGroup)
        .field("gfGroup", &PlayState::gfGroup)
        .field("boyfriend", &PlayState::boyfriend)
        .field("dad", &PlayState::dad)
        .field("gf", &PlayState::gf)
        .field("camGame", &PlayState::camGame)
        .field("camHUD", &PlayState::camHUD)
        .field("camOther", &PlayState::camOther)
        .field("iconP1", &PlayState::iconP1)
        .field("notes", &PlayState::notes)
        .field("strumLineNotes", &PlayState::strumLineNotes)
        .field("unspawnNotes", &PlayState::unspawnNotes)
        .property("eventNotes",
                  [](PlayState& p) {
                      Value::Array out;
                      for (const EventNote& e : p.eventNotes)
                          out.push_back(Value::array({e.strumTime, e.lane, e.event, e.value1, e.value2}));
                      return Value::array(std::move(out));
                  })
        .field("songScore", &PlayState::songScore)
        .field("health", &PlayState::health);
}

// The fixture tree booted with the Lua API installed and no screen scripts; script alerts are kept.
class LuaScriptFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        boot();
        StompinLua::install();
        PlayState::scriptStarter = nullptr;
        StompinLua::alert = [this](const std::string& title, const std::string& message) {
            alerts.push_back(title + "|" + message);
        };
    }
    void TearDown() override {
        StompinLua::alert = nullptr;
        PlayFixture::TearDown();
    }

    std::vector<std::string> alerts;
};

class LuaFixture : public LuaScriptFixture {
protected:
    void SetUp() override {
        LuaScriptFixture::SetUp();
        registerPlayStateFixtureMembers();
        // Two notes and an event far enough ahead to stay waiting during a test.
        auto entries = Json::Value::array({Json::Value::array({8000, 0, 0}), Json::Value::array({9000, 1, 0}),
                                           Json::Value::array({9500, -1, "Hey!", "BF", "0.6"})});
        game = play(chart("Lua Song", Json::Value::array({section(false, entries)})));
    }

    void TearDown() override {
        game.reset();
        LuaScriptFixture::TearDown();
    }

    // Writes mods/<name>.lua and starts it on the play screen like the screen's own scripts.
    std::shared_ptr<StompinLua> script(const std::string& code, const std::string& name = "test") {
        const std::string path = "mods/" + name + ".lua";
        dir_.write(path, code);
        auto host = std::make_shared<StompinLua>(path, game.get());
        game->luaArray.push_back(host);
        return host;
    }

    // A Lua global of the host, as the game sees it.
    static Value global(StompinLua& host, const std::string& name) {
        if (!host.lua) return {};
        lua_getfield(host.lua, LUA_GLOBALSINDEX, name.c_str());
        Value v = Convert::fromLua(host.lua, -1);
        lua_settop(host.lua, -2);
        return v;
    }

    // A script sprite under `tag` as the sprite functions make it, added in front when asked.
    std::shared_ptr<ModchartSprite> sprite(const std::string& tag, double x = 0, bool added = false) {
        auto made = std::make_shared<ModchartSprite>(x, 0);
        made->makeGraphic(10, 10);
        game->modchartSprites[tag] = made;
        if (added) {
            game->add(made);
            made->wasAdded = true;
        }
        return made;
    }

    // Lines on the screen's script debug text, newest first.
    std::vector<std::string> debugLines() const {
        std::vector<std::string> out;
        for (const auto& m : game->luaDebugGroup->members)
            if (auto* t = dynamic_cast<FlxText*>(m.get()); t && t->exists) out.push_back(t->text());
        std::reverse(out.begin(), out.end());
        return out;
    }

    std::shared_ptr<PlayState> game;
};
