// Whole runs of the play screen driven by keys at song times: a story week from its first song to
// the menu, the pause overlay's choices, death and retry, and the pop-ups of one song's end.
#include <cmath>

#include "PlayFixture.hpp"
#include "app/Highscore.hpp"
#include "app/StoryProgress.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/OggTone.hpp"
#include "characters/Boyfriend.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "play/AchievementObject.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/Note.hpp"
#include "play/PauseSubState.hpp"
#include "songdata/WeekData.hpp"
#include "ui/NoticeBar.hpp"

namespace {

const int LANE_KEYS[] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT};

class FlowTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        NoticeBar::clear();
        useFixtureTree();
        ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
        boot();
    }

    // A song of `seconds` with its instrumental, so that it ends by itself; its player notes at
    // `times` (ms), lanes in turn.
    void writeSong(const std::string& name, const std::string& suffix, const std::vector<double>& times,
                   double seconds = 4) {
        const std::string path = Paths::formatToSongPath(name);
        Json::Value notes = Json::Value::array();
        int lane = 0;
        for (double t : times) notes.push_back(Json::Value::array({t, lane++ % 4, 0}));
        Json::Value song = chart(name, Json::Value::array({section(true, notes)}), 120)->json();
        Json::Value file = Json::Value::object();
        file["song"] = song;
        dir_.write("assets/data/" + path + "/" + path + suffix + ".json", file.dump());
        // The mod folder's copy: the fixture tree has no asset libraries.
        std::filesystem::create_directories(dir_.path() / "mods/songs" / path);
        writeOggTone(dir_.path() / "mods/songs" / path / "Inst.ogg",
                     ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = seconds, .amplitude = 0.1f});
    }

    // Taps every player note of the screen's chart at its time.
    void pressEveryNote(PlayState& state) {
        for (auto& n : state.unspawnNotes)
            if (n->mustPress && !n->isSustainNote)
                harness_->keyTapAt(n->strumTime, LANE_KEYS[n->noteData], 40);
    }

    void tap(int key) {
        harness_->input().keyTap(harness_->frames(), key);
        harness_->step(2);
    }

    // Runs until a play screen other than `was` (or no play screen) is current.
    bool runUntilLeft(const FlxState* was, int maxFrames = 60 * 30) {
        return harness_->runUntil([&] { return FlxG::state() != was; }, maxFrames);
    }
};

}  // namespace

TEST_F(FlowTest, AStoryWeekPlaysItsThreeSongsSavesEveryScoreAndMarksTheWeekDone) {
    const std::vector<std::string> week = {"Alpha Step", "Beta Step", "Gamma Step"};
    const std::vector<std::vector<double>> notes = {{1000, 1500}, {1000, 1250, 1500}, {1200}};
    for (size_t i = 0; i < week.size(); ++i) writeSong(week[i], "-hard", notes[i]);
    WeekData::weeksList = {"testweek"};
    PlayState::isStoryMode = true;
    PlayState::storyWeek = 0;
    PlayState::storyDifficulty = 0;
    PlayState::storyPlaylist = week;
    PlayState::campaignScore = 0;
    Achievements::achievementsMap.clear();
    for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;

    auto first = play(Song::loadFromJson("alpha-step-hard", "alpha-step"));
    ASSERT_TRUE(first->generatedMusic);
    FlxState* playing = first.get();
    first.reset();
    for (size_t i = 0; i < week.size(); ++i) {
        auto* state = dynamic_cast<PlayState*>(FlxG::state());
        ASSERT_NE(state, nullptr) << "song " << i;
        EXPECT_EQ(PlayState::SONG->song(), week[i]);
        EXPECT_EQ(PlayState::storyPlaylist.size(), week.size() - i);
        pressEveryNote(*state);
        playing = state;

        // The last song waits out the end-of-week timer.
        ASSERT_TRUE(runUntilLeft(playing, 60 * 60)) << week[i] << " did not end";
        EXPECT_EQ(Highscore::getScore(week[i], 0), 350 * static_cast<int>(notes[i].size())) << week[i];
    }
    EXPECT_EQ(dynamic_cast<PlayState*>(FlxG::state()), nullptr) << "the week ends in the menu";
    EXPECT_EQ(routes_, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::MainMenu}) << "the main menu";
    EXPECT_TRUE(PlayState::storyPlaylist.empty());
    EXPECT_EQ(PlayState::campaignScore, 350 * 6);
    EXPECT_EQ(Highscore::getWeekScore("testweek", 0), 350 * 6);
    EXPECT_TRUE(StoryProgress::weekCompleted["testweek"]);

    // What reached the disk, read back through a second slot.
    FlxSave reread;
    ASSERT_TRUE(reread.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
    EXPECT_EQ(reread.data["weekCompleted"]["testweek"], Json::Value(true));
    EXPECT_EQ(reread.data["weekScores"][Highscore::formatSong("testweek", 0)], Json::Value(350 * 6));
    for (size_t i = 0; i < week.size(); ++i)
        EXPECT_EQ(reread.data["songScores"][Highscore::formatSong(week[i], 0)],
                  Json::Value(350 * static_cast<int>(notes[i].size())));
}

