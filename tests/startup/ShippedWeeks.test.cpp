// Every shipped week as a player meets it: started from the story menu of the game's own start-up,
// played by auto-play on the harness's fixed clock. At the end of every section, with the world
// camera resting on that section's singer at the stage's zoom, the player, the opponent and the
// girlfriend are drawn whole inside the 1280 x 720 view; a song's story talk is shown before its
// first countdown, and neither after a retry nor in free play.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Highscore.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "app/StoryProgress.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "core/MainThreadQueue.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/Main.hpp"
#include "startup/PreloadState.hpp"
#include "support/GameStatics.hpp"
#include "support/MenuStatics.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {

constexpr int FADE_IN_FRAMES = 62;  // a screen's fade-in; input under it is ignored
constexpr int SECONDS = 60;         // frames
constexpr int VIEW_W = 1280, VIEW_H = 720;
constexpr int STEPS_PER_SECTION = 16;

struct ShippedWeek {
    const char* file;        // weeks/<file>.json
    int storyIndex;          // row on the story menu
    const char* weekBefore;  // the week that unlocks it ("" when it starts unlocked)
    std::vector<std::string> songs;
    std::set<std::string> talks;  // songs that open with a dialogue in story mode
};

const std::vector<ShippedWeek> WEEKS = {
    {"tutorial", 0, "", {"Tutorial"}, {}},
    {"week1", 1, "", {"Backyard Stomp", "Tin Roof", "Lamplight"}, {"Backyard Stomp"}},
    {"week2", 2, "week1", {"Creepers", "South", "Monster"}, {}},
    {"week3", 3, "week2", {"Rook", "Harbor", "Blackout"}, {}},
    {"week4", 4, "week3", {"Velvet Night", "High", "Matron"}, {}},
    {"week5", 5, "week4", {"Cocoa", "Cider", "Frost Hollow"}, {}},
    {"week6", 6, "week5", {"Prefect", "Lilies", "Brambles"}, {"Prefect", "Lilies", "Brambles"}},
    {"week7", 7, "week6", {"Stalactite", "Last Ember", "Nevermore"}, {"Stalactite"}},
};

// What one song showed.
struct SongSeen {
    bool talkBeforeCountdown = false;
    bool retried = false;
    bool talkOnRetry = false;
    int restsOn[2] = {0, 0};  // section ends checked with the camera on the opponent, on the player
    std::vector<std::string> outOfView;
};

// A screen rectangle in game pixels.
struct Box {
    double left, top, right, bottom;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// Where the drawn pixels of `who`'s current frame land on the screen when the world camera rests
// on `target` at `zoom` (the camera keeps its target at the view's centre and zooms about it).
Box restingScreenBox(const FlxSprite& who, const FlxPoint& target, double zoom) {
    FlxCamera rest(0, 0, VIEW_W, VIEW_H, zoom);
    // camFollowPos is 1 x 1: its midpoint is half a pixel in.
    rest.scroll.set(target.x + 0.5 - VIEW_W / 2.0, target.y + 0.5 - VIEW_H / 2.0);
    const FlxRect frameBox = who.getScreenBounds(rest);  // the untrimmed frame, before the zoom
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;               // the trimmed pixels, as parts of it
    if (const auto& f = who.frame(); f && who.frameWidth > 0 && who.frameHeight > 0) {
        const double w = f->rotated ? f->frame.height : f->frame.width;
        const double h = f->rotated ? f->frame.width : f->frame.height;
        x0 = f->offset.x / who.frameWidth;
        x1 = (f->offset.x + w) / who.frameWidth;
        y0 = f->offset.y / who.frameHeight;
        y1 = (f->offset.y + h) / who.frameHeight;
        if (who.flipX) std::tie(x0, x1) = std::pair(1 - x1, 1 - x0);
        if (who.flipY) std::tie(y0, y1) = std::pair(1 - y1, 1 - y0);
    }
    auto screenX = [&](double part) {
        return (frameBox.x + part * frameBox.width - VIEW_W / 2.0) * zoom + VIEW_W / 2.0;
    };
    auto screenY = [&](double part) {
        return (frameBox.y + part * frameBox.height - VIEW_H / 2.0) * zoom + VIEW_H / 2.0;
    };
    return {screenX(x0), screenY(y0), screenX(x1), screenY(y1)};
}

bool insideView(const Box& b) {
    return b.left >= 0 && b.top >= 0 && b.right <= VIEW_W && b.bottom <= VIEW_H;
}

// A dialogue box (the JSON one or the older one) is on the play screen.
bool talkShown(const PlayState& play) {
    for (const auto& m : play.members) {
        if (!m || !m->exists || !m->visible) continue;
        if (std::dynamic_pointer_cast<DialogueBoxNimbus>(m) || std::dynamic_pointer_cast<DialogueBox>(m))
            return true;
    }
    return false;
}

class ShippedWeeksTest : public ::testing::TestWithParam<ShippedWeek> {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        previousBase_ = FileSystem::baseDir();
        previousCwd_ = std::filesystem::current_path();
        // The game runs from its own folder: the video player opens its files from there.
        std::filesystem::current_path(VSQ_RUNTIME_DIR);
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        FlxSave::setBaseDir(dir_.path() / "save");
        resetGameStatics();
        resetMenuStatics();

