// Loading and tempo-mapping a large chart, the work a song start does before its first frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "assets/FileSystem.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"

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

// A chart laid out as the game's own are written: "sectionNotes" first in every section, "notes"
// early in the song with the other keys after it, tab-indented, times with fractions (a tempo of
// 140 BPM puts notes on thirds of a millisecond).
std::string gameShapedChart(int noteCount) {
    constexpr double STEP = 60000.0 / 140 / 4;
    Json::Value notes = Json::Value::array();
    int placed = 0;
    for (int section = 0; placed < noteCount; ++section) {
        Json::Value entries = Json::Value::array();
        for (int n = 0; n < 16 && placed < noteCount; ++n, ++placed)
            entries.push_back(
                Json::Value::array({(section * 16 + n) * STEP, n % 8, n % 5 ? 0.0 : 2.5 * STEP}));
        notes.push_back({{"sectionNotes", entries},
                         {"lengthInSteps", 16},
                         {"mustHitSection", section % 2 == 0},
                         {"changeBPM", false},
                         {"bpm", 140.0},
                         {"typeOfSection", 0},
                         {"altAnim", false}});
    }
    Json::Value song = {{"song", "Bench"},  {"notes", notes},   {"bpm", 140.0},      {"needsVoices", true},
                        {"player1", "bf"},  {"player2", "dad"}, {"gfVersion", "gf"}, {"speed", 2.6},
                        {"stage", "stage"}, {"arrowSkin", ""},  {"splashSkin", ""},  {"validScore", true}};
    return Json::stringify(Json::Value{{"song", song}}, "\t");
}

// A game folder holding the charts, removed at the end.
struct ChartFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "vsq-chart-bench";
    std::filesystem::path previous = FileSystem::baseDir();

    ChartFolder() {
        std::filesystem::create_directories(root / "assets/data/bench");
        std::ofstream(root / "assets/data/bench/bench-hard.json", std::ios::binary) << chartText();
        for (int notes : {2000, 50000}) {
            auto file = root / ("assets/data/bench/bench-" + std::to_string(notes) + ".json");
            if (!std::filesystem::exists(file))
                std::ofstream(file, std::ios::binary) << gameShapedChart(notes);
        }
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
// The game's chart load of a game-shaped chart (read, parse into ordered records, stage look-up).
void BM_LoadGameChart(benchmark::State& state) {
    ChartFolder folder;
    const std::string name = "Bench-" + std::to_string(state.range(0));
    for (auto _ : state) {
        auto song = Song::loadFromJson(name, "Bench");
        if (!song) {
            state.SkipWithError("chart did not load");
            return;
        }
        benchmark::DoNotOptimize(song.get());
    }
    state.counters["notes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadGameChart)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The yardstick for the one above: one read of the same file and a plain (unordered) parse.
void BM_PlainParse(benchmark::State& state) {
    ChartFolder folder;
    const auto path = folder.root / ("assets/data/bench/bench-" + std::to_string(state.range(0)) + ".json");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string text(std::filesystem::file_size(path), '\0');
        const size_t got = std::fread(text.data(), 1, text.size(), f);
        std::fclose(f);
        text.resize(got);
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json.size());
    }
}
BENCHMARK(BM_PlainParse)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
