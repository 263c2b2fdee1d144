#pragma once

// The game functions of the song host on a real play screen: LuaFixture with a few more of the
// screen's members, sound and image files in the temp tree, keys and frames.

#include <filesystem>
#include <string>

#include "audio/OggTone.hpp"
#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "harness/ScriptedInput.hpp"
#include "lua/LuaFixture.hpp"
#include "platform/InputEvent.hpp"
#include "play/Achievements.hpp"

extern "C" {
#include <lauxlib.h>
}

class LuaGameFixture : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        // An achievement earned at the song's end would show before the end's hook runs, and the
        // Enter key the tests press would pause the song.
        for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
        game->canPause = false;
        ClassBuilder<PlayState>("PlayState")
            .field("camFollowPos", &PlayState::camFollowPos)
            .field("endingSong", &PlayState::endingSong)
            .field("songMisses", &PlayState::songMisses)
            .field("songHits", &PlayState::songHits)
            .field("ratingPercent", &PlayState::ratingPercent)
            .field("inCutscene", &PlayState::inCutscene)
            .field("scoreTxt", &PlayState::scoreTxt);
    }

    // Runs `code` as a script and answers the host; hooks of the screen reach it from then on.
    std::shared_ptr<StompinLua> run(const std::string& code, const std::string& name = "test") {
        return script(code, name);
    }

    // A Lua expression evaluated in the host; statements run and give nil.
    Value eval(StompinLua& host, const std::string& code) {
        const std::string expression = "__probe = (" + code + ")";
        lua_pushnil(host.lua);
        lua_setfield(host.lua, LUA_GLOBALSINDEX, "__probe");
        if (luaL_loadstring(host.lua, expression.c_str()) != 0) {
            lua_settop(host.lua, 0);
            if (luaL_loadstring(host.lua, code.c_str()) != 0) {
                ADD_FAILURE() << lua_tostring(host.lua, -1);
                lua_settop(host.lua, 0);
                return {};
            }
        }
        if (lua_pcall(host.lua, 0, 0, 0) != 0) {
            ADD_FAILURE() << lua_tostring(host.lua, -1);
            lua_settop(host.lua, 0);
            return {};
        }
        return global(host, "__probe");
    }

    void frames(int n = 1) { harness_->step(n, FRAME); }

    void writeSound(const std::string& relative, double seconds = 0.5) {
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        writeOggTone(dir_.path() / relative,
                     ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = seconds});
    }

    void writeImage(const std::string& relative, int w, int h, uint32_t argb = 0xFFFFFFFF) {
        ASSERT_TRUE(HarnessFrame::writeFilledPng((dir_.path() / relative).string(), w, h, argb)) << relative;
    }

    // mods/images/<name>.png of four 8x8 frames side by side and its atlas: "<prefix>000<i>".
    void writeAtlas(const std::string& name, const std::string& prefix = "spin") {
        writeImage("mods/images/" + name + ".png", 32, 8);
        std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
        for (int i = 0; i < 4; ++i)
            xml += "<SubTexture name=\"" + prefix + "000" + std::to_string(i) + "\" x=\"" +
                   std::to_string(i * 8) + "\" y=\"0\" width=\"8\" height=\"8\"/>";
        dir_.write("mods/images/" + name + ".xml", xml + "</TextureAtlas>");
    }

    static void key(int code, bool down) { ScriptedInput::sendKey(code, down); }

    // The newest debug line, or "" when there is none.
    std::string lastLine() const {
        auto lines = debugLines();
        return lines.empty() ? std::string() : lines.front();
    }
};
