/*
 * Gives a menu test known static values, hooks and saves before it runs and clears the shared ones
 * afterwards, since statics outlive a single test. A test first writes its content through the
 * write helpers, then brings a screen up with open, or with enter when a game is already running.
 * From there it presses keys and reads what the hooks recorded: a screen that leaves through
 * MenuRoutes lands on a StandIn and leaves its target in routes, web pages go to opened and log
 * lines to logged.
 */
#pragma once

// The menu screens on a harness game at 1280 x 720 on a fixed clock: content and saves in a temp
// folder, the menus' statics back at their start values, the routes to screens built elsewhere
// recorded, sounds never reaching a device, videos played by a stand-in for libvlc.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../video/FakeVlcPlayer.hpp"
#include "app/CoolUtil.hpp"
#include "app/Highscore.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "menus/AchievementsMenuState.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/Achievements.hpp"
#include "screens/AppcoreFixture.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/WeekData.hpp"

namespace menutest {

// The recording hooks set in SetUp capture this object, so they must not outlive the test.
class MenusTest : public AppcoreTest {
protected:
    void SetUp() override {
        AppcoreTest::SetUp();
        AudioMixer::instance().closeDevice();
        // The flag is shared by the whole process, so TearDown sets it back to true.
        AudioMixer::instance().autoOpenDevice = false;
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        WeekData::weeksList.clear();
        WeekData::weeksLoaded.clear();
        TitleState::initialized = false;
        TitleState::closedState = false;
        MainMenuState::curSelected = 0;
        // Monday noon on any machine, as tm_wday counts from Sunday = 0. The other fields stay
        // zero, so the struct holds no real calendar date.
        MainMenuState::localTime = [] {
            std::tm monday{};
            monday.tm_wday = 1;
            monday.tm_hour = 12;
            return monday;
        };
        StoryMenuState::curWeek = 0;
        StoryMenuState::curDifficulty = 2;
        StoryMenuState::weekCompleted.clear();
        FreeplayState::curSelected = 0;
        FreeplayState::curDifficulty = 1;
        FreeplayState::vocals = nullptr;
        AchievementsMenuState::curSelected = 0;
        Achievements::achievementsMap.clear();
        using S = PlayStateStatics;
        S::SONG = nullptr;
        S::isStoryMode = false;
        S::storyPlaylist.clear();
        S::storyDifficulty = 1;
        S::storyWeek = 0;
        // A start value other than 0 lets a test tell a reset to 0 from a counter nobody touched.
        S::campaignScore = S::campaignMisses = 7;
        Highscore::songScores.clear();
        Highscore::songRating.clear();
        Highscore::weekScores.clear();
        ClientPrefs::mainSave().bind("menus-test", "tests");
        ClientPrefs::flashing = true;
        routes.clear();
        // Notes the requested menu, then returns an empty screen so that the switch can still
        // complete.
        MenuRoutes::factory = [this](MenuRoutes::Menu menu) -> std::shared_ptr<FlxState> {
            routes.push_back(menu);
            return std::make_shared<StandIn>();
        };
        CoolUtil::urlOpener = [this](const std::string& url) { opened.push_back(url); };
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
        bindDefaultKeys();
    }
    void TearDown() override {
        // The base tears down while the hooks are still in place; they are cleared below, the log
        // sink last, so lines logged during the cleanup still reach a living vector.
        AppcoreTest::TearDown();
        AudioMixer::instance().autoOpenDevice = true;
        MenuRoutes::factory = nullptr;
        MainMenuState::localTime = nullptr;
        CoolUtil::urlOpener = nullptr;
        FlxG::sound.music = nullptr;
        FreeplayState::vocals = nullptr;
        PlayStateStatics::SONG = nullptr;
        FlxG::bitmap.reset();
        Log::setSink(nullptr);
    }

    class StandIn : public MusicBeatState {};

