// A chart through the game's loader (data/fuzz/fuzz.json of a temp game folder, with the stage
// lookup that loading does), then through what the game reads of it: every section with its notes
// and events, and the tempo map; then either the script copy and the editor's printed form, or the
// script entry point, which parses the text without the file's trimming.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTree.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Section.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"

namespace {
const std::vector<std::string> LEGACY_TYPES = {"", "Alt Animation", "Hey!", "Hurt Note"};

void readSection(const ConstSectionFile& section) {
    (void)section.changeBPM();
    (void)section.bpm();
    (void)section.lengthInSteps();
    (void)section.typeOfSection();
    (void)section.mustHitSection();
    (void)section.altAnim();
    for (const auto& entry : section.sectionNotes()) {
        if (auto note = SectionNote::fromJson(entry)) {
            (void)note->typeName(LEGACY_TYPES);
            (void)Json::stringify(note->toJson());
        }
        if (auto event = SectionEvent::fromJson(entry)) (void)Json::stringify(event->toJson());
    }
}

void readChart(const std::shared_ptr<SongFile>& chart) {
    if (!chart) return;
    (void)chart->song();
    (void)chart->bpm();
    (void)chart->needsVoices();
    (void)chart->speed();
    (void)chart->player1();
    (void)chart->player2();
    (void)chart->player3();
    (void)chart->stage();
    (void)chart->arrowSkin();
    (void)chart->splashSkin();
    (void)chart->validScore();
    (void)StageData::stageForSong(*chart);
    const size_t count = chart->sectionCount();
    for (size_t i = 0; i < count; ++i) readSection(chart->section(i));

    Conductor::mapBPMChanges(*chart);
    for (const auto& change : Conductor::bpmChangeMap) {
        (void)Conductor::lastChangeAt(change.songTime);
        (void)Conductor::stepAt(change.songTime + 1);
    }
}

// What scripts and the chart editor do with a loaded chart.
void copyChart(const SongFile& chart) {
    const Json::Value copy = ScriptRecord::toJson(ScriptRecord::fromJson(chart.json()));
    (void)SongFile(copy).sectionCount();
    (void)Json::stringify(chart.json(), "\t");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    const std::string text = FuzzTree::text(data, size);
    FuzzTree::write("assets/data/fuzz/fuzz.json", text);
    auto chart = Song::loadFromJson("fuzz", "fuzz");
    readChart(chart);
    // Each further pass parses or prints the whole chart again; the last byte picks one, so that a
    // run costs about two parses and the fuzzer gets through more inputs.
    if (size > 0 && (data[size - 1] & 1)) {
        readChart(Song::parseJSONshit(text));
    } else if (chart) {
        copyChart(*chart);
    }
    return 0;
}
