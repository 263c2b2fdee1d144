/*
 * Runs the score store against a real save file in a temporary folder: scores go in through
 * Highscore, and the tests look for them in its in-memory maps and in the main save slot. Maps and
 * slot are static, so the fixture empties the maps and binds the slot anew for each test. A
 * restart of the game is played in a fixed order: clear the maps, rebind the slot, then load.
 * Captured log lines and notices show how bad data and refused saves are reported.
 */
#include "app/Highscore.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ClientPrefs.hpp"
#include "app/ClientPrefsMembers.hpp"
#include "app/StoryProgress.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "reflect/Reflect.hpp"
#include "save/FlxSave.hpp"
#include "support/TempDir.hpp"
#include "ui/NoticeBar.hpp"

namespace {

class HighscoreTest : public ::testing::Test {
protected:
    // The temp folder becomes the save base before the slot is bound, so the bind looks in this
    // test's folder and not where a player's save would be.
    void SetUp() override {
        FlxSave::setBaseDir(temp.path());
        clearMaps();
        rebind();
        Log::setSink([this](const std::string& line) { logged += line + "\n"; });
    }
    // The sink captures this fixture, so it is removed before the fixture is destroyed. The shared
    // slot moves to another name while the base is still the temp folder; only then is the base
    // given back.
    void TearDown() override {
        Log::setSink(nullptr);
        ClientPrefs::mainSave().bind("unused-after-tests");
        FlxSave::setBaseDir(std::nullopt);
        clearMaps();
    }

    static void clearMaps() {
        Highscore::weekScores.clear();
        Highscore::songScores.clear();
        Highscore::songRating.clear();
    }
    // The main slot as the next start of the game finds it on disk.
    static void rebind() {
        // A failed ASSERT returns from rebind() only; the test that called it goes on.
        ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
    }
    // Reads the slot's data instead of the Highscore maps, so a test can tell that a score also
    // reached the save. A map the slot lacks comes back as a default Json::Value.
    static Json::Value stored(const char* map) {
        const Json::Value* value = ClientPrefs::mainSave().get(map);
        return value ? *value : Json::Value();
    }

