// Loading and tempo-mapping a large chart, the work a song start does before its first frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Conductor.hpp"
#include "Song.hpp"
#include "assets/FileSystem.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"

namespace {
constexpr int NOTE_COUNT = 10000;
// 16-step sections with 8 notes each put 10,000 notes in 1,250 sections, about five minutes at
// 150 BPM; every 32nd section changes the tempo.
constexpr int NOTES_PER_SECTION = 8;
constexpr int CHANGE_EVERY = 32;

std::string chartText() {
    Json::Value notes = Json::Value::array();
    double time = 0;
    for (int section = 0; section * NOTES_PER_SECTION < NOTE_COUNT; ++section) {
        bool change = section % CHANGE_EVERY == 0 && section > 0;
        double bpm = change ? (section / CHANGE_EVERY % 2 ? 180.0 : 150.0) : 150.0;
        Json::Value entries = Json::Value::array();
        for (int n = 0; n < NOTES_PER_SECTION; ++n) {
            entries.push_back(Json::Value::array({time, n % 8, n % 3 ? 0.0 : 200.0}));
            time += 50;
        }
        notes.push_back({{"lengthInSteps", 16},
                         {"sectionNotes", entries},
                         {"mustHitSection", section % 2 == 0},
                         {"bpm", bpm},
                         {"changeBPM", change}});
    }
    Json::Value song = {{"song", "Bench"},  {"bpm", 150},      {"needsVoices", true},
                        {"speed", 2.4},     {"player1", "bf"}, {"player2", "dad"},
                        {"stage", "stage"}, {"notes", notes},  {"validScore", false}};
    return Json::stringify(Json::Value{{"song", song}}, "\t");
}

// A game folder holding the chart, removed at the end.
struct ChartFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "vsq-chart-bench";
    std::filesystem::path previous = FileSystem::baseDir();

    ChartFolder() {
        std::filesystem::create_directories(root / "assets/data/bench");
        std::ofstream(root / "assets/data/bench/bench-hard.json", std::ios::binary) << chartText();
        FileSystem::setBaseDir(root);
        // The tempo map's log line would flood the report.
        Log::setSink([](const std::string&) {});
    }
    ~ChartFolder() {
        Log::setSink(nullptr);
        FileSystem::setBaseDir(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_LoadAndMapChart(benchmark::State& state) {
    ChartFolder folder;
    for (auto _ : state) {
        auto song = Song::loadFromJson("Bench-hard", "Bench");
        if (!song) {
            state.SkipWithError("chart did not load");
            return;
        }
        Conductor::mapBPMChanges(*song);
        benchmark::DoNotOptimize(Conductor::bpmChangeMap.data());
    }
    state.counters["notes"] = NOTE_COUNT;
}
BENCHMARK(BM_LoadAndMapChart)->Unit(benchmark::kMillisecond);

void BM_MapBPMChanges(benchmark::State& state) {
    ChartFolder folder;
    auto song = Song::loadFromJson("Bench-hard", "Bench");
    if (!song) {
        state.SkipWithError("chart did not load");
        return;
    }
    for (auto _ : state) {
        Conductor::mapBPMChanges(*song);
        benchmark::DoNotOptimize(Conductor::bpmChangeMap.data());
    }
}
BENCHMARK(BM_MapBPMChanges)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
