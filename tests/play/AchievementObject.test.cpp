#include "play/AchievementObject.hpp"

#include "GameplayFixture.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxFrame.hpp"
#include "gfx/FlxText.hpp"
#include "reflect/Reflect.hpp"

using namespace gameplaytest;

namespace {

// The song end of the play screen, as far as achievements take part in it: each id the check
// grants holds the end back for its banner, and the banner's end runs the song end again.
class SongEndStandIn : public PlayStandIn {
public:
    std::shared_ptr<AchievementObject> achievementObj;
    std::shared_ptr<FlxCamera> camOther;
    AchievementContext context;
    bool endingSong = false;
    bool inCutscene = false;
    std::vector<std::pair<std::string, double>> banners;  // id, seconds on the harness clock
    double endedAt = -1;
    Harness* harness = nullptr;

    // Runs once per granted achievement and once more to finish. With no banner up it asks for a
    // new id, and a granted one defers the end. When the check grants nothing, or a banner is
    // still held, the end time is recorded.
    void endSong() {
        endingSong = true;
        if (!achievementObj) {
            if (auto id = Achievements::checkForAchievement(Achievements::SONG_END_IDS, context)) {
                startAchievement(*id);
                return;
            }
        }
        endedAt = harness->time();
    }
    // show() can give back null, as it does for an id outside the table; then nothing is recorded
    // as a banner.
    void startAchievement(const std::string& id) {
        achievementObj = AchievementObject::show(*this, id, camOther, [this] { achievementEnd(); });
        if (achievementObj) banners.emplace_back(id, harness->time());
    }
    void achievementEnd() {
        // Must be cleared before endSong() runs again. With the old banner still held, endSong()
        // would skip the check and a second achievement would never get its banner.
        achievementObj = nullptr;
        if (endingSong && !inCutscene) endSong();
    }
};

class AchievementObjectTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // 5 x 4 cells of 150 x 150.
        writeImage("assets/images/achievementgrid.png", 750, 600);
        // The banner's constructor saves the achievements, so the main slot has to be bound before
        // a test creates one.
        ASSERT_TRUE(ClientPrefs::mainSave().bind("stompin", "quillhound"));
    }
    template <class T>
    static std::shared_ptr<T> member(const AchievementObject& banner, int index) {
        // at() throws on a bad index, and the cast gives null when the member is of another type.
        // The caller therefore has to test the result before using it.
        return std::dynamic_pointer_cast<T>(banner.members.at(index));
    }
};

}  // namespace

TEST_F(AchievementObjectTest, BannerLaysOutBoxTextsAndTheRowsIconCell) {
    bootPlay();
    auto banner = std::make_shared<AchievementObject>("debugger");
    ASSERT_EQ(banner->members.size(), 4u);
    auto box = banner->members[0];
    auto name = member<FlxText>(*banner, 1);
    auto description = member<FlxText>(*banner, 2);
    auto icon = banner->members[3];
    ASSERT_TRUE(name && description);

    EXPECT_EQ(FlxPoint(box->x, box->y), FlxPoint(60, 50));
    EXPECT_EQ(FlxPoint(box->width, box->height), FlxPoint(420, 120));
    EXPECT_EQ(FlxPoint(icon->x, icon->y), FlxPoint(70, 60));
    EXPECT_EQ(FlxPoint(icon->width, icon->height), FlxPoint(100, 100)) << "two thirds of a cell";
    ASSERT_TRUE(icon->frame());
    // The cell follows from the row's index on a grid five cells wide: 16 % 5 = 1 gives x = 150,
    // and 16 / 5 = 3 gives y = 450.
    EXPECT_EQ(icon->frame()->frame.x, 150) << "cell 16: the second of the fourth row";
    EXPECT_EQ(icon->frame()->frame.y, 450);
    EXPECT_EQ(FlxPoint(name->x, name->y), FlxPoint(190, 76));
    EXPECT_EQ(FlxPoint(description->x, description->y), FlxPoint(190, 108));
    EXPECT_EQ(name->text(), "Debugger");
    EXPECT_EQ(description->text(), "Beat the \"Test\" Stage from the Chart Editor.");
    // The text starts at x = 190 and may run to 470, which leaves 10 pixels before the box's right
    // edge at 60 + 420 = 480.
    EXPECT_EQ(name->fieldWidth(), 280);
    for (const auto& m : banner->members) EXPECT_EQ(m->scrollFactor, FlxPoint(0, 0));

    EXPECT_TRUE(banner->cameras.empty()) << "without a camera: the default ones";
    auto camera = std::make_shared<FlxCamera>();
    FlxG::cameras.add(camera, false);
    auto onCamera = std::make_shared<AchievementObject>("hype", camera);
    // This banner is in no screen, so the camera is handed down to its members by an explicit call
    // before they are inspected.
    onCamera->syncMembers();
    for (const auto& m : onCamera->members)
        EXPECT_EQ(m->cameras, std::vector<std::shared_ptr<FlxCamera>>{camera});
}