    TempDir temp;
    std::string logged;
};

TEST_F(HighscoreTest, KeysAreTheSongPathAndTheDifficultySuffix) {
    struct Case {
        const char* name;
        int difficulty;
        const char* key;
    };
    // The name is lower-cased and each space becomes one dash, so the two spaces in "MIDWEEK
    // Groove" give two dashes. Difficulties 0 and 1 have suffixes; 2 lies past the table and
    // appends "null" without a dash.
    const Case cases[] = {
        {"Rival Rumble", 0, "rival-rumble-hard"},
        {"Rival Rumble", 1, "rival-rumble-wretched"},
        {"MIDWEEK  Groove", 0, "midweek--groove-hard"},
        {"tutorial", 1, "tutorial-wretched"},
        {"tutorial", 2, "tutorialnull"},
    };
    for (const Case& c : cases) EXPECT_EQ(Highscore::formatSong(c.name, c.difficulty), c.key) << c.name;

    // A week and a song of one name share the key text, in two maps.
    Highscore::saveScore("Cave", 10, 0);
    Highscore::saveWeekScore("Cave", 20, 0);
    EXPECT_EQ(Highscore::songScores.at("cave-hard"), 10);
    EXPECT_EQ(Highscore::weekScores.at("cave-hard"), 20);
}

TEST_F(HighscoreTest, OnlyAStrictlyBetterScoreReplacesTheBestAndItsRating) {
    struct Step {
        int score;
        double rating;
        int bestAfter;
        double ratingAfter;  // -1: no rating entry
    };
    // The steps run in order on one key, so each expected best depends on the steps before it. The
    // 0.9 of the second step is lost because its score only ties; the first rating stored is 0.8,
    // with 1001.
    const Step steps[] = {
        {1000, -1, 1000, -1},    // a new key without a rating stores the score only
        {1000, 0.9, 1000, -1},   // an equal score changes nothing, the rating included
        {999, 0.95, 1000, -1},   // a lower one neither
        {1001, 0.8, 1001, 0.8},  // a better one replaces both
        {1002, -1, 1002, 0.8},   // a negative rating is never stored
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        Highscore::saveScore("Rival Rumble", s.score, 1, s.rating);
        EXPECT_EQ(Highscore::songScores.at("rival-rumble-wretched"), s.bestAfter);
        // The fallback 0 is not among the expected bests, so a key that never reached the save
        // fails here too.
        EXPECT_EQ(stored("songScores").value("rival-rumble-wretched", 0), s.bestAfter);
        if (s.ratingAfter < 0)
            EXPECT_FALSE(Highscore::songRating.count("rival-rumble-wretched"));
        else
            EXPECT_DOUBLE_EQ(Highscore::songRating.at("rival-rumble-wretched"), s.ratingAfter);
    }
    // Weeks follow the same rule without a rating: the equal 500 and the lower 400 change nothing,
    // 501 does.
    Highscore::saveWeekScore("week1", 500, 0);
    Highscore::saveWeekScore("week1", 500, 0);
    Highscore::saveWeekScore("week1", 400, 0);
    EXPECT_EQ(Highscore::weekScores.at("week1-hard"), 500);
    Highscore::saveWeekScore("week1", 501, 0);
    EXPECT_EQ(Highscore::weekScores.at("week1-hard"), 501);
}

TEST_F(HighscoreTest, ReadingAnUnplayedSongStoresZeroEntries) {
    // The getters write as well as read: an unknown key gets a zero entry that is also saved. The
    // reload below proves it, because at() throws for a key that is not there.
    EXPECT_EQ(Highscore::getScore("Never Played", 0), 0);
    EXPECT_EQ(Highscore::getRating("Never Played", 0), 0.0);
    EXPECT_EQ(Highscore::getWeekScore("week9", 1), 0);
    clearMaps();
    rebind();
    Highscore::load();
    EXPECT_EQ(Highscore::songScores.at("never-played-hard"), 0);
    EXPECT_EQ(Highscore::songRating.at("never-played-hard"), 0.0);
    EXPECT_EQ(Highscore::weekScores.at("week9-wretched"), 0);
}

TEST_F(HighscoreTest, ResetKeepsZeroEntriesThatAnyScoreBeats) {
    Highscore::saveScore("Cave", 5000, 0, 0.99);
    Highscore::saveWeekScore("week2", 9000, 1);
    // A reset writes zeros instead of erasing the keys, so at() still finds them. Since 1 is
    // strictly more than 0, the lowest positive score then counts as a new best and brings its
    // rating along.
    Highscore::resetSong("Cave", 0);
    Highscore::resetWeek("week2", 1);
    EXPECT_EQ(Highscore::songScores.at("cave-hard"), 0);
    EXPECT_EQ(Highscore::songRating.at("cave-hard"), 0.0);
    EXPECT_EQ(Highscore::weekScores.at("week2-wretched"), 0);
    Highscore::saveScore("Cave", 1, 0, 0.5);
    EXPECT_EQ(Highscore::getScore("Cave", 0), 1);
    EXPECT_EQ(Highscore::getRating("Cave", 0), 0.5);
}

TEST_F(HighscoreTest, ScoresSurviveARestartAndBadEntriesAreDropped) {
    Highscore::saveScore("Cave", 1234, 0, 0.875);
    Highscore::saveWeekScore("week1", 4321, 1);
    // Without this the checks below could pass on values still in memory, whatever the file holds.
    clearMaps();
    rebind();
    Highscore::load();
    EXPECT_EQ(Highscore::getScore("Cave", 0), 1234);
    EXPECT_DOUBLE_EQ(Highscore::getRating("Cave", 0), 0.875);
    EXPECT_EQ(Highscore::getWeekScore("week1", 1), 4321);

    // An entry without a number would block every later best: it is dropped. A map of the wrong
    // type leaves the current one; an absent map leaves the current one too.
    temp.write(
        "quillhound/stompin.json",
        R"({"songScores": {"cave-hard": null, "sky-hard": 77.9, "mall-hard": "lots"}, "weekScores": [1, 2]})");
    Highscore::songRating = {{"kept-hard", 0.5}};
    rebind();
    Highscore::load();
    // Of the three stored songs only 77.9 is a number, and it is cut to 77, not rounded. A valid
    // map replaces the whole current one, so the 1234 held in memory for cave-hard is gone as
    // well.
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"sky-hard", 77}}));
    EXPECT_EQ(Highscore::weekScores.at("week1-wretched"), 4321);
    EXPECT_EQ(Highscore::songRating, (std::map<std::string, double>{{"kept-hard", 0.5}}));
    EXPECT_NE(logged.find("cave-hard"), std::string::npos);
    EXPECT_NE(logged.find("\"weekScores\""), std::string::npos);
    // With its null entry dropped, cave-hard is an unplayed song again and even 10 is stored.
    Highscore::saveScore("Cave", 10, 0);
    EXPECT_EQ(Highscore::songScores.at("cave-hard"), 10);
}

