// Script costs on a real play screen: one hook raised in 4 loaded scripts (per callOnLuas), and
// getProperty / setProperty of a two-part path from Lua (per call, the Lua loop included).
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/bin/bench_Lua

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ClientPrefs.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "characters/Boyfriend.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/Log.hpp"
#include "harness/Harness.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"

namespace {

struct Screen {
    std::unique_ptr<Harness> harness;
    std::shared_ptr<PlayState> state;
    std::filesystem::path dir;
};

Screen& screen() {
    static Screen s = [] {
        Screen out;
        Log::setSink([](const std::string&) {});
        out.dir = std::filesystem::temp_directory_path() / ("lua_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(out.dir / "mods");
        FileSystem::setBaseDir(out.dir);
        Assets::reset();
        ApplicationMain::registerClasses();
        StompinLua::install();
        PlayState::scriptStarter = nullptr;
        ClassBuilder<PlayState>("PlayState")
            .parent("MusicBeatState")
            .field("boyfriend", &PlayState::boyfriend);
        Harness::Options options;
        options.width = 1280;
        options.height = 720;
        options.songClock = [] { return Conductor::songPosition; };
        out.harness = std::make_unique<Harness>(options);
        out.harness->boot();
        ClientPrefs::startControls();
        PlayerSettings::init();
        Json::Value song = Json::Value::object();
        song["song"] = "Bench";
        song["bpm"] = 120;
        song["speed"] = 1;
        song["needsVoices"] = false;
        song["player1"] = "bf";
        song["player2"] = "dad";
        song["stage"] = "stage";
        song["notes"] = Json::Value::array();
        PlayState::SONG = std::make_shared<SongFile>(song);
        out.state = std::make_shared<PlayState>();
        out.harness->pushState(out.state);
        return out;
    }();
    return s;
}

std::shared_ptr<StompinLua> load(const std::string& name, const std::string& code) {
    Screen& s = screen();
    std::ofstream(s.dir / "mods" / (name + ".lua")) << code;
    return std::make_shared<StompinLua>("mods/" + name + ".lua", s.state.get());
}

// Argument: 1 when the scripts define the hook, 0 when they do not (the common case for most
// hooks in most scripts).
void BM_HookDispatch4Scripts(benchmark::State& st) {
    Screen& s = screen();
    const bool defined = st.range(0) == 1;
    s.state->luaArray.clear();
    for (int i = 0; i < 4; ++i)
        s.state->luaArray.push_back(
            load("hook" + std::to_string(i), defined ? "function onUpdate(elapsed) last = elapsed end" : ""));
    const std::vector<Value> args = {Value(1.0 / 60)};
    for (auto _ : st) benchmark::DoNotOptimize(s.state->callOnLuas("onUpdate", args));
    s.state->luaArray.clear();
}
BENCHMARK(BM_HookDispatch4Scripts)->Arg(1)->Arg(0);

// Per call of the game function, from a Lua loop of 1,000 calls in one hook.
void propertyCost(benchmark::State& st, const char* body) {
    auto host = load("props", std::string("function loop() for i = 1, 1000 do ") + body + " end end");
    for (auto _ : st) host->call("loop", {});
    st.SetItemsProcessed(st.iterations() * 1000);
}
void BM_GetProperty(benchmark::State& st) {
    propertyCost(st, "getProperty('boyfriend.x')");
}
void BM_SetProperty(benchmark::State& st) {
    propertyCost(st, "setProperty('boyfriend.x', i)");
}
BENCHMARK(BM_GetProperty);
BENCHMARK(BM_SetProperty);

}  // namespace

BENCHMARK_MAIN();
