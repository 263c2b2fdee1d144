/*
 * Tests the achievements table, the conditions behind its ids, the unlocking check, and the way
 * the state is saved, loaded and reached by scripts. Conditions draw on two sources: an
 * AchievementContext passed in by the caller, and statics such as the play state, the client
 * settings and the kill count. A check walks a list of ids, unlocks the first that is still locked
 * and whose condition holds, and returns it. Unlocks live in a static map that goes to the main
 * save slot and comes back through loadAchievements(). As the statics outlive a case, the
 * table-driven tests reset them before each one.
 */
#include "play/Achievements.hpp"

#include <cmath>
#include <functional>
#include <limits>

#include "GameplayFixture.hpp"
#include "app/ClientPrefs.hpp"
#include "reflect/Reflect.hpp"

using namespace gameplaytest;

namespace {

using S = PlayStateStatics;

class AchievementsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        ClientPrefs::lowQuality = false;
        ClientPrefs::globalAntialiasing = true;
        ClientPrefs::imagesPersist = false;
        // storyWeek is an index into this list, so 1 is "week1" and 8 is "weekend", which has no
        // achievement, while 40 lies past the end.
        WeekData::weeksList = {"tutorial", "week1", "week2", "week3",  "week4",
                               "week5",    "week6", "week7", "weekend"};
    }
    void TearDown() override {
        // These statics outlive the fixture, so they are put back here for the tests that follow.
        WeekData::weeksList.clear();
        ClientPrefs::globalAntialiasing = true;
        ClientPrefs::lowQuality = false;
        GameplayTest::TearDown();
    }
    static void song(const std::string& name) {
        S::SONG = std::make_shared<SongFile>();
        S::SONG->setSong(name);
    }
    // The main slot bound in the temp save folder, read afresh from disk.
    static FlxSave& reopenSlot() {
        // Replacing the object drops what it held in memory, so values that were never flushed are
        // gone after the bind. The function returns a reference, which is why the bind is checked
        // with EXPECT: an ASSERT only works in a function returning void.
        ClientPrefs::mainSave() = FlxSave();
        EXPECT_TRUE(ClientPrefs::mainSave().bind("stompin", "quillhound"));
        return ClientPrefs::mainSave();
    }
};

// Ordered comparisons with NaN are false, so an unrated run counts neither as below 20 % nor as
// reaching 100 %.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST_F(AchievementsTest, TableHasSeventeenRowsWithTheirIconCells) {
    ASSERT_EQ(Achievements::achievementsStuff.size(), 17u);
    // A row's index is also its cell on the icon grid. Inserting or moving a row therefore shifts
    // the icons of the rows after it, unless the image changes with the table.
    EXPECT_EQ(Achievements::getAchievementIndex("midweek_groove_play"), 0);
    EXPECT_EQ(Achievements::getAchievementIndex("debugger"), 16);
    EXPECT_EQ(Achievements::getAchievementIndex("Debugger"), -1) << "exact, case-sensitive";
    EXPECT_EQ(Achievements::achievementsStuff[16].name, "Debugger");
    EXPECT_EQ(Achievements::achievementsStuff[16].description,
              "Beat the \"Test\" Stage from the Chart Editor.");
    EXPECT_TRUE(Achievements::achievementsStuff[8].hidden);
    EXPECT_FALSE(Achievements::achievementsStuff[9].hidden);
}

