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

extern "C" {
#include <lauxlib.h>
}

class LuaGameFixture : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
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

    // A Lua expression evaluated in the host (through a helper global the test defines).
    Value eval(StompinLua& host, const std::string& expression) {
        const std::string chunk = "__probe = (" + expression + ")";
        if (luaL_loadstring(host.lua, chunk.c_str()) != 0 || lua_pcall(host.lua, 0, 0, 0) != 0) {
            std::string error = lua_tostring(host.lua, -1);
            lua_settop(host.lua, 0);
            ADD_FAILURE() << error;
            return {};
        }
        return global(host, "__probe");
    }

    void frames(int n = 1) { harness_->step(n, FRAME); }

    void writeSound(const std::string& relative, double seconds = 0.5) {
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        writeOggTone(dir_.path() / relative, ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = seconds});
    }

    static void key(int code, bool down) {
        InputEvent event;
        event.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = code;
        ScriptedInput::send(event);
    }

    // The newest debug line, or "" when there is none.
    std::string lastLine() const {
        auto lines = debugLines();
        return lines.empty() ? std::string() : lines.front();
    }
};