TEST_F(AchievementObjectTest, CreatingTheBannerSavesTheUnlockedState) {
    bootPlay();
    Achievements::unlockAchievement("hype");
    auto banner = std::make_shared<AchievementObject>("hype");
    // A second save object on the same slot shows what was written out, not what the main save
    // holds in memory.
    FlxSave onDisk;
    ASSERT_TRUE(onDisk.bind("stompin", "quillhound"));
    const Json::Value* map = onDisk.getObject("achievementsMap");
    ASSERT_TRUE(map);
    EXPECT_EQ(Json::getBool(*map, "hype"), true);
}

TEST_F(AchievementObjectTest, FadesInHoldsFadesOutThenFinishesOnce) {
    auto play = bootPlay();
    auto banner = std::make_shared<AchievementObject>("hype");
    play->add(banner);
    int finished = 0;
    struct Step {
        double at;  // seconds after creation
        double alpha;
    };
    // Half alpha marks the middle of a half-second fade, at 0.25 on the way in and 3.25 on the way
    // out. The sample at 2.9 lies late in the hold.
    const std::vector<Step> steps = {{0.25, 0.5}, {0.5, 1}, {2.9, 1}, {3.25, 0.5}, {3.5, 0}};
    double now = 0;
    for (const auto& s : steps) {
        // The steps are absolute times but run() takes a duration, so going from 0.5 to 2.9 runs
        // 2.4 seconds.
        run(s.at - now);
        now = s.at;
        if (s.at == 0.5) banner->onFinish = [&] { ++finished; };  // set late: still called
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(banner->alpha, s.alpha, 0.02);
        EXPECT_EQ(finished, s.at >= 3.5 ? 1 : 0);
    }
    run(2.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(banner->alphaTween, nullptr);
    EXPECT_EQ(play->indexOf(banner), 0) << "stays in the screen, transparent";

    auto early = std::make_shared<AchievementObject>("hype");
    early->onFinish = [&] { ++finished; };
    run(1.0);
    // One second in, the banner is in its hold. The three seconds that follow pass the 3.5 at
    // which it would have called back.
    early->destroy();
    run(3.0);
    EXPECT_EQ(finished, 1) << "destroyed before its end: no call";

    auto silent = std::make_shared<AchievementObject>("ur_good");
    run(4.0);
    EXPECT_EQ(silent->alpha, 0.0) << "no callback set: it just fades";
}

TEST_F(AchievementObjectTest, TwoAchievementsAtOneSongEndShowOneBannerAfterTheOther) {
    FlxTransitionableState::skipNextTransOut = true;
    auto play = std::make_shared<SongEndStandIn>();
    boot(play).step(1, 0.0);
    // endSong() and startAchievement() read the time through this pointer, so it must be set
    // before the song end is called.
    play->harness = harness.get();
    play->camOther = FlxG::cameras.list.back();
    play->context.ratingPercent = 0.5;
    // A rating of 0.5 rules out both "ur_bad", below 0.2, and "ur_good", at 1. Four used keys rule
    // out "two_keys".
    play->context.keysPressed = {true, true, true, true};  // "hype" only
    ClientPrefs::lowQuality = true;
    ClientPrefs::globalAntialiasing = false;  // and "toastie"

    const double start = harness->time();
    // At 0 s "hype" is granted. Its banner ends near 3.5 s and runs the end again, which now
    // passes over "hype" and grants "toastie". That banner ends near 7 s, and the third check
    // finds nothing.
    play->endSong();
    run(10.0);
    // Restored ahead of the assertions, because a failing ASSERT leaves the test at once and these
    // statics would carry over into later tests.
    ClientPrefs::lowQuality = false;
    ClientPrefs::globalAntialiasing = true;

    ASSERT_EQ(play->banners.size(), 2u);
    EXPECT_EQ(play->banners[0].first, "hype") << "in list order";
    EXPECT_EQ(play->banners[1].first, "toastie");
    EXPECT_NEAR(play->banners[0].second - start, 0, 1e-9);
    EXPECT_NEAR(play->banners[1].second - start, 3.5, 2 * FRAME) << "when the first has faded out";
    EXPECT_NEAR(play->endedAt - start, 7.0, 4 * FRAME) << "the song ends after the second";

    // A script asking for a banner of an unknown id gets none, and the song end is not held.
    EXPECT_EQ(AchievementObject::show(*play, "speedrun", nullptr, [] { FAIL() << "called"; }), nullptr);
}

TEST_F(AchievementObjectTest, ScriptsSetTheFinishCallbackByName) {
    bootPlay();
    AchievementObject::registerMembers();
    auto banner = std::make_shared<AchievementObject>("hype");
    int called = 0;
    ASSERT_TRUE(Reflect::setProperty(banner, "onFinish", Value::function([&](std::vector<Value>) {
                                         ++called;
                                         return Value();
                                     }))
                    .isOk());
    EXPECT_TRUE(Reflect::getProperty(banner, "onFinish").isFunction());
    EXPECT_TRUE(Reflect::getProperty(banner, "alphaTween").toBool()) << "fading";
    EXPECT_TRUE(Reflect::getProperty(banner, "alpha").isNumber()) << "the group's own members";
    // The banner was never added to the screen, so the fade and the callback do not depend on
    // membership. The 3.6 seconds just pass its 3.5-second life.
    run(3.6);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(Reflect::getProperty(banner, "alphaTween").toBool());
}
