// save_loop: the preferences saved over and over, as the options screen saves them, for the
// kill test (save_kill.sh).
//   save_loop <folder>                 saves generation after generation until killed
//   save_loop --check <folder> <min> <controls min>
//       prints the generations of the two slots on disk; fails when a file is torn or mixed, or
//       older than the last one seen
// Each generation g writes values that all follow from g, so a mix of two versions shows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/ClientPrefs.hpp"
#include "core/Json.hpp"
#include "save/FlxSave.hpp"

namespace {

void apply(int g) {
    ClientPrefs::noteOffset = g;
    ClientPrefs::framerate = ClientPrefs::MIN_FRAMERATE + g % 181;
    ClientPrefs::downScroll = g % 2 == 1;
    ClientPrefs::arrowHSV[0] = {g % 181, g % 101, -(g % 101)};
    ClientPrefs::keyBinds["note_left"] = {'A' + g % 26, 37};
    // An entry of its own that carries the whole generation into the key-binding slot.
    ClientPrefs::keyBinds["generation"] = {g, g};
}

std::optional<Json::Value> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), file.string());
}

int fail(const std::string& why) {
    std::fprintf(stderr, "save_loop: %s\n", why.c_str());
    return 1;
}

int check(const std::filesystem::path& folder, int minimum, int controlsMinimum) {
    const auto company = folder / std::string(ClientPrefs::SAVE_COMPANY);
    const auto mainFile = company / (std::string(ClientPrefs::SAVE_NAME) + ".json");
    const auto controlsFile = company / (std::string(ClientPrefs::CONTROLS_SAVE_NAME) + ".json");
    int g = 0;
    if (std::filesystem::exists(mainFile)) {
        auto prefs = readFile(mainFile);
        if (!prefs || !prefs->is_object()) return fail("the preferences file does not parse");
        g = Json::getInt(*prefs, "noteOffset", -1);
        const Json::Value* hsv = Json::getArray(*prefs, "arrowHSV");
        const bool consistent =
            Json::getInt(*prefs, "framerate", -1) == ClientPrefs::MIN_FRAMERATE + g % 181 &&
            Json::getBool(*prefs, "downScroll", g % 2 == 0) == (g % 2 == 1) && hsv && hsv->size() == 4 &&
            (*hsv)[0] == Json::Value(std::vector<int>{g % 181, g % 101, -(g % 101)}) &&
            Json::find(*prefs, "hideTime") && Json::find(*prefs, "achievementsMap");
        if (!consistent)
            return fail("the preferences of generation " + std::to_string(g) + " are mixed or cut");
    }
    if (g < minimum)
        return fail("preferences of generation " + std::to_string(g) + ", older than " +
                    std::to_string(minimum));

    int cg = 0;
    if (std::filesystem::exists(controlsFile)) {
        auto controls = readFile(controlsFile);
        if (!controls || !controls->is_object()) return fail("the key-binding file does not parse");
        const Json::Value* binds = Json::getObject(*controls, ClientPrefs::CONTROLS_KEY);
        if (!binds || binds->size() != 13) return fail("the key bindings are cut");
        const Json::Value* generation = Json::find(*binds, "generation");
        const Json::Value* left = Json::find(*binds, "note_left");
        cg = generation ? Json::asInt(Json::at(*generation, 0)).value_or(-1) : -1;
        if (!left || Json::asInt(Json::at(*left, 0)) != 'A' + cg % 26)
            return fail("the key bindings of generation " + std::to_string(cg) + " are mixed");
    }
    // Written second: never ahead of the preferences.
    if (cg < controlsMinimum || cg > g)
        return fail("key bindings of generation " + std::to_string(cg) + " beside preferences of " +
                    std::to_string(g) + " (at least " + std::to_string(controlsMinimum) + " expected)");
    std::printf("%d %d\n", g, cg);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--check")
        return check(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc != 2) return fail("usage: save_loop <folder> | save_loop --check <folder> <min> <controls min>");
    FlxSave::setBaseDir(std::filesystem::path(argv[1]));
    ClientPrefs::startControls();
    FlxSave& save = ClientPrefs::mainSave();
    save.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    ClientPrefs::loadPrefs();
    // Go on from what survived the last kill.
    for (int g = ClientPrefs::noteOffset + 1;; ++g) {
        apply(g);
        if (!ClientPrefs::saveSettings()) return fail("a save failed");
    }
}
