// A chart through the loader the menus use (data/fuzz/fuzz.json of a temp game folder) into a play
// screen on a headless game: notes and events generated, the screen created and a few frames of
// the countdown run. The last byte also picks an events file beside the chart (the same text).
// The temp folder holds a small atlas of the default note skin, with the frame prefixes the
// notes and strums ask for, so that every note builds its animations as in the game.
#include <cstdint>
#include <string>

#include "FuzzGame.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "songdata/Song.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& game = FuzzGame::harness();
    static const bool prepared = [] {
        FuzzTree::writeAtlas(Note::DEFAULT_SKIN,
                             {"purple0",           "blue0",           "green0",           "red0",
                              "pruple end hold",   "blue hold end",   "green hold end",   "red hold end",
                              "purple hold piece", "blue hold piece", "green hold piece", "red hold piece",
                              "arrowLEFT",         "arrowDOWN",       "arrowUP",          "arrowRIGHT",
                              "left press",        "down press",      "up press",         "right press",
                              "left confirm",      "down confirm",    "up confirm",       "right confirm"});
        return true;
    }();
    (void)prepared;
    const std::string text = FuzzTree::text(data, size);
    FuzzTree::write("mods/data/fuzz/fuzz.json", text);
    const bool events = size > 0 && (data[size - 1] & 1);
    FuzzTree::write("mods/data/fuzz/events.json", events ? text : "");
    auto chart = Song::loadFromJson("fuzz", "fuzz");
    if (!chart) return 0;
    // The events file is found by the song's own name.
    chart->setSong("fuzz");
    PlayState::SONG = std::move(chart);
    game.pushState(std::make_shared<PlayState>());
    game.step(4, 1.0 / 60.0);
    FuzzGame::reset();
    return 0;
}