TEST_F(FlowTest, PauseOverlayChoicesFromASongInPlay) {
    writeSong("Paused Song", "-hard", {3000, 3500});
    writeSong("Paused Song", "-wretched", {3000});
    struct Case {
        std::vector<std::string> choices;  // labels chosen one after the other
        bool stillPlaying;                 // the same play screen goes on
        bool restarted;                    // a new play screen on the same song
        size_t notes;                      // of the chart playing afterwards
        bool practice, botplay, usedPractice, changedDifficulty;
    };
    const std::vector<Case> cases = {
        {{"Resume"}, true, false, 2, false, false, false, false},
        {{"Toggle Practice Mode", "Resume"}, true, false, 2, true, false, true, false},
        {{"Botplay", "Resume"}, true, false, 2, false, true, true, false},
        {{"Restart Song"}, false, true, 2, false, false, false, false},
        {{"Botplay", "Change Difficulty", "Wretched"}, false, true, 1, false, false, true, true},
        {{"Change Difficulty", "BACK", "Resume"}, true, false, 2, false, false, false, false},
        {{"Exit to menu"}, false, false, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& label : c.choices) trace += label + " / ";
        SCOPED_TRACE(trace);
        PlayState::practiceMode = PlayState::cpuControlled = PlayState::usedPractice = false;
        PlayState::changedDifficulty = false;
        PlayState::storyDifficulty = 0;
        auto state = play(Song::loadFromJson("paused-song-hard", "paused-song"));
        ASSERT_TRUE(harness_->stepToSongTime(1000));
        tap(FlxKey::ENTER);
        auto pause = std::dynamic_pointer_cast<PauseSubState>(state->subState);
        ASSERT_TRUE(pause);
        EXPECT_TRUE(state->paused);
        const double heldAt = Conductor::songPosition;
        harness_->step(10);
        EXPECT_DOUBLE_EQ(Conductor::songPosition, heldAt) << "the song stands still under the overlay";

        for (const auto& label : c.choices) {
            for (int i = 0; i < 10 && pause->menuItems[pause->curSelected] != label; ++i) tap(FlxKey::DOWN);
            ASSERT_EQ(pause->menuItems[pause->curSelected], label);
            tap(FlxKey::ENTER);
        }
        if (c.stillPlaying) {
            EXPECT_EQ(state->subState, nullptr);
            EXPECT_FALSE(state->paused);
            harness_->step(10);
            EXPECT_GT(Conductor::songPosition, heldAt) << "the song goes on";
        } else {
            ASSERT_TRUE(runUntilLeft(state.get()));
        }
        auto* now = dynamic_cast<PlayState*>(FlxG::state());
        EXPECT_EQ(now != nullptr, c.stillPlaying || c.restarted);
        if (now) {
            size_t playerNotes = 0;
            for (auto& n : now->unspawnNotes) playerNotes += n->mustPress;
            for (auto& n : now->notes->members) playerNotes += n && n->mustPress;
            EXPECT_EQ(playerNotes, c.notes);
        }
        EXPECT_EQ(PlayState::practiceMode, c.practice);
        EXPECT_EQ(PlayState::cpuControlled, c.botplay);
        EXPECT_EQ(PlayState::usedPractice, c.usedPractice);
        EXPECT_EQ(PlayState::changedDifficulty, c.changedDifficulty);
        state.reset();
    }
}

