// Members of Main (Main.cpp is the process entry).
#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "core/DurableFile.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FpsCounter.hpp"
#include "menus/TitleState.hpp"
#include "save/FlxSave.hpp"
#include "startup/Main.hpp"
#include "startup/PreloadState.hpp"

namespace {
// Beside the save slots.
constexpr const char* UNFINISHED_WRITES = "unfinished-writes.txt";
}  // namespace

Main::Main() : initialState([] { return std::make_shared<TitleState>(); }) {}

Main::~Main() {
    if (game_ && fpsVar == &game_->fpsCounter()) {
        fpsVar = nullptr;
        ClientPrefs::onShowFPSChanged = nullptr;
    }
}

Main::Fit Main::fit(int stageWidth, int stageHeight, int width, int height) {
    Fit result;
    result.gameWidth = width;
    result.gameHeight = height;
    if (stageWidth <= 0 || stageHeight <= 0 || width <= 0 || height <= 0) return result;
    const double ratioX = static_cast<double>(stageWidth) / width;
    const double ratioY = static_cast<double>(stageHeight) / height;
    result.zoom = std::min(ratioX, ratioY);
    result.gameWidth = Std::toInt(std::ceil(stageWidth / result.zoom));
    result.gameHeight = Std::toInt(std::ceil(stageHeight / result.zoom));
    return result;
}

void Main::setupGame(int stageWidth, int stageHeight) {
    if (zoom == -1) {
        const Fit f = fit(stageWidth, stageHeight, gameWidth, gameHeight);
        zoom = f.zoom;
        gameWidth = f.gameWidth;
        gameHeight = f.gameHeight;
    }
    initialState = [] { return std::make_shared<PreloadState>(); };
    Paths::getModFolders();
    ClientPrefs::startControls();
    // The editors' saves land where the player chose; a crash half-way leaves a temporary file
    // there, noted in the save folder and removed here at the next start.
    DurableFile::setUnfinishedList(FlxSave::baseDir() / std::string(ClientPrefs::SAVE_COMPANY) /
                                   UNFINISHED_WRITES);
    DurableFile::removeLeftovers();

    game_ = std::make_unique<FlxGame>(gameWidth, gameHeight, initialState, framerate, framerate, skipSplash,
                                      startFullscreen);
    FpsCounter& counter = game_->fpsCounter();
    counter.x = FPS_X;
    counter.y = FPS_Y;
    counter.color = FPS_COLOR;
    fpsVar = &counter;
    // Shown at start (the preferences are not loaded yet); loadPrefs applies the stored choice.
    fpsVar->visible = ClientPrefs::showFPS;
    ClientPrefs::onShowFPSChanged = [](bool visible) {
        if (fpsVar) fpsVar->visible = visible;
    };
}
