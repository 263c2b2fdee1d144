// A week file through the game's week list (assets/weeks/fuzz.json of a temp game folder, read by
// reloadWeekFiles in both modes), then through the script copy of the loaded weeks.
#include <cstdint>
#include <string>

#include "FuzzTree.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    static const bool registered = [] {
        WeekData::registerMembers();
        return true;
    }();
    (void)registered;
    FuzzTree::write("assets/weeks/fuzz.json", FuzzTree::text(data, size));
    for (bool storyMode : {true, false}) {
        WeekData::reloadWeekFiles(storyMode);
        for (const auto& [name, week] : WeekData::weeksLoaded) {
            if (!week->songs.is_array()) continue;
            // What the menus take from each entry: [song name, icon, [r, g, b]].
            for (const auto& song : week->songs) {
                (void)Json::asString(Json::at(song, 0));
                (void)Json::asString(Json::at(song, 1));
                if (const Json::Value* colour = Json::asArray(Json::at(song, 2)))
                    for (size_t i = 0; i < 3; ++i) (void)Json::asInt(Json::at(*colour, i));
            }
        }
        (void)Reflect::getStatic("WeekData", "weeksLoaded");
    }
    return 0;
}
