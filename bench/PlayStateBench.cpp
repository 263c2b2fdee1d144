// The play screen's frame: update plus draw submission, on the "stage" stage with auto-play,
// for a 2,000-note chart, a 20,000-note one and a stress chart that keeps about 500 notes on
// screen. Reports the main thread's CPU time per frame (median and p99), which leaves out the GL
// driver's own threads, the heap blocks of 1 MiB or more made per frame, the main thread's page
// faults per frame (median and p90: memory the heap gave back to the system and took again), and the pictures
// the main thread read from disk, the files it opened and the content paths it checked after the song's first
// second. The second argument picks the heap settings: 1 the game's own, 0 the earlier ones (a fixed mmap
// threshold with glibc's 128 KiB trim threshold), for a before and after in one run. Run from the build's bin
// folder content; under Xvfb the frames are drawn too:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/bin/bench_PlayState
// BM_BuildPlayScreen builds the play screen up to its countdown for the stock tutorial chart and
// for the same song with 50,000 notes, in one run, and reports both times, their ratio and the
// heap bytes each extra note piece costs (what the heap grew by from the start of the build to the
// countdown, the chart itself being loaded before; difference of the two builds over the
// difference of their note pieces).
// BM_MemberPaths reads and writes 20 play-screen members by dotted path through the registry, as
// a script does, and reports the time per access.
// BM_SongClock plays the countdown and up to 60 s of a real chart's song through the mixer on the
// dummy audio driver in real time and reports |Conductor::songPosition - the music's time| per
// frame.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "FrameStats.hpp"
#include "LargeAllocations.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxGraphic.hpp"
#include "harness/Harness.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"

