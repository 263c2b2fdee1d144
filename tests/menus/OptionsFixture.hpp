#pragma once

// The options screens over the generated content: a harness game at 1280 x 720 on a fixed clock,
// saves in a temp folder, the preferences and the screens' kept selections at their start values,
// the menu routes and the web pages opened recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "menus/ControlsSubstate.hpp"
#include "menus/NotesSubstate.hpp"
#include "menus/OptionsState.hpp"
#include "menus/PreferencesSubstate.hpp"
#include "screens/AppcoreFixture.hpp"
#include "screens/MusicBeatState.hpp"

namespace optionstest {

class OptionsTest : public AppcoreTest {
protected:
    void SetUp() override {
        AppcoreTest::SetUp();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        // No device: nothing here needs sound to advance.
        AudioMixer::instance().closeDevice();
        AudioMixer::instance().autoOpenDevice = false;
        resetPrefs();
        OptionsState::curSelected = 0;
        ControlsSubstate::curSelected = -1;
        ControlsSubstate::curAlt = false;
        NotesSubstate::curSelected = 0;
        NotesSubstate::typeSelected = 0;
        FlxG::bitmap.defaultPersist = false;
        routes.clear();
        MenuRoutes::factory = [this](MenuRoutes::Menu menu) -> std::shared_ptr<FlxState> {
            routes.push_back(menu);
            return std::make_shared<MenuStandIn>();
        };
        opened.clear();
        CoolUtil::urlOpener = [this](const std::string& url) { opened.push_back(url); };
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
        bindDefaultKeys();
        ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    }
    void TearDown() override {
        AppcoreTest::TearDown();
        AudioMixer::instance().autoOpenDevice = true;
        MenuRoutes::factory = nullptr;
        CoolUtil::urlOpener = nullptr;
        ClientPrefs::onShowFPSChanged = nullptr;
        FlxSave::setFaultHook(nullptr);
        FlxG::sound.music = nullptr;
        OptionsState::menuBG = nullptr;
        FlxG::bitmap.reset();
        FlxG::bitmap.defaultPersist = false;
        Assets::reset();
        Log::setSink(nullptr);
        resetPrefs();
    }

    static void resetPrefs() {
        using P = ClientPrefs;
        P::downScroll = P::middleScroll = P::lowQuality = P::imagesPersist = P::hideHud = P::hideTime = false;
        P::showFPS = P::flashing = P::globalAntialiasing = P::noteSplashes = P::camZooms = P::ghostTapping =
            true;
        P::framerate = 60;
        P::noteOffset = 0;
        P::arrowHSV.assign(P::LANES, std::vector<int>(P::HSV_PARTS, 0));
        P::applyFramerate(60);
    }

    class MenuStandIn : public MusicBeatState {};

    // The options screen, current and past its fade-in.
    std::shared_ptr<OptionsState> bootOptions() {
        FlxTransitionableState::skipNextTransOut = true;
        auto options = std::make_shared<OptionsState>();
        boot(options).step(1, 0.0);
        return options;
    }
    // An overlay opened straight on a fresh options screen, its Accept guard run out.
    template <class T>
    std::shared_ptr<T> openOverlay() {
        options = bootOptions();
        auto overlay = std::make_shared<T>();
        options->openSubState(overlay);
        harness->step(6, FRAME);
        EXPECT_EQ(options->subState, overlay);
        return overlay;
    }

    // Sounds started so far (no device: none of them ends while a test runs).
    static int soundsPlaying() { return FlxG::sound.list.countLiving(); }

    // What a fresh bind of the slot reads from disk.
    static FlxSave onDisk(std::string_view slot) {
        FlxSave save;
        save.bind(slot, ClientPrefs::SAVE_COMPANY);
        return save;
    }

    std::shared_ptr<OptionsState> options;
    std::vector<MenuRoutes::Menu> routes;
    std::vector<std::string> opened;
    std::vector<std::string> logged;
};

}  // namespace optionstest