        Harness::Options options;
        options.window = true;
        options.width = VIEW_W;
        options.height = VIEW_H;
        options.pullAudio = true;
        harness_ = std::make_unique<Harness>(options);
        root_ =
            ApplicationMain::start({"--window-width=320", "--window-height=180"}, harness_->bootOptions());
        harness_->drive(*root_->game());
        harness_->setDrawing(false);
    }

    void TearDown() override {
        if (!Harness::displayAvailable()) return;
        root_.reset();
        harness_.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        FlxG::sound.music = nullptr;
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
        FileSystem::setBaseDir(previousBase_);
        std::filesystem::current_path(previousCwd_);
    }

    template <class T>
    static T* current() {
        return dynamic_cast<T*>(FlxG::state());
    }
    static GameOverSubstate* gameOver() {
        return FlxG::state() ? dynamic_cast<GameOverSubstate*>(FlxG::state()->subState.get()) : nullptr;
    }

    template <class T>
    T* reach(int maxFrames = 10 * SECONDS) {
        if (!harness_->runUntil([] { return current<T>() != nullptr; }, maxFrames)) return nullptr;
        harness_->step(FADE_IN_FRAMES);
        return current<T>();
    }

    void press(int key) {
        harness_->tapKey(key);
        harness_->step(2);
    }