TEST_F(FlowTest, DeathOpensTheGameOverLoopAndRetryPlaysTheSongAgain) {
    // The real player character: its death animation leads into the loop.
    useGameContent();
    // Twenty-five notes nobody presses: the misses empty the health bar.
    Json::Value notes = Json::Value::array();
    for (int i = 0; i < 25; ++i) notes.push_back(Json::Value::array({1500 + i * 120, i % 4, 0}));
    PlayState::deathCounter = 0;
    auto state = play(chart("Doom Step", Json::Value::array({section(true, notes)}), 120));
    ASSERT_TRUE(harness_->runUntil([&] { return state->isDead; }, 60 * 10));
    auto over = std::dynamic_pointer_cast<GameOverSubstate>(state->subState);
    ASSERT_TRUE(over);
    EXPECT_LE(state->health, 0);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_GE(state->songMisses, 20);

    // The loop music starts once the death animation is over, and loops.
    ASSERT_TRUE(harness_->runUntil(
        [] { return FlxG::sound.music && FlxG::sound.music->playing() && FlxG::sound.music->looped; },
        60 * 10));
    const double songAt = Conductor::songPosition;
    harness_->step(30);
    EXPECT_EQ(state->subState, over) << "the overlay stays until the player chooses";

    tap(FlxKey::ENTER);
    EXPECT_TRUE(over->isEnding);
    tap(FlxKey::ESCAPE);
    ASSERT_TRUE(runUntilLeft(state.get(), 60 * 10));
    auto* retry = dynamic_cast<PlayState*>(FlxG::state());
    ASSERT_NE(retry, nullptr) << "back was ignored once the retry had started";
    EXPECT_FALSE(retry->isDead);
    EXPECT_EQ(retry->songMisses, 0);
    EXPECT_LT(Conductor::songPosition, songAt) << "the song starts over";
    EXPECT_EQ(PlayState::deathCounter, 1) << "kept for the pause overlay's count";
}

TEST_F(FlowTest, TwoAchievementsOfOneSongEndShowOneAfterTheOtherThenTheSongLeaves) {
    writeSong("Proud Step", "-hard", {1000}, 3);
    // Everything but "ur_good" and "two_keys" is earned already; one perfect note earns both.
    Achievements::achievementsMap.clear();
    for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
    Achievements::achievementsMap["ur_good"] = false;
    Achievements::achievementsMap["two_keys"] = false;
    auto state = play(Song::loadFromJson("proud-step-hard", "proud-step"));
    pressEveryNote(*state);

    std::vector<std::pair<AchievementObject*, double>> shown;
    std::shared_ptr<AchievementObject> keep;  // one at a time is alive on the screen
    double ended = -1;
    ASSERT_TRUE(harness_->runUntil(
        [&] {
            if (state->transitioning) {
                ended = harness_->time();
                return true;
            }
            if (state->achievementObj &&
                (shown.empty() || shown.back().first != state->achievementObj.get())) {
                shown.emplace_back(state->achievementObj.get(), harness_->time());
                keep = state->achievementObj;
            }
            return false;
        },
        60 * 20));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("ur_good"));
    EXPECT_TRUE(Achievements::isAchievementUnlocked("two_keys"));
    EXPECT_TRUE(logged("Giving achievement ur_good"));
    EXPECT_TRUE(logged("Giving achievement two_keys"));
    EXPECT_NEAR(shown[1].second - shown[0].second, 3.5, 3 * FRAME) << "when the first has faded out";
    EXPECT_NEAR(ended - shown[1].second, 3.5, 3 * FRAME) << "the song ends after the second";
    EXPECT_EQ(state->songScore, 350);
}

