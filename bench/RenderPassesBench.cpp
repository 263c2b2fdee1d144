// What a drawn frame costs the software rasteriser, on three screens as the player sees them:
// the tutorial's stage, week 5's first song ("mall") and the game over over the tutorial's
// stage, each with auto-play in a real window, presented every frame as the game loop does.
//
// Reports per frame: the pixels written by kind (clears, sprites, composites, present) for the
// whole frame and for each camera, the passes over the whole picture that draw no sprite, our own
// thread's CPU time, and the CPU time of the rasteriser's threads (llvmpipe's "llvmpipe-N"
// threads, named apart from ours). Run it from the build's bin folder with the rasteriser on one
// thread, so that its figure is the work and not the spreading of it:
//   LP_NUM_THREADS=1 xvfb-run -a -s "-screen 0 1280x720x24" build/default/bin/bench_RenderPasses
// The argument is the wall-clock seconds each screen is run for.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameStats.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/Renderer.hpp"
#include "harness/Harness.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PlayState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"

namespace {

constexpr double DT = 1.0 / 60;
constexpr int WARM_UP_FRAMES = 30;

void useGameContent() {
    static const bool once = [] {
        Log::setSink([](const std::string&) {});
        FileSystem::setBaseDir(std::filesystem::canonical("/proc/self/exe").parent_path());
        Assets::reset();
        Assets::init();
        Paths::setCurrentLevel("shared");
        ApplicationMain::registerClasses();
        return true;
    }();
    (void)once;
}

// CPU milliseconds of this process's rasteriser threads so far.
double rasteriserCpuMs() {
    double ticks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) != 0) continue;
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // Fields after the name in parentheses: state is field 3, utime 14, stime 15.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        unsigned long utime = 0, stime = 0;
        if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                        &utime, &stime) == 2)
            ticks += static_cast<double>(utime + stime);
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The renderer's pixel figures, where it keeps them.
template <class R>
void addPixels(benchmark::State& st, R& renderer, const std::string& prefix, const CameraTarget* target,
               double frames) {
    if constexpr (requires { renderer.pixelsWritten(target); }) {
        const auto counts = target ? renderer.pixelsWritten(target) : renderer.pixelsWrittenInAll();
        st.counters[prefix + "clear_Mpx"] = counts.clears / 1e6 / frames;
        st.counters[prefix + "sprite_Mpx"] = counts.sprites / 1e6 / frames;
        st.counters[prefix + "composite_Mpx"] = counts.composites / 1e6 / frames;
        if (!target) st.counters[prefix + "present_Mpx"] = counts.present / 1e6 / frames;
    }
}

template <class R>
double fullScreenPasses(R& renderer) {
    if constexpr (requires { renderer.fullScreenPasses(); })
        return renderer.fullScreenPasses();
    else
        return -1;  // not counted by this build
}

enum class Screen { TUTORIAL, WEEK5, GAME_OVER };

void framesOf(benchmark::State& st, Screen screen) {
    if (!Harness::displayAvailable()) {
        st.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const double seconds = static_cast<double>(st.range(0));
    for (auto _ : st) {
        useGameContent();
        Harness::Options options;
        options.window = true;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        options.songClock = [] { return Conductor::songPosition; };
        auto harness = std::make_unique<Harness>(options);
        harness->boot();
        ClientPrefs::startControls();
        PlayerSettings::init();
        ClientPrefs::reloadControls();
        PlayState::cpuControlled = true;
        PlayState::SONG = screen == Screen::WEEK5 ? Song::loadFromJson("cocoa-hard", "cocoa")
                                                  : Song::loadFromJson("tutorial-hard", "tutorial");
        auto state = std::make_shared<PlayState>();
        harness->pushState(state);
        harness->setDrawing(false);
        harness->stepToSongTime(3000);
        harness->setDrawing(true);
        if (screen == Screen::GAME_OVER) state->health = 0;
        Renderer& renderer = *harness->game().renderer();
        // Past the frames that upload the screen's pictures (and into the game over).
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            harness->step(1, DT);
            renderer.present();
            renderer.finish();
        }
        const std::vector<std::shared_ptr<FlxCamera>> cameras(FlxG::cameras.list.begin(),
                                                              FlxG::cameras.list.end());
        const std::vector<std::string> names{"game_", "hud_", "other_"};

        double frames = 0, passes = 0, ownMs = 0;
        const double rasterStart = rasteriserCpuMs();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
            const double before = threadCpuMs();
            harness->step(1, DT);
            // The game loop presents each drawn frame; waiting for it keeps the rasteriser's work
            // inside the frame that made it.
            renderer.present();
            renderer.finish();
            ownMs += threadCpuMs() - before;
            passes += fullScreenPasses(renderer);
            ++frames;
            // The last frame's figures stand for every frame (they barely change).
        }
        const double rasterMs = rasteriserCpuMs() - rasterStart;
        st.counters["frames"] = frames;
        st.counters["raster_ms_per_frame"] = rasterMs / frames;
        st.counters["own_ms_per_frame"] = ownMs / frames;
        st.counters["full_passes"] = passes / frames;
        addPixels(st, renderer, "", nullptr, 1);
        for (size_t i = 0; i < cameras.size() && i < names.size(); ++i)
            addPixels(st, renderer, names[i], cameras[i]->renderTarget(), 1);
        st.counters["game_over"] = dynamic_cast<GameOverSubstate*>(state->subState.get()) != nullptr;
        harness.reset();
        PlayState::SONG.reset();
    }
}

void BM_TutorialFrames(benchmark::State& st) {
    framesOf(st, Screen::TUTORIAL);
}
void BM_Week5Frames(benchmark::State& st) {
    framesOf(st, Screen::WEEK5);
}
void BM_GameOverFrames(benchmark::State& st) {
    framesOf(st, Screen::GAME_OVER);
}

BENCHMARK(BM_TutorialFrames)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Week5Frames)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GameOverFrames)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
