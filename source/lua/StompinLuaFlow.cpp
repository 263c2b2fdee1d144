// Cut-scenes a script shows while it holds the song back (dialogue, video), its own debug
// lines, and closing the script.

#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTimer.hpp"

namespace {
// How long a closed script still runs: hooks of this frame and the next reach it.
constexpr double CLOSE_DELAY = 0.1;  // s
}  // namespace

void StompinLua::addFlowFunctions() {
    helper.add_callback(
        "startDialogue",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            const std::optional<std::string> file = a.text(0);
            if (!game) return Result::ok();
            const std::string folder =
                PlayState::SONG ? Paths::formatToSongPath(PlayState::SONG->song()) : "";
            // A name the path check refuses names no file: the song goes on as for a missing one.
            const std::string key = "data/" + folder + "/" + file.value_or("") + ".json";
            std::string path = safeName(file) ? Paths::modFolders(key) : "";
            // The built-in songs' own scripts show their dialogue from the assets; a mod's copy wins.
            if (!path.empty() && !FileSystem::exists(path) && FileSystem::exists("assets/" + key))
                path = "assets/" + key;
            luaTrace("Trying to load dialogue: " + path);
            if (path.empty() || !FileSystem::exists(path)) {
                luaTrace("Dialogue file not found");
                if (game->endingSong)
                    game->endSong();
                else
                    game->startCountdown();
                return Result::ok();
            }
            auto dialogue = DialogueBoxNimbus::parseDialogue(path);
            if (!dialogue || dialogue->dialogue.empty()) {
                // The song stays held: the script may still go on with it.
                luaTrace("Your dialogue file is badly formatted!");
                return Result::ok();
            }
            game->startDialogue(dialogue, a.text(1).value_or(""));
            luaTrace("Successfully loaded dialogue");
            return Result::ok();
        },
        Lua_helper::LOAD_COST);

    helper.add_callback(
        "startVideo",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            const std::optional<std::string> name = a.text(0);
            if (!game) return Result::ok();
            const std::string path =
                safeName(name)
                    ? Paths::modFolders("videos/" + name.value_or("") + "." + std::string(Paths::VIDEO_EXT))
                    : "";
            if (path.empty() || !FileSystem::exists(path)) {
                // The song stays held: the script may still go on with it.
                luaTrace("Video file not found: " + name.value_or(""));
                return Result::ok();
            }
            game->startVideo(*name);
            return Result::ok();
        },
        Lua_helper::LOAD_COST);

    helper.add_callback(
        "debugPrint",
        [this](const LuaArgs& a) -> Result {
            std::string line;
            for (size_t i = 0; i < 5; ++i) line += a.str(i);
            luaTrace(line, true, false);
            return Result::ok();
        },
        Lua_helper::MAKE_COST);

    helper.add_callback("close", [this](const LuaArgs& a) -> Result {
        if (gonnaClose) return Result::ok();
        if (a.flag(0)) luaTrace("Stopping lua script in 100ms: " + scriptName);
        closeTimer_ = std::make_shared<FlxTimer>();
        // stop() and the destructor destroy the timer, so `this` is alive whenever it fires.
        closeTimer_->start(CLOSE_DELAY, [this](FlxTimer& timer) {
            auto keep = timer.shared_from_this();
            stop();
        });
        gonnaClose = true;
        return Result::ok();
    });
}
