// A mod's script through the script entry: the chunk is written as mods/scripts/fuzz.lua of a temp
// game folder and started by a host without a play screen (loaded, run, every game function
// installed, onCreate called), then a few hooks are raised with arguments and the host stops.
#include <cstdint>

#include "FuzzTree.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayStateHooks.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    static const bool installed = [] {
        StompinLua::install();
        StompinLua::alert = [](const std::string&, const std::string&) {};
        return true;
    }();
    (void)installed;
    FuzzTree::write("mods/scripts/fuzz.lua", FuzzTree::text(data, size));
    auto host = std::make_shared<StompinLua>("mods/scripts/fuzz.lua", nullptr);
    (void)host->call(PlayHook::onUpdate, {Value(1.0 / 60)});
    (void)host->call(PlayHook::onBeatHit, {});
    (void)host->call(PlayHook::goodNoteHit, {Value(0), Value(2), Value(""), Value(false)});
    (void)host->call(PlayHook::onEndSong, {});
    host->stop();
    // Whatever the script started must not pile up over millions of runs.
    FlxTimer::globalManager.clear();
    FlxTween::globalManager.clear();
    return 0;
}