    // Boots `state` and waits out its fade-in (input is ignored under it).
    template <class T>
    std::shared_ptr<T> open(std::shared_ptr<T> state) {
        boot(state).step(FADE_IN_FRAMES, FRAME);
        return state;
    }
    // Switches to `state` on the running game and waits out its fade-in.
    template <class T>
    std::shared_ptr<T> enter(std::shared_ptr<T> state) {
        harness->pushState(state);
        harness->step(FADE_IN_FRAMES, FRAME);
        return state;
    }
    // Counted in frames, so the time it covers follows FRAME.
    static constexpr int FADE_IN_FRAMES = 62;

    // weeks/<name>.json with the given songs, and the list of weeks in this order.
    void writeWeek(const std::string& name, const std::vector<std::string>& songs,
                   const std::string& extra = "", const std::string& colour = "[10, 20, 30]") {
        // Songs "a" and "b" become ["a", "dad", [10, 20, 30]], ["b", "dad", [10, 20, 30]]. Names
        // go in unescaped, so they must not contain quotes or backslashes.
        std::string list;
        for (const auto& song : songs)
            list += std::string(list.empty() ? "" : ", ") + "[\"" + song + "\", \"dad\", " + colour + "]";
        // The text in extra lands right before the closing brace and must bring its own leading
        // comma, as in , "startUnlocked": false. When it names that key the default is left out,
        // so the key is not written twice.
        dir.write("assets/weeks/" + name + ".json",
                  "{\"songs\": [" + list + "], \"weekName\": \"" + name + " name\"" +
                      (extra.find("startUnlocked") == std::string::npos ? ", \"startUnlocked\": true" : "") +
                      extra + "}");
        // The list is rewritten in full on each call, so the order of calls is the order of the
        // weeks, and writing a name twice lists it twice.
        weekNames.push_back(name);
        std::string txt;
        for (const auto& w : weekNames) txt += w + "\n";
        dir.write("assets/weeks/weekList.txt", txt);
    }
    // A chart without notes. Song "a" with suffix "-hard" goes to assets/data/a/a-hard.json.
    void writeChart(const std::string& song, const std::string& suffix) {
        dir.write("assets/data/" + song + "/" + song + suffix + ".json",
                  R"({"song": {"song": ")" + song +
                      R"(", "bpm": 120, "speed": 1, "needsVoices": false, "notes": []}})");
    }
    // The path is relative to the temp folder. A failed write ends just this helper, and the
    // calling code carries on with the failure recorded.
    void writeImage(const std::string& relative, int w, int h, uint32_t argb = 0xFFFFFFFF) {
        ASSERT_TRUE(HarnessFrame::writeFilledPng((dir.path() / relative).string(), w, h, argb)) << relative;
    }
    // images/<key>.png and .xml: one 8 x 8 frame "<prefix>0000" per prefix, side by side.
    void writeAtlas(const std::string& key, const std::vector<std::string>& prefixes) {
        // Frame i starts at x = 8 * i, so two prefixes need a picture 16 pixels wide, which the
        // last line writes to match.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
        for (size_t i = 0; i < prefixes.size(); ++i)
            xml += "  <SubTexture name=\"" + prefixes[i] + "0000\" x=\"" + std::to_string(i * 8) +
                   "\" y=\"0\" width=\"8\" height=\"8\"/>\n";
        dir.write("assets/images/" + key + ".xml", xml + "</TextureAtlas>\n");
        writeImage("assets/images/" + key + ".png", static_cast<int>(prefixes.size()) * 8, 8);
    }
    // The main menu's item atlases.
    void writeMenuItems() {
        for (const char* id : {"story_mode", "options", "credits", "donate"})
            writeAtlas(std::string("mainmenu/menu_") + id,
                       {std::string(id) + " basic", std::string(id) + " white"});
        // Runs after the four atlases, eight files in all, are on disk.
        Assets::init("manifest");
    }
    bool loggedContaining(const std::string& part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Videos the screens play: their locations, plays and stops.
    FakePlayers videos;
    std::vector<MenuRoutes::Menu> routes;
    std::vector<std::string> opened;
    std::vector<std::string> logged;
    std::vector<std::string> weekNames;
};

}  // namespace menutest
