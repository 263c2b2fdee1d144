// The chart editor in a real window on a chart of the game, for driving it by hand or with a
// desktop automation tool: chart_editor_window <song> [<difficulty suffix>]. The save slot lives
// where the game keeps it (XDG_DATA_HOME), so a run can be killed and started again.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "controls/PlayerSettings.hpp"
#include "editors/chart/ChartingState.hpp"
#include "game/FlxGame.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Song.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/ManifestResources.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_editor_window <song> [<difficulty suffix>]\n");
        return 2;
    }
    const std::string song = argv[1];
    const std::string suffix = argc > 2 ? argv[2] : "-hard";
    // Fonts and assets are found relative to the game's folder, as when the game itself runs.
    std::filesystem::current_path(VSQ_RUNTIME_DIR);
    FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
    ManifestResources::init();
    ManifestResources::loadLibraries();
    ApplicationMain::registerClasses();
    Paths::getModFolders();
    ClientPrefs::startControls();
    PlayerSettings::init();
    ClientPrefs::mainSave().bind("stompin", "quillhound");
    PlayState::SONG = Song::loadFromJson(song + suffix, song);
    if (!PlayState::SONG) return 1;
    ChartingState::playFactory = [] { return std::make_shared<FlxState>(); };

    FlxGame game(1280, 720, [] { return std::make_shared<ChartingState>(); });
    if (!game.boot({})) return 1;
    return game.run();
}
