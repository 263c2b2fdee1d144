// A stage file through the game's lookup (assets/stages/fuzz.json of a temp game folder), directly
// and through the stage chooser of a chart that names it, then through the script copy.
#include <cstdint>
#include <string>

#include "FuzzTree.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    FuzzTree::write("assets/stages/fuzz.json", FuzzTree::text(data, size));
    if (auto stage = StageData::getStageFile("fuzz")) {
        // What the play screen takes from it.
        (void)Json::getNumber(*stage, "defaultZoom");
        (void)Json::getBool(*stage, "isPixelStage");
        for (const char* key : {"boyfriend", "girlfriend", "opponent"}) {
            const Json::Value* place = Json::getArray(*stage, key);
            for (size_t i = 0; place && i < 2; ++i) (void)Json::asNumber(Json::at(*place, i));
        }
        (void)ScriptRecord::toJson(ScriptRecord::fromJson(*stage));
    }
    SongFile chart;
    chart.setStage("fuzz");
    StageData::loadDirectory(chart);
    return 0;
}