TEST_F(AchievementsTest, ConditionsReadTheSongAndTheRunAtTheCall) {
    struct Case {
        const char* what;
        const char* id;
        // Changes the context, the statics or both, starting from the defaults that the loop
        // restores.
        std::function<void(AchievementContext&)> setUp;
        bool holds;
    };
    // Limits come in pairs around the edge: 0.19 holds for "ur_bad" and 0.2 does not, 20 seconds
    // of holding is enough and 19.99 is not. The practice flags differ by id: "ur_bad" is refused
    // while practiceMode is on but not for usedPractice alone, whereas "ur_good", "oversinging",
    // "two_keys", "hype" and "debugger" are refused once practice was used.
    const std::vector<Case> cases = {
        {"just under 20 %", "ur_bad", [](auto& c) { c.ratingPercent = 0.19; }, true},
        {"exactly 20 %", "ur_bad", [](auto& c) { c.ratingPercent = 0.2; }, false},
        {"unrated", "ur_bad", [](auto& c) { c.ratingPercent = NaN; }, false},
        {"practice on", "ur_bad", [](auto& c) { c.ratingPercent = 0.1, S::practiceMode = true; }, false},
        {"practice used, now off", "ur_bad", [](auto& c) { c.ratingPercent = 0.1, S::usedPractice = true; },
         true},
        {"auto-play", "ur_bad", [](auto& c) { c.ratingPercent = 0.1, S::cpuControlled = true; }, false},
        {"exactly 100 %", "ur_good", [](auto& c) { c.ratingPercent = 1; }, true},
        {"99 %", "ur_good", [](auto& c) { c.ratingPercent = 0.99; }, false},
        {"unrated", "ur_good", [](auto& c) { c.ratingPercent = NaN; }, false},
        {"practice used", "ur_good", [](auto& c) { c.ratingPercent = 1, S::usedPractice = true; }, false},
        {"auto-play", "ur_good", [](auto& c) { c.ratingPercent = 1, S::cpuControlled = true; }, false},
        {"held 20 s", "oversinging", [](auto& c) { c.holdTimer = 20; }, true},
        {"held just under", "oversinging", [](auto& c) { c.holdTimer = 19.99; }, false},
        {"practice used", "oversinging", [](auto& c) { c.holdTimer = 25, S::usedPractice = true; }, false},
        {"100 kills", "roadkill_enthusiast", [](auto&) { Achievements::henchmenDeath = 100; }, true},
        {"99 kills", "roadkill_enthusiast", [](auto&) { Achievements::henchmenDeath = 99; }, false},
        {"ignores practice and auto-play", "roadkill_enthusiast",
         [](auto&) { Achievements::henchmenDeath = 100, S::usedPractice = S::cpuControlled = true; }, true},
        {"no keys", "two_keys", [](auto&) {}, true},
        {"two keys", "two_keys",
         [](auto& c) {
             // The number of used keys counts, not which ones: two of four still hold, as does
             // none at all, and a third breaks it.
             c.keysPressed = {true, false, true, false};
         },
         true},
        {"three keys", "two_keys",
         [](auto& c) {
             c.keysPressed = {true, true, true, false};
         },
         false},
        {"practice used", "two_keys", [](auto&) { S::usedPractice = true; }, false},
        {"never idle", "hype", [](auto&) {}, true},
        {"went idle", "hype", [](auto& c) { c.boyfriendIdled = true; }, false},
        {"practice used", "hype", [](auto&) { S::usedPractice = true; }, false},
        {"toaster settings", "toastie",
         [](auto&) { ClientPrefs::lowQuality = true, ClientPrefs::globalAntialiasing = false; }, true},
        {"toaster with persistent images", "toastie",
         [](auto&) {
             // Low quality on and antialiasing off are not enough; persistent images must be off
             // as well.
             ClientPrefs::lowQuality = true, ClientPrefs::globalAntialiasing = false;
             ClientPrefs::imagesPersist = true;
         },
         false},
        {"antialiasing on", "toastie", [](auto&) { ClientPrefs::lowQuality = true; }, false},
        {"ignores practice", "toastie",
         [](auto&) {
             ClientPrefs::lowQuality = true, ClientPrefs::globalAntialiasing = false;
             S::usedPractice = S::cpuControlled = true;
         },
         true},
        {"\"Test\"", "debugger", [](auto&) { song("Test"); }, true},
        {"\"TEST\"", "debugger", [](auto&) { song("TEST"); }, true},
        {"\"tests\"", "debugger", [](auto&) { song("tests"); }, false},
        {"practice used", "debugger", [](auto&) { song("test"), S::usedPractice = true; }, false},
        {"no chart", "debugger", [](auto&) {}, false},
        {"not in the table", "speedrun", [](auto&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.what);
        // Without this reset a case would leak into the next. The usedPractice left by a "ur_good"
        // case, for instance, would make "held 20 s" fail.
        S::practiceMode = S::usedPractice = S::cpuControlled = false;
        // No chart is the starting point, so the "no chart" case also shows that the condition
        // copes with a null SONG.
        S::SONG = nullptr;
        Achievements::henchmenDeath = 0;
        ClientPrefs::lowQuality = false;
        ClientPrefs::globalAntialiasing = true;
        ClientPrefs::imagesPersist = false;
        AchievementContext context;
        c.setUp(context);
        EXPECT_EQ(Achievements::conditionHolds(c.id, context), c.holds);
    }
}

TEST_F(AchievementsTest, AWeeksNoMissIdNeedsTheLastHardSongOfAStoryRunWithoutMisses) {
    struct Case {
        const char* what;
        std::function<void(AchievementContext&)> setUp;
        const char* granted;  // nullptr: none of the week ids
    };
    // Each case departs from a run that would earn "week2_nomiss", so a null result comes from the
    // one thing it changed. The two cases that expect another week only change storyWeek.
    const std::vector<Case> cases = {
        {"week 1", [](auto&) { S::storyWeek = 1; }, "week1_nomiss"},
        {"week 7", [](auto&) { S::storyWeek = 7; }, "week7_nomiss"},
        {"a week without an achievement", [](auto&) { S::storyWeek = 8; }, nullptr},
        {"no such week", [](auto&) { S::storyWeek = 40; }, nullptr},
        {"free play", [](auto&) { S::isStoryMode = false; }, nullptr},
        {"a miss in this song", [](auto& c) { c.songMisses = 1; }, nullptr},
        {"a miss earlier in the week", [](auto&) { S::campaignMisses = 1; }, nullptr},
        {"Wretched", [](auto&) { S::storyDifficulty = 1; }, nullptr},
        {"not the last song",
         [](auto&) {
             // The playlist still contains the song being played, so one entry means the last song
             // and two mean that another follows.
             S::storyPlaylist = {"lamplight", "tin-roof"};
         },
         nullptr},
        {"difficulty changed", [](auto&) { S::changedDifficulty = true; }, nullptr},
        {"practice used", [](auto&) { S::usedPractice = true; }, nullptr},
        {"auto-play does not count", [](auto&) { S::cpuControlled = true; }, "week2_nomiss"},
    };
    // "wweek1_nomiss" is expected in no case, not even for week 1: an id that merely contains the
    // week's name must not match.
    const std::vector<std::string> weekIds = {"week1_nomiss", "wweek1_nomiss", "week2_nomiss",
                                              "week3_nomiss", "week4_nomiss",  "week5_nomiss",
                                              "week6_nomiss", "week7_nomiss"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        S::isStoryMode = true;
        S::storyWeek = 2;
        S::storyDifficulty = 0;
        S::storyPlaylist = {"tin-roof"};
        S::campaignMisses = 0;
        S::changedDifficulty = S::usedPractice = S::cpuControlled = false;
        AchievementContext context;
        c.setUp(context);
        // Goes through all eight ids, so a case fails both when the right id is refused and when a
        // wrong one is granted as well. The null test must come before the comparison, because a
        // std::string cannot be compared with a null pointer.
        for (const auto& id : weekIds)
            EXPECT_EQ(Achievements::conditionHolds(id, context), c.granted && id == c.granted) << id;
    }
}

TEST_F(AchievementsTest, ACheckUnlocksTheFirstIdThatHoldsOnePerCall) {
    AchievementContext context;
    context.ratingPercent = 1;  // "ur_good", "hype" and "two_keys" all hold
    EXPECT_EQ(Achievements::checkForAchievement(Achievements::SONG_END_IDS, context), "ur_good");
    // One entry after the first call, although three conditions hold: the check stops at the id it
    // grants. The next call resumes with "hype", since "ur_good" is now unlocked.
    EXPECT_EQ(Achievements::achievementsMap, (std::map<std::string, bool>{{"ur_good", true}}));
    EXPECT_EQ(Achievements::checkForAchievement(Achievements::SONG_END_IDS, context), "hype");
    EXPECT_EQ(Achievements::checkForAchievement({"speedrun", "hype", "two_keys"}, context), "two_keys")
        << "unknown and unlocked ids are passed over";
    // The three conditions still hold, but their ids are unlocked by now, so there is nothing left
    // to grant.
    EXPECT_EQ(Achievements::checkForAchievement(Achievements::SONG_END_IDS, context), std::nullopt);
    EXPECT_TRUE(Achievements::isAchievementUnlocked("hype"));
    EXPECT_FALSE(Achievements::isAchievementUnlocked("toastie"));

    Achievements::unlockAchievement("speedrun");
    EXPECT_EQ(Achievements::achievementsMap.count("speedrun"), 0u) << "ids outside the table are ignored";
    EXPECT_TRUE(loggedContaining("speedrun"));
    // Writing to the map directly bypasses the table check in unlockAchievement(). That is how an
    // id without a row can be present at all.
    Achievements::achievementsMap["speedrun"] = true;  // from an older save
    EXPECT_TRUE(Achievements::isAchievementUnlocked("speedrun")) << "answered from the map alone";
}

TEST_F(AchievementsTest, UnlocksSurviveASaveAndALoadThroughTheSlot) {
    reopenSlot();
    Achievements::unlockAchievement("hype");
    Achievements::unlockAchievement("debugger");
    Achievements::henchmenDeath = 42;
    ClientPrefs::saveSettings();

    // Memory is emptied and the slot reopened, so whatever is found after the load must have come
    // from disk.
    Achievements::achievementsMap.clear();
    Achievements::henchmenDeath = 0;
    reopenSlot();
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::achievementsMap,
              (std::map<std::string, bool>{{"debugger", true}, {"hype", true}}));
    EXPECT_EQ(Achievements::henchmenDeath, 42);

    // The slot still holds 42. The earlier load took it because the count in memory was 0, whereas
    // 7 stays.
    Achievements::henchmenDeath = 7;
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::henchmenDeath, 7) << "a count in memory is never replaced";
}