TEST_F(FlowTest, TheSongsEndChargesOnlyThePlayerNotesLeftThatCouldStillBeHit) {
    struct Case {
        const char* what;
        double health;     // before the song ends
        bool mustPress;    // the section's side
        double time;       // of the one note, from the song's end (ms)
        std::string type;  // note type
        double healthAfter;
        bool dead;
    };
    const double late = Conductor::safeZoneOffset;
    for (const Case& c : {Case{"a player note left", 1, true, -1000, "", 1 - 0.0475, false},
                          Case{"an opponent note", 1, false, -1000, "", 1, false},
                          Case{"a hurt note", 1, true, -1000, "Hurt Note", 1, false},
                          Case{"within the last safe zone", 1, true, -late / 2, "", 1, false},
                          Case{"the last of the health", 0.04, true, -1000, "", 0.04 - 0.0475, true}}) {
        SCOPED_TRACE(c.what);
        writeSong("Charged", "-hard", {}, 4);
        auto song = Song::loadFromJson("charged-hard", "charged");
        ASSERT_TRUE(song);
        Json::Value note = Json::Value::array({4000 + c.time, 0, 0});
        if (!c.type.empty()) note.push_back(c.type);
        song->json()["notes"][0]["sectionNotes"].push_back(note);
        song->json()["notes"][0]["mustHitSection"] = c.mustPress;
        auto state = play(song);
        // Nobody presses; the song is ended as soon as it starts, its note still waiting.
        ASSERT_TRUE(harness_->runUntil([&] { return !state->startingSong; }, 60 * 5));
        state->songLength = 4000;
        state->health = c.health;
        state->endSong();
        EXPECT_NEAR(state->health, c.healthAfter, 1e-9);
        EXPECT_EQ(state->isDead, c.dead);
        EXPECT_EQ(state->endingSong, !c.dead) << "a death at the end leaves the song to the game over";
        harness_->runUntil([&] { return FlxG::state() != state.get(); }, 120);
    }
}

TEST_F(FlowTest, AWeeksMissingNextSongIsReportedAndTheRunGoesBackToTheMenu) {
    writeSong("Only Step", "-hard", {1000});
    WeekData::weeksList = {"brokenweek"};
    PlayState::isStoryMode = true;
    PlayState::storyWeek = 0;
    PlayState::storyDifficulty = 0;
    PlayState::storyPlaylist = {"Only Step", "Lost Step"};
    for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
    auto state = play(Song::loadFromJson("only-step-hard", "only-step"));
    pressEveryNote(*state);
    ASSERT_TRUE(runUntilLeft(state.get()));
    EXPECT_EQ(dynamic_cast<PlayState*>(FlxG::state()), nullptr);
    EXPECT_TRUE(logged("\"lost-step-hard\" could not be loaded; leaving the week"));
    EXPECT_EQ(
        NoticeBar::lines(),
        std::vector<std::string>{"Chart data/lost-step/lost-step-hard.json refused: no such file; the week "
                                 "ends here"});
    EXPECT_EQ(Highscore::getScore("Only Step", 0), 350) << "the song played still counts";
    EXPECT_FALSE(StoryProgress::weekCompleted["brokenweek"]);
}