    // Start-up to the main menu: preload (it decodes on a thread, in real time), the title.
    MainMenuState* toMainMenu() {
        for (int i = 0; i < 60 * SECONDS && !current<TitleState>(); ++i) {
            harness_->step();
            if (current<PreloadState>()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!reach<TitleState>()) return nullptr;
        press(FlxKey::ENTER);  // ends the intro
        press(FlxKey::ENTER);  // confirms
        return reach<MainMenuState>();
    }

    void chooseOnMainMenu(MainMenuState& menu, const std::string& id) {
        for (int i = 0; i < 8 && menu.optionShit[static_cast<size_t>(MainMenuState::curSelected)] != id; ++i)
            press(FlxKey::DOWN);
        ASSERT_EQ(menu.optionShit[static_cast<size_t>(MainMenuState::curSelected)], id);
        press(FlxKey::ENTER);
    }

    // The three characters against the view, with the camera resting where this section put it.
    void checkView(PlayState& play, double restZoom, SongSeen& seen) {
        const int section = play.curStep / STEPS_PER_SECTION;
        if (section < 0 || static_cast<size_t>(section) >= PlayState::SONG->sectionCount()) return;
        const bool onPlayer = PlayState::SONG->section(section).mustHitSection();
        ++seen.restsOn[onPlayer ? 1 : 0];
        const std::pair<const char*, const Character*> cast[] = {
            {"player", play.boyfriend.get()}, {"opponent", play.dad.get()}, {"girlfriend", play.gf.get()}};
        for (const auto& [role, who] : cast) {
            if (!who || !who->visible) continue;
            const Box box = restingScreenBox(*who, *play.camFollow, restZoom);
            if (insideView(box)) continue;
            std::ostringstream line;
            line << "section " << section << " (camera on the " << (onPlayer ? "player" : "opponent")
                 << "): the " << role << " " << who->curCharacter << " is drawn at " << box;
            seen.outOfView.push_back(line.str());
        }
    }

    // Game over by the reset key, then accept: the same song again.
    PlayState* retry(PlayState* was) {
        press(FlxKey::R);
        if (!harness_->runUntil([] { return gameOver() != nullptr; }, 5 * SECONDS)) return nullptr;
        harness_->step(3 * SECONDS);
        press(FlxKey::ENTER);
        if (!harness_->runUntil(
                [was] { return current<PlayState>() && current<PlayState>() != was && !gameOver(); },
                15 * SECONDS))
            return nullptr;
        return current<PlayState>();
    }

    // Plays the chosen story week to its end on the main menu.
    std::map<std::string, SongSeen> playStoryWeek(const ShippedWeek& week) {
        std::map<std::string, SongSeen> seen;  // by the song's path name (charts may spell it otherwise)
        std::set<std::string> talks;
        for (const std::string& name : week.talks) talks.insert(Paths::formatToSongPath(name));
        PlayState* lastPlay = nullptr;
        PlayState* retryPlay = nullptr;
        int lastSection = -1;
        double restZoom = 1;  // the stage's zoom: a song may still zoom in on its own for effect
        PlayStateStatics::cpuControlled = true;
        press(FlxKey::ENTER);
        for (int frame = 0; frame < 12 * 60 * SECONDS && !current<MainMenuState>(); ++frame) {
            auto* play = current<PlayState>();
            if (!play || play->subState) {
                harness_->step();
                continue;
            }
            if (play != lastPlay) {
                lastSection = -1;
                restZoom = play->defaultCamZoom;
            }
            lastPlay = play;
            const std::string song = Paths::formatToSongPath(PlayState::SONG->song());
            SongSeen& s = seen[song];
            if (!play->startedCountdown && talkShown(*play))
                (play == retryPlay ? s.talkOnRetry : s.talkBeforeCountdown) = true;
            if (play->inCutscene && !play->startedCountdown) {
                // Lines of the talk are read on with accept.
                if (frame % 20 == 0) {
                    harness_->tapKey(FlxKey::ENTER);
                    continue;
                }
            } else if (play->startedCountdown && Conductor::songPosition > 0) {
                if (talks.count(song) && !s.retried && Conductor::songPosition > 2000) {
                    s.retried = true;
                    retryPlay = retry(play);
                    if (!retryPlay) ADD_FAILURE() << song << ": no retry after the game over";
                    continue;
                }
                const int section = play->curStep / STEPS_PER_SECTION;
                if (play->curStep % STEPS_PER_SECTION == STEPS_PER_SECTION - 1 && section != lastSection) {
                    lastSection = section;
                    checkView(*play, restZoom, s);
                }
            }
            harness_->step();
        }
        return seen;
    }

    TempDir dir_;
    std::unique_ptr<Harness> harness_;
    std::unique_ptr<Main> root_;
    std::filesystem::path previousBase_;
    std::filesystem::path previousCwd_;
};

TEST_P(ShippedWeeksTest, TheSingersStayInViewAndTheTalkIsShownOncePerSongInStoryMode) {
    const ShippedWeek& week = GetParam();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    if (*week.weekBefore) StoryProgress::weekCompleted[week.weekBefore] = true;
    chooseOnMainMenu(*menu, "story_mode");
    auto* story = reach<StoryMenuState>();
    ASSERT_NE(story, nullptr);
    for (int i = 0; i < 12 && StoryMenuState::curWeek != week.storyIndex; ++i) press(FlxKey::DOWN);
    ASSERT_EQ(StoryMenuState::curWeek, week.storyIndex);
    ASSERT_FALSE(story->weekIsLocked(week.storyIndex));

    const std::map<std::string, SongSeen> seen = playStoryWeek(week);
    ASSERT_NE(reach<MainMenuState>(), nullptr) << "the week ends on the main menu";
    for (const std::string& name : week.songs) {
        SCOPED_TRACE(name);
        const std::string song = Paths::formatToSongPath(name);
        ASSERT_TRUE(seen.count(song)) << "not played";
        const SongSeen& s = seen.at(song);
        EXPECT_GT(s.restsOn[0], 0) << "the camera rested on the opponent";
        EXPECT_GT(s.restsOn[1], 0) << "the camera rested on the player";
        for (const std::string& line : s.outOfView) ADD_FAILURE() << line;
        const bool talks = week.talks.count(name) > 0;
        EXPECT_EQ(s.talkBeforeCountdown, talks) << "a talk before the first countdown";
        EXPECT_EQ(s.retried, talks);
        EXPECT_FALSE(s.talkOnRetry) << "no talk after a retry";
    }
    EXPECT_EQ(seen.size(), week.songs.size());

    // Free play goes straight to the countdown. The main menu has no entry for it: the song list
    // is opened as the end of a free-play song opens it.
    for (const std::string& song : week.talks) {
        SCOPED_TRACE("free play: " + song);
        harness_->pushState(MenuRoutes::freeplay());
        auto* free = reach<FreeplayState>();
        ASSERT_NE(free, nullptr);
        for (size_t i = 0;
             i < free->songs.size() && free->songs[size_t(FreeplayState::curSelected)].songName != song; ++i)
            press(FlxKey::DOWN);
        ASSERT_EQ(free->songs[size_t(FreeplayState::curSelected)].songName, song);
        press(FlxKey::ENTER);
        bool talked = false;
        ASSERT_TRUE(harness_->runUntil(
            [&talked] {
                auto* play = current<PlayState>();
                if (play && !play->startedCountdown && talkShown(*play)) talked = true;
                return play && play->startedCountdown;
            },
            15 * SECONDS));
        EXPECT_FALSE(PlayState::isStoryMode);
        EXPECT_FALSE(talked);
        EXPECT_FALSE(current<PlayState>()->inCutscene);
    }
}

std::string weekName(const ::testing::TestParamInfo<ShippedWeek>& info) {
    return info.param.file;
}

INSTANTIATE_TEST_SUITE_P(EveryStoryWeek, ShippedWeeksTest, ::testing::ValuesIn(WEEKS), weekName);

}  // namespace
