// The chart editor on a 2,000-note chart over a built-in song: opening the screen, and one frame
// of scrolling through the chart (S held) with the waveform of the instrumental shown. Reports
// the main thread's CPU time (the waveform's decode runs on its worker before the frames are
// timed). Run from the build's bin folder content; under Xvfb the frames are drawn too:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/bin/bench_ChartEditor

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "FrameStats.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "editors/chart/ChartWaveform.hpp"
#include "editors/chart/ChartingState.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "platform/InputEvent.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"
#include "ui/FlxUICheckBox.hpp"

namespace {

constexpr double DT = 1.0 / 60;
constexpr int NOTE_COUNT = 2000;

void useGameContent() {
    static const bool once = [] {
        Log::setSink([](const std::string&) {});
        const auto bin = std::filesystem::canonical("/proc/self/exe").parent_path();
        FileSystem::setBaseDir(bin);
        FlxSave::setBaseDir(std::filesystem::temp_directory_path() / "bench-chart-editor-save");
        Assets::reset();
        Assets::init();
        Paths::setCurrentLevel("shared");
        ApplicationMain::registerClasses();
        return true;
    }();
    (void)once;
}

// 2,000 notes 40 ms apart over the 80 s of "Backyard Stomp" at its 110 BPM, walking the eight
// lanes; every eighth note is held for two steps.
std::shared_ptr<SongFile> denseChart() {
    const double bpm = 110;
    const double sectionMs = 16 * 60000 / bpm / 4;
    Json::Value song = Json::Value::object();
    song["song"] = "Backyard Stomp";
    song["bpm"] = bpm;
    song["speed"] = 2;
    song["needsVoices"] = true;
    song["player1"] = "bf";
    song["player2"] = "dad";
    song["stage"] = "stage";
    Json::Value sections = Json::Value::array();
    for (int i = 0; i < NOTE_COUNT; ++i) {
        const double t = i * 40.0;
        const size_t s = static_cast<size_t>(t / sectionMs);
        while (sections.size() <= s)
            sections.push_back({{"sectionNotes", Json::Value::array()},
                                {"lengthInSteps", 16},
                                {"mustHitSection", sections.size() % 2 == 0}});
        const double hold = i % 8 == 0 ? 2 * 60000 / bpm / 4 : 0;
        sections[s]["sectionNotes"].push_back(Json::Value::array({t, i % 8, hold}));
    }
    song["notes"] = sections;
    return std::make_shared<SongFile>(song);
}

std::unique_ptr<Harness> bootHarness() {
    Harness::Options options;
    options.width = 1280;
    options.height = 720;
    auto harness = std::make_unique<Harness>(options);
    harness->boot(std::make_shared<FlxState>());
    harness->step();
    return harness;
}

void key(int code, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = code;
    ScriptedInput::send(e);
}

void BM_OpenChartEditor(benchmark::State& state) {
    useGameContent();
    auto harness = bootHarness();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        PlayState::SONG = denseChart();
        ChartingState::lastSong.clear();
        auto editor = std::make_shared<ChartingState>();
        state.ResumeTiming();
        const double start = threadCpuMs();
        harness->pushState(editor);
        ms.push_back(threadCpuMs() - start);
        state.PauseTiming();
        editor->waveform->wait();
        harness->pushState(std::make_shared<FlxState>());
        state.ResumeTiming();
    }
    state.counters["cpu_ms_median"] = percentile(ms, 0.5);
    state.counters["cpu_ms_p99"] = percentile(ms, 0.99);
    PlayState::SONG = nullptr;
}
BENCHMARK(BM_OpenChartEditor)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChartEditorScrollFrame(benchmark::State& state) {
    useGameContent();
    auto harness = bootHarness();
    PlayState::SONG = denseChart();
    ChartingState::lastSong.clear();
    auto editor = std::make_shared<ChartingState>();
    harness->pushState(editor);
    editor->waveform->wait();
    editor->waveformEnabled = std::make_shared<FlxUICheckBox>();
    editor->waveformEnabled->setChecked(true);
    editor->waveformUseInstrumental = std::make_shared<FlxUICheckBox>();
    editor->waveformUseInstrumental->setChecked(true);
    editor->updateWaveform();
    harness->step();
    // Shift + S: 2,800 ms a second, a section about every 0.8 s, so the timed frames cross
    // sections and redraw the grid, the notes and the waveform as a user scrolling would.
    key(FlxKey::SHIFT, true);
    key(FlxKey::S, true);
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = threadCpuMs();
        harness->step(1, DT);
        ms.push_back(threadCpuMs() - start);
    }
    key(FlxKey::S, false);
    key(FlxKey::SHIFT, false);
    state.counters["cpu_ms_median"] = percentile(ms, 0.5);
    state.counters["cpu_ms_p99"] = percentile(ms, 0.99);
    state.counters["sections_crossed"] = ChartingState::curSection;
    harness->pushState(std::make_shared<FlxState>());
    PlayState::SONG = nullptr;
}
BENCHMARK(BM_ChartEditorScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
