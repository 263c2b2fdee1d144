#pragma once

// A headless game on a fixed clock for the targets that drive a screen: booted once per process
// (on FuzzTree's temp game folder), with the player's default controls, and menus that lead to an
// empty screen so that a screen that leaves ends the run quietly.

#include <memory>

#include "FuzzTree.hpp"
#include "app/ClientPrefs.hpp"
#include "app/MenuRoutes.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxState.hpp"
#include "core/MainThreadQueue.hpp"
#include "harness/Harness.hpp"
#include "save/FlxSave.hpp"
#include "startup/ApplicationMain.hpp"
#include "support/GameStatics.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace FuzzGame {

inline Harness& harness() {
    static Harness* game = [] {
        FuzzTree::init();
        FlxSave::setBaseDir(FuzzTree::root() / "save");
        ApplicationMain::registerClasses();
        MenuRoutes::factory = [](MenuRoutes::Menu) -> std::shared_ptr<FlxState> {
            return std::make_shared<FlxState>();
        };
        Harness::Options options;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        auto* h = new Harness(options);
        if (!h->boot()) std::abort();
        ClientPrefs::startControls();
        PlayerSettings::init();
        ClientPrefs::reloadControls();
        return h;
    }();
    return *game;
}

// Back to an empty screen with the game's statics as at start, so that one run leaves nothing for
// the next.
inline void reset() {
    Harness& h = harness();
    h.pushState(std::make_shared<FlxState>());
    while (MainThreadQueue::drain() > 0) {
    }
    FlxTween::globalManager.clear();
    FlxTimer::globalManager.clear();
    resetGameStatics();
}

}  // namespace FuzzGame
