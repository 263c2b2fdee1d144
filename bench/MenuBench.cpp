// The road from start-up to a song, in a real window on the generated content, paced like the
// game loop (one update of 1/60 s per frame, frames no faster than 60 per second):
//  - first picture: booting the game to the first frame with something on it (more than 8
//    colours, as a person polling the screen would tell), the frames paced as in the game;
//  - start-up: booting the game through the preload screen to the first drawn title frame;
//  - accept to play: the story menu's accept to the play screen's first drawn frame. The menus'
//    own 1.0 s delay and the 0.7 s fade-out are part of the road; "load" counts the frames
//    whose work made them late, which is what the player waits for beyond those.
// Run from the build's bin folder under Xvfb: xvfb-run -a ./bench_Menu

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_set>

#include "FrameStats.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/AudioMixer.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxGraphic.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/ManifestResources.hpp"
#include "startup/PreloadState.hpp"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double FRAME = 1.0 / 60;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Road {
    std::unique_ptr<Harness> harness;
    double lateSeconds = 0;  // work beyond the frame budget, summed

    Road() {
        const auto bin = std::filesystem::canonical("/proc/self/exe").parent_path();
        FileSystem::setBaseDir(bin);
        static const auto saves = std::filesystem::temp_directory_path() / "vsq-bench-saves";
        FlxSave::setBaseDir(saves);
        std::filesystem::remove_all(saves);
        AudioMixer::instance().autoOpenDevice = false;
        TitleState::initialized = false;
        TitleState::closedState = false;
        StoryMenuState::curWeek = 0;
        StoryMenuState::curDifficulty = 2;
    }
    // Boots the game as the program does, with the preload screen first.
    void boot() {
        Assets::reset();
        ManifestResources::init();
        ManifestResources::loadLibraries();
        ApplicationMain::registerClasses();
        Paths::getModFolders();
        ClientPrefs::startControls();
        harness = std::make_unique<Harness>(Harness::Options{true, 1280, 720});
        harness->boot(std::make_shared<PreloadState>());
    }
    // One paced frame.
    void frame() {
        const auto start = Clock::now();
        harness->step(1, FRAME);
        const double took = seconds(start);
        if (took < FRAME)
            std::this_thread::sleep_for(std::chrono::duration<double>(FRAME - took));
        else
            lateSeconds += took - FRAME;
    }
    template <class T>
    bool until(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (dynamic_cast<T*>(FlxG::state())) return true;
        }
        return false;
    }
    void key(int code) {
        ScriptedInput::sendKey(code, true);
        frame();
        ScriptedInput::sendKey(code, false);
        frame();
    }
    void wait(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
    }
};

// Whether the frame shows more than 8 colours (sampled every 3rd pixel of every 3rd row).
bool hasContent(const HarnessFrame& frame) {
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < frame.height; y += 3)
        for (int x = 0; x < frame.width; x += 3) {
            colours.insert(frame.pixel(x, y) & 0xFFFFFF);
            if (colours.size() > 8) return true;
        }
    return false;
}

void BM_StartupToFirstPicture(benchmark::State& state) {
    if (!Harness::displayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        Road road;
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        road.boot();
        double firstFrame = -1;
        int frames = 0;
        for (; frames < 120; ++frames) {
            road.frame();
            if (firstFrame < 0) firstFrame = seconds(start);
            if (hasContent(road.harness->readFrame())) break;
        }
        state.SetIterationTime(seconds(start));
        state.counters["first_frame_s"] = firstFrame;
        // The main thread's own share, which the machine's load does not stretch.
        state.counters["main_cpu_ms"] = threadCpuMs() - cpuStart;
        state.counters["frames"] = frames + 1;
        road.harness.reset();
    }
}
BENCHMARK(BM_StartupToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupToFirstTitleFrame(benchmark::State& state) {
    if (!Harness::displayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        Road road;
        const auto start = Clock::now();
        road.boot();
        // The frame that makes the title screen current draws it.
        if (!road.until<TitleState>(600)) state.SkipWithError("no title screen");
        state.SetIterationTime(seconds(start));
        state.counters["load_s"] = road.lateSeconds;
        // What the preload screen's images still hold in CPU memory at the first title frame.
        double preloadBytes = 0;
        for (const auto& [key, graphic] : PreloadState::preloadedAssets)
            if (graphic) preloadBytes += static_cast<double>(graphic->cpuBytes());
        state.counters["preload_cpu_MB"] = preloadBytes / 1e6;
        road.harness.reset();
    }
}
BENCHMARK(BM_StartupToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoryAcceptToPlayFirstFrame(benchmark::State& state) {
    if (!Harness::displayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        Road road;
        road.boot();
        road.until<TitleState>(600);
        road.wait(1.2);
        road.key(FlxKey::ENTER);  // skip the intro
        road.key(FlxKey::ENTER);  // confirm
        if (!road.until<MainMenuState>(300)) state.SkipWithError("no main menu");
        road.wait(1.1);
        road.key(FlxKey::ENTER);  // story mode
        if (!road.until<StoryMenuState>(300)) state.SkipWithError("no story menu");
        road.wait(1.1);
        road.lateSeconds = 0;
        const auto start = Clock::now();
        road.key(FlxKey::ENTER);
        if (!road.until<PlayState>(600)) state.SkipWithError("no play screen");
        state.SetIterationTime(seconds(start));
        state.counters["load_s"] = road.lateSeconds;
        road.harness.reset();
    }
}
BENCHMARK(BM_StoryAcceptToPlayFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