TEST_F(AchievementsTest, LoadingJoinsTheOlderListAndKeepsMemoryOverValuesOfTheWrongType) {
    struct Case {
        const char* what;
        Json::Value map;       // null: not stored
        Json::Value unlocked;  // "achievementsUnlocked"; null: not stored
        Json::Value count;
        // The whole map expected after the load. Entries of inMemory that are absent here must be
        // gone.
        std::map<std::string, bool> mapAfter;
        int countAfter;
    };
    // Tells a refused map from an accepted one: "toastie" survives when the stored map is unusable
    // and disappears when a valid one takes its place.
    const std::map<std::string, bool> inMemory = {{"toastie", true}};
    // A usable stored map replaces the one in memory, and the older list is then joined to it.
    // Within a usable map a bad entry is dropped alone, so "hype" with a text is lost while
    // "ur_good" stays. Counts are cut to whole numbers: 12.7 gives 12, true gives 1, and a text
    // leaves 0.
    const std::vector<Case> cases = {
        {"both lists",
         Json::Value::parse(R"({"hype": true})"),
         Json::Value::parse(R"(["ur_bad", "debugger"])"),
         nullptr,
         {{"hype", true}, {"ur_bad", true}, {"debugger", true}},
         0},
        {"a map that is no record", "everything", nullptr, nullptr, inMemory, 0},
        {"a map that is a list", Json::Value::parse("[1, 2]"), nullptr, nullptr, inMemory, 0},
        {"an entry that is no flag",
         Json::Value::parse(R"({"hype": "yes", "ur_good": true})"),
         nullptr,
         nullptr,
         {{"ur_good", true}},
         0},
        {"an older list of the wrong type", nullptr, 5, nullptr, inMemory, 0},
        {"a fractional count", nullptr, nullptr, 12.7, inMemory, 12},
        {"a flag for a count", nullptr, nullptr, true, inMemory, 1},
        {"a text for a count", nullptr, nullptr, "lots", inMemory, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlxSave& slot = reopenSlot();
        // The slot file is the same for all cases, so keys written by an earlier one have to go
        // first. A null in the case then really means that nothing is stored.
        for (const char* key : {"achievementsMap", "achievementsUnlocked", "henchmenDeath"}) slot.remove(key);
        if (!c.map.is_null()) slot.set("achievementsMap", c.map);
        if (!c.unlocked.is_null()) slot.set("achievementsUnlocked", c.unlocked);
        if (!c.count.is_null()) slot.set("henchmenDeath", c.count);
        // Must reach the disk before reopenSlot() below, which throws away the copy in memory.
        ASSERT_TRUE(slot.flush());
        Achievements::achievementsMap = inMemory;
        // A count other than zero would not be replaced, and the stored count would go untested.
        Achievements::henchmenDeath = 0;
        reopenSlot();
        Achievements::loadAchievements();
        EXPECT_EQ(Achievements::achievementsMap, c.mapAfter);
        EXPECT_EQ(Achievements::henchmenDeath, c.countAfter);
    }

    // The last case left inMemory in the map, so finding it again means that loading without a
    // slot changed nothing.
    ClientPrefs::mainSave() = FlxSave();  // no slot bound: nothing to read
    Achievements::loadAchievements();
    EXPECT_EQ(Achievements::achievementsMap, inMemory);
}

TEST_F(AchievementsTest, ScriptsReadTheStateAndCannotStoreAShapeThatBreaksIt) {
    Achievements::registerMembers();
    Achievements::unlockAchievement("hype");
    const Value map = Reflect::getStatic("Achievements", "achievementsMap");
    ASSERT_TRUE(map.isRecord());
    EXPECT_TRUE(map.getRecord()->get("hype").toBool());
    EXPECT_EQ(Reflect::getStatic("Achievements", "achievementsStuff").getArray()->size(), 17u);
    EXPECT_EQ(Reflect::callMethod(Reflect::classValue("Achievements"), "getAchievementIndex", {"toastie"})
                  .value()
                  .toInt(),
              15);

    // A text has the wrong shape for the map, and the table refuses even an array. Both writes
    // must report failure and leave the state as it was.
    EXPECT_FALSE(Reflect::setStatic("Achievements", "achievementsMap", "nothing").isOk());
    EXPECT_FALSE(Reflect::setStatic("Achievements", "achievementsStuff", Value::array()).isOk());
    EXPECT_TRUE(Achievements::isAchievementUnlocked("hype")) << "the refused write kept the map";
    EXPECT_EQ(Achievements::achievementsStuff.size(), 17u);

    // A record of flags is accepted and replaces the map as a whole: "hype", unlocked above, is
    // gone afterwards.
    Value flags = Value::record();
    flags.getRecord()->set("toastie", true);
    EXPECT_TRUE(Reflect::setStatic("Achievements", "achievementsMap", flags).isOk());
    EXPECT_EQ(Achievements::achievementsMap, (std::map<std::string, bool>{{"toastie", true}}));
    // Cut to a whole number, as in loading, so 3.9 becomes 3 and is not rounded up to 4.
    EXPECT_TRUE(Reflect::setStatic("Achievements", "henchmenDeath", 3.9).isOk());
    EXPECT_EQ(Achievements::henchmenDeath, 3);
}