// A chart the menu could not load: the tutorial stands in, and the player reads on the screen
// which chart was refused and why.
TEST_F(FlowTest, ARefusedChartIsNamedOnTheScreenAndTheTutorialPlaysInstead) {
    // The stand-in chart lies where the game's own does: data/tutorial.json.
    writeSong("Tutorial", "", {1000});
    dir_.write("assets/data/tutorial.json", readFile(dir_.path() / "assets/data/tutorial/tutorial.json"));
    struct Case {
        const char* text;  // of data/broken/broken.json; null: no file
        std::string reason;
    };
    const Case cases[] = {
        {"{\"song\": {\"bpm\": 120,, }}",
         "no readable JSON (syntax error while parsing object key - unexpected ','; "
         "expected string literal at line 1, column 22)"},
        {"{\"song\": [1, 2, 3", "no closing \"}\""},
        {"{\"notes\": []}", "no \"song\" record in it"},
        {nullptr, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove(dir_.path() / "assets/data/broken/broken.json");
        if (c.text) dir_.write("assets/data/broken/broken.json", c.text);
        NoticeBar::clear();
        // What the story menu and free play do with the song chosen.
        PlayState::SONG = Song::loadFromJson("broken", "broken");
        ASSERT_EQ(PlayState::SONG, nullptr);
        auto state = play(nullptr);
        harness_->step(2);
        ASSERT_EQ(FlxG::state(), state.get());
        ASSERT_TRUE(PlayState::SONG);
        EXPECT_EQ(PlayState::SONG->song(), "Tutorial");
        EXPECT_EQ(NoticeBar::lines(), std::vector<std::string>{"Chart data/broken/broken.json refused: " +
                                                               c.reason + "; playing the tutorial instead"});
        // Told once: a later screen on a chart that loads says nothing more.
        auto next = play(Song::loadFromJson("tutorial"));
        harness_->step(2);
        EXPECT_EQ(NoticeBar::history().size(), 1u);
        // Back to a menu, where the next song is chosen.
        harness_->pushState(std::make_shared<FlxState>());
    }
    // The bar goes after its time.
    harness_->step(static_cast<int>((NoticeBar::SHOW_SECONDS + 0.5) * 60));
    EXPECT_TRUE(NoticeBar::lines().empty());
}

// Fields of the wrong types leave a song with no name, so no instrumental: its clock still shows
// the time left, and it ends once its last note and that note's sustain are over and gone.
TEST_F(FlowTest, ASongWithoutPlayableMusicEndsAfterItsLastNoteAndItsSustain) {
    // A tap at 1 s, and at 2 s a note held for 600 ms.
    const Json::Value notes =
        Json::Value::array({Json::Value::array({1000, 0, 0}), Json::Value::array({2000, 1, 600})});
    Json::Value song = chart("ignored", Json::Value::array({section(true, notes)}), 120)->json();
    song["song"] = 42;
    song["needsVoices"] = "yes";
    song["speed"] = "fast";
    // No pop-up holds the end back.
    for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
    auto state = play(std::make_shared<SongFile>(song));
    ASSERT_TRUE(harness_->runUntil([&] { return !state->startingSong; }, 60 * 5));
    const double end = 2600 + Conductor::safeZoneOffset;
    EXPECT_DOUBLE_EQ(state->songLength, end);
    harness_->runUntil([&] { return Conductor::songPosition >= 500; }, 60 * 2);
    EXPECT_EQ(state->timeTxt->text(), "0:02");
    double endedAt = -1;
    int notesLeft = -1;
    ASSERT_TRUE(harness_->runUntil(
        [&] {
            if (state->endingSong && endedAt < 0) {
                endedAt = Conductor::songPosition;
                notesLeft = static_cast<int>(state->unspawnNotes.size()) + state->notes->countLiving();
            }
            return FlxG::state() != state.get();
        },
        60 * 10));
    EXPECT_GE(endedAt, end);
    EXPECT_EQ(notesLeft, 0) << "the last notes are missed before the song ends";
    // Nobody pressed: the held note's pieces leave the screen soon after its end.
    EXPECT_LT(endedAt, end + 1000);
    EXPECT_EQ(state->songMisses, 2);
}