TEST_F(HighscoreTest, ADifficultyOutsideTheTableStoresNothing) {
    // The table covers 0 and 1, so 2, -1, 7 and 5 miss it on both sides. Even getScore(), which
    // stores a zero for an unknown song at a valid difficulty, leaves the maps empty here.
    Highscore::saveScore("Cave", 10, 2, 0.5);
    Highscore::saveWeekScore("week1", 10, -1);
    EXPECT_EQ(Highscore::getScore("Cave", 7), 0);
    Highscore::resetSong("Cave", 5);
    EXPECT_TRUE(Highscore::songScores.empty());
    EXPECT_TRUE(Highscore::weekScores.empty());
    EXPECT_TRUE(Highscore::songRating.empty());
    EXPECT_EQ(ClientPrefs::mainSave().get("songScores"), nullptr);
    EXPECT_NE(logged.find("difficulty 2"), std::string::npos);
}

TEST_F(HighscoreTest, ScriptsReadAndReplaceTheMapsByName) {
    registerClientPrefsMembers();
    Highscore::saveScore("Cave", 300, 0);
    // The name is a path: the part after the dot is the key inside the map.
    EXPECT_EQ(Reflect::getStatic("Highscore", "songScores.cave-hard").toInt(), 300);
    Value scores = Value::record();
    scores.getRecord()->set("sky-hard", Value(5));
    ASSERT_TRUE(Reflect::setStatic("Highscore", "songScores", scores).isOk());
    // Setting the map replaces it instead of merging, so cave-hard is no longer there.
    EXPECT_EQ(Highscore::songScores, (std::map<std::string, int>{{"sky-hard", 5}}));
    // The record now has one number and one text. The write is refused as a whole, and the map
    // keeps its single entry.
    scores.getRecord()->set("mall-hard", Value("lots"));
    EXPECT_FALSE(Reflect::setStatic("Highscore", "songScores", scores).isOk());
    EXPECT_EQ(Highscore::songScores.size(), 1u);
}

}  // namespace

// A save the record cannot hold any more (a mod's name made it huge) is refused: the player is
// told, nothing of the refused change stays in memory or on disk, and the next save works.
TEST_F(HighscoreTest, ARefusedSaveIsShownAndTakenBackSoTheNextSaveWorks) {
    FlxSave& save = ClientPrefs::mainSave();
    // The filler stays 512 KiB under the limit and can be saved. The 1 MiB name below exceeds what
    // is left, so a save that has it as a key is refused.
    save.set("filler", std::string(FlxSave::MAX_FILE_BYTES - 512 * 1024, 'f'));
    ASSERT_TRUE(save.flush());
    NoticeBar::clear();
    const std::string huge(1024 * 1024, 's');
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step refused[] = {
        {"song score", [&] { Highscore::saveScore(huge, 100, 0, 0.5); }},
        {"week score", [&] { Highscore::saveWeekScore(huge, 100, 0); }},
        {"week completed", [&] { StoryProgress::complete(huge); }},
    };
    for (const auto& step : refused) {
        // Cleared for each step, so the one notice expected must come from this action.
        NoticeBar::clear();
        step.act();
        ASSERT_EQ(NoticeBar::history().size(), 1u) << step.name;
        EXPECT_NE(NoticeBar::history()[0].find("not saved: the save would be"), std::string::npos)
            << NoticeBar::history()[0];
        EXPECT_NE(NoticeBar::history()[0].find("the previous save is unchanged"), std::string::npos);
    }
    EXPECT_TRUE(Highscore::songScores.empty());
    EXPECT_TRUE(Highscore::songRating.empty());
    EXPECT_TRUE(Highscore::weekScores.empty());
    EXPECT_FALSE(StoryProgress::weekCompleted.count(huge));
    EXPECT_EQ(Highscore::getScore(huge, 0), 0) << "reading it does not bring the refused entry back";

    // getScore() stores a zero for an unknown key, so the read above may have raised a notice of
    // its own; the two saves below must raise none.
    NoticeBar::clear();
    Highscore::saveScore("Short Song", 300, 0, 0.75);
    StoryProgress::complete("week1");
    EXPECT_TRUE(NoticeBar::history().empty());
    rebind();
    // Comparing the whole map shows that neither the huge key nor a zero entry for it was left on
    // disk.
    EXPECT_EQ(stored("songScores"), *Json::parse(R"({"short-song-hard": 300})"));
    EXPECT_EQ(Json::getObject(ClientPrefs::mainSave().data, "weekCompleted")->size(), 1u);
    // clearMaps() does not cover this static map, so the test empties it itself.
    StoryProgress::weekCompleted.clear();
}