namespace {

constexpr double DT = 1.0 / 60;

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

// `count` notes `gapMs` apart from 3 s on, walking the eight lanes (every eighth one held), in
// sections of `sectionMs` that alternate the camera.
Json::Value noteSections(int count, double gapMs, double sectionMs) {
    Json::Value sections = Json::Value::array();
    for (int i = 0; i < count; ++i) {
        const double t = 3000 + i * gapMs;
        const size_t s = static_cast<size_t>(t / sectionMs);
        while (sections.size() <= s) {
            Json::Value section = Json::Value::object();
            section["sectionNotes"] = Json::Value::array();
            section["lengthInSteps"] = 16;
            section["mustHitSection"] = sections.size() % 2 == 1;
            sections.push_back(section);
        }
        sections[s]["sectionNotes"].push_back(Json::Value::array({t, i % 8, i % 8 == 0 ? 375.0 : 0.0}));
    }
    return sections;
}

// A chart of `count` notes `gapMs` apart, walking the eight lanes; every eighth note is held.
std::shared_ptr<SongFile> syntheticChart(int count, double gapMs, const std::string& song) {
    Json::Value root = Json::Value::object();
    root["song"] = song;  // its music plays under the notes
    root["bpm"] = 120;
    root["speed"] = 1;
    root["needsVoices"] = false;
    root["player1"] = "bf";
    root["player2"] = "dad";
    root["stage"] = "stage";
    const double sectionMs = 4 * 500.0;
    root["notes"] = noteSections(count, gapMs, sectionMs);
    return std::make_shared<SongFile>(root);
}

// `base` with its sections replaced by `count` notes `gapMs` apart, as syntheticChart lays them.
std::shared_ptr<SongFile> denseChart(const SongFile& base, int count, double gapMs) {
    Json::Value root = base.json();
    const double sectionMs = 16 * 60000.0 / 4 / base.bpm();
    root["notes"] = noteSections(count, gapMs, sectionMs);
    return std::make_shared<SongFile>(root);
}

// Page faults the calling thread has taken so far (pages the kernel had to hand it).
long threadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The heap as the game sets it (1) or as it was set before its trim threshold was raised (0).
void useHeapSettings(bool game) {
    ApplicationMain::setHeapPolicy();
    constexpr int GLIBC_TRIM_THRESHOLD = 128 * 1024;
    if (game) return;
    FlxGame::setRunningTrimThreshold(0);
    mallopt(M_TRIM_THRESHOLD, GLIBC_TRIM_THRESHOLD);
}

// Bytes the allocator hands out at the moment.
double heapInUse() {
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

struct Run {
    std::unique_ptr<Harness> harness;
    std::shared_ptr<PlayState> state;
};

Run start(std::shared_ptr<SongFile> chart, bool pullAudio, bool window = false) {
    useGameContent();
    Run run;
    Harness::Options options;
    options.window = window && Harness::displayAvailable();
    options.width = 1280;
    options.height = 720;
    options.pullAudio = pullAudio;
    options.songClock = [] { return Conductor::songPosition; };
    run.harness = std::make_unique<Harness>(options);
    run.harness->boot();
    ClientPrefs::startControls();
    PlayerSettings::init();
    ClientPrefs::reloadControls();
    PlayState::cpuControlled = true;
    PlayState::SONG = std::move(chart);
    run.state = std::make_shared<PlayState>();
    run.harness->pushState(run.state);
    return run;
}

// Picture reads counted from this song time on: the first second may still load.
constexpr double SETTLED_MS = 1000;

// First argument 0: headless (update plus the draw walk, no renderer); 1: drawn in a window (adds
// the batching and the GL calls; needs a display). Second: the heap settings (useHeapSettings).
void frameCost(benchmark::State& st, std::shared_ptr<SongFile> chart, double fromMs, int frames) {
    const bool window = st.range(0) == 1;
    if (window && !Harness::displayAvailable()) {
        st.SkipWithError("no display");
        return;
    }
    if (window) frames = std::min(frames, 300);
    useHeapSettings(st.range(1) == 1);
    for (auto _ : st) {
        Run run = start(std::move(chart), true, window);
        run.harness->setDrawing(false);
        run.harness->stepToSongTime(SETTLED_MS);
        const auto decodesBefore = FlxGraphic::decodesOnThisThread();
        const auto checksBefore = SafePath::checksOnThisThread();
        OpenedFiles::count = 0;
        OpenedFiles::counting = true;
        run.harness->stepToSongTime(fromMs);
        run.harness->setDrawing(true);
        std::vector<double> cpu;
        double onScreen = 0;
        LargeAllocations::count = 0;
        LargeAllocations::counting = true;
        std::vector<double> faults;
        for (int i = 0; i < frames; ++i) {
            const double before = threadCpuMs();
            const long faultsBefore = threadPageFaults();
            run.harness->step(1, DT);
            cpu.push_back(threadCpuMs() - before);
            faults.push_back(static_cast<double>(threadPageFaults() - faultsBefore));
            onScreen += run.state->notes->countLiving();
        }
        LargeAllocations::counting = false;
        // The median leaves out the first frames drawn, which touch their buffers for the first time.
        st.counters["page_faults_p50"] = percentile(faults, 0.5);
        st.counters["page_faults_p90"] = percentile(faults, 0.9);
        st.counters["p50_ms"] = percentile(cpu, 0.5);
        st.counters["p99_ms"] = percentile(cpu, 0.99);
        st.counters["notes_live"] = onScreen / frames;
        OpenedFiles::counting = false;
        st.counters["files_opened_after_1s"] = static_cast<double>(OpenedFiles::count);
        st.counters["decodes_after_1s"] =
            static_cast<double>(FlxGraphic::decodesOnThisThread() - decodesBefore);
        st.counters["path_checks_after_1s"] =
            static_cast<double>(SafePath::checksOnThisThread() - checksBefore);
        st.counters["allocs_1MiB_per_frame"] = static_cast<double>(LargeAllocations::count) / frames;
        run.harness.reset();
        PlayState::SONG.reset();
    }
    useHeapSettings(true);
}

void BM_PlayFrame2000Notes(benchmark::State& st) {
    // 2,000 notes over 100 s: about 30 in play at a time.
    frameCost(st, syntheticChart(2000, 50, "Tin Roof"), 10000, 1200);
}

void BM_PlayFrame20000Notes(benchmark::State& st) {
    // 20,000 notes over 200 s: about 150 in play at a time, and a long list yet to come.
    frameCost(st, syntheticChart(20000, 10, "Tin Roof"), 10000, 1200);
}

void BM_PlayFrame500OnScreen(benchmark::State& st) {
    // A note every 3 ms: the 1,500 ms spawn window holds about 500.
    frameCost(st, syntheticChart(8000, 3, "Tin Roof"), 5000, 600);
}

void BM_SongClock(benchmark::State& st) {
    // The chart is read before the run starts: the content must be there first.
    useGameContent();
    constexpr double PLAY_MS = 60000;
    // The countdown and the song's first minute, with room to spare; a song that never starts
    // (or ends early) stops the run here rather than holding it up.
    constexpr int MAX_FRAMES = static_cast<int>((PLAY_MS + 15000) / 1000 / DT);
    // The benchmarks before this one pull the mix by hand, which turns the device off; this one
    // needs it playing on its own, as in the game.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& mixer = AudioMixer::instance();
    const bool autoOpen = mixer.autoOpenDevice;
    mixer.autoOpenDevice = true;
    if (!mixer.openDevice()) {
        st.SkipWithError("no audio device");
        mixer.autoOpenDevice = autoOpen;
        return;
    }
    for (auto _ : st) {
        auto chart = Song::loadFromJson("tin-roof-hard", "tin-roof");
        if (!chart) {
            st.SkipWithError("no chart tin-roof/tin-roof-hard");
            break;
        }
        // The device pulls the mix at its own pace; frames are paced by the wall clock.
        Run run = start(std::move(chart), false);
        run.harness->setDrawing(false);
        std::vector<double> drift;
        auto next = std::chrono::steady_clock::now();
        const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(DT));
        bool started = false;
        for (int i = 0; i < MAX_FRAMES && Conductor::songPosition < PLAY_MS; ++i) {
            next += frame;
            std::this_thread::sleep_until(next);
            run.harness->step(1, DT);
            const bool playing =
                !run.state->startingSong && FlxG::sound.music && FlxG::sound.music->playing();
            if (started && !playing) break;  // the song ended
            started = started || playing;
            if (playing) drift.push_back(std::abs(Conductor::songPosition - FlxG::sound.music->time()));
        }
        st.counters["p50_ms"] = percentile(drift, 0.5);
        st.counters["p99_ms"] = percentile(drift, 0.99);
        st.counters["frames"] = static_cast<double>(drift.size());
        run.harness.reset();
        PlayState::SONG.reset();
    }
    mixer.closeDevice();
    mixer.autoOpenDevice = autoOpen;
}

struct Built {
    double ms = 0;
    double heap = 0;
    double pieces = 0;
};

// Builds the play screen for `chart` and stops at its countdown.
Built build(std::shared_ptr<SongFile> chart) {
    useGameContent();
    Built out;
    const double heapBefore = heapInUse();
    const auto before = std::chrono::steady_clock::now();
    Run run = start(std::move(chart), false);
    out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    out.heap = heapInUse() - heapBefore;
    out.pieces = static_cast<double>(run.state->unspawnNotes.size()) + run.state->notes->length();
    run.harness.reset();
    PlayState::SONG.reset();
    return out;
}

void BM_BuildPlayScreen(benchmark::State& st) {
    for (auto _ : st) {
        const auto stockChart = Song::loadFromJson("tutorial", "tutorial");
        // Once untimed, so both timed builds find the same warm file and shader caches.
        build(stockChart);
        const Built stock = build(stockChart);
        const Built dense = build(denseChart(*stockChart, 50000, 20));
        st.counters["stock_ms"] = stock.ms;
        st.counters["notes50k_ms"] = dense.ms;
        st.counters["ratio"] = dense.ms / stock.ms;
        st.counters["pieces"] = dense.pieces;
        st.counters["bytes_per_piece"] = (dense.heap - stock.heap) / (dense.pieces - stock.pieces);
    }
}

// Paths a script reaches every frame: plain fields, objects, points and group members.
const std::vector<std::pair<std::string, Value>> MEMBER_PATHS = {{"health", 1.5},
                                                                 {"combo", 3},
                                                                 {"songScore", 100},
                                                                 {"songMisses", 1},
                                                                 {"camZooming", true},
                                                                 {"defaultCamZoom", 0.9},
                                                                 {"cameraSpeed", 1.0},
                                                                 {"gfSpeed", 1},
                                                                 {"boyfriend.x", 770.0},
                                                                 {"boyfriend.y", 100.0},
                                                                 {"dad.alpha", 1.0},
                                                                 {"gf.visible", true},
                                                                 {"camHUD.zoom", 1.0},
                                                                 {"camGame.angle", 0.0},
                                                                 {"camFollow.x", 400.0},
                                                                 {"camFollowPos.y", 300.0},
                                                                 {"iconP1.angle", 0.0},
                                                                 {"scoreTxt.alpha", 1.0},
                                                                 {"healthBar.visible", true},
                                                                 {"timeTxt.y", 19.0}};

void BM_MemberPaths(benchmark::State& st) {
    Run run = start(Song::loadFromJson("tin-roof-hard", "tin-roof"), false);
    const bool write = st.range(0) == 1;
    std::shared_ptr<Reflectable> root = run.state;
    for (auto _ : st) {
        for (const auto& [path, value] : MEMBER_PATHS) {
            if (write)
                benchmark::DoNotOptimize(Reflect::setProperty(root, path, value));
            else
                benchmark::DoNotOptimize(Reflect::getProperty(root, path));
        }
    }
    st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(MEMBER_PATHS.size()));
    st.counters["per_access"] = benchmark::Counter(static_cast<double>(st.iterations() * MEMBER_PATHS.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    run.harness.reset();
    PlayState::SONG.reset();
}

}  // namespace

BENCHMARK(BM_MemberPaths)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Headless with the game's heap; drawn with the earlier heap settings, then with the game's.
static void frameCases(benchmark::internal::Benchmark* b) {
    b->Args({0, 1})->Args({1, 0})->Args({1, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PlayFrame2000Notes)->Apply(frameCases);
BENCHMARK(BM_PlayFrame20000Notes)->Apply(frameCases);
BENCHMARK(BM_PlayFrame500OnScreen)->Apply(frameCases);
BENCHMARK(BM_BuildPlayScreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SongClock)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
