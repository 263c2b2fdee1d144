#include "menus/FlashingState.hpp"

#include "app/CoolUtil.hpp"
#include "menus/OutdatedState.hpp"
#include "menus/TitleState.hpp"
#include "screens/AppcoreFixture.hpp"

namespace {
class MenuStandIn : public MusicBeatState {};
}  // namespace

class WarningScreenTest : public AppcoreTest {
protected:
    void SetUp() override {
        AppcoreTest::SetUp();
        bindDefaultKeys();
        ASSERT_TRUE(ClientPrefs::mainSave().bind("stompin", "quillhound"));
        ClientPrefs::flashing = true;
        CoolUtil::urlOpener = [this](const std::string& url) { opened.push_back(url); };
    }
    void TearDown() override {
        CoolUtil::urlOpener = nullptr;
        OutdatedState::mainMenuFactory = nullptr;
        AppcoreTest::TearDown();
    }
    // Waits out the fade-in (input is ignored under it), then presses the keys in one frame.
    void answer(const std::vector<int>& keys) {
        harness->step(62, FRAME);
        for (int key : keys) tap(key);
        harness->step(1, FRAME);
        for (int key : keys) release(key);
    }
    int framesUntilTitle(int limit = 300) {
        int frames = 0;
        while (!current<TitleState>() && frames < limit) {
            harness->step(1, FRAME);
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> opened;
};

TEST_F(WarningScreenTest, FlashingNoticeAnswersOnEveryVisit) {
    struct Visit {
        std::vector<int> keys;
        bool flashingAfter;
        double secondsToTitle;  // 1 s flicker + 0.5 s wait, or the 1 s fade of the text
    };
    const std::vector<Visit> visits = {
        {{FlxKey::ENTER}, false, 1.5},
        {{FlxKey::ESCAPE}, true, 1.0},                 // a second visit in the same run still answers
        {{FlxKey::ENTER, FlxKey::ESCAPE}, true, 1.0},  // both at once count as BACK
    };
    boot(std::make_shared<TitleState>()).step(1, 0.0);
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.secondsToTitle);
        ClientPrefs::flashing = true;
        auto notice = std::make_shared<FlashingState>();
        harness->pushState(notice);
        ASSERT_EQ(FlxG::state(), notice.get());
        EXPECT_FALSE(FlashingState::leftState);
        answer(visit.keys);
        ASSERT_TRUE(FlashingState::leftState);
        EXPECT_EQ(ClientPrefs::flashing, visit.flashingAfter);
        // Presses while leaving change nothing.
        tap(FlxKey::ESCAPE);
        harness->step(1, FRAME);
        release(FlxKey::ESCAPE);
        const int frames = framesUntilTitle();
        EXPECT_NEAR(frames * FRAME, visit.secondsToTitle, 3 * FRAME);
        // Both skip flags: no fade-out before the title and no fade-in on it.
        EXPECT_EQ(FlxG::state()->subState, nullptr);
        EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
        EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
    }
    FlxSave onDisk;
    ASSERT_TRUE(onDisk.bind("stompin", "quillhound"));
    EXPECT_EQ(onDisk.getBool("flashing"), false);  // saved by the ENTER visit
}

TEST_F(WarningScreenTest, OutdatedNoticeOpensTheReleasePageForAcceptAndBack) {
    EXPECT_NE(OutdatedState::noticeText().find("Nimbus Engine (0.4.2),\n\n\t\t\tplease update to !"),
              std::string::npos);
    OutdatedState::mainMenuFactory = [] { return std::make_shared<MenuStandIn>(); };
    boot(std::make_shared<TitleState>()).step(1, 0.0);
    for (int key : {FlxKey::ENTER, FlxKey::ESCAPE}) {
        SCOPED_TRACE(key);
        opened.clear();
        harness->pushState(std::make_shared<OutdatedState>());
        answer({key});
        EXPECT_EQ(opened, std::vector<std::string>{OutdatedState::RELEASES_PAGE});
        // 1 s text fade, then the usual 0.7 s fade-out.
        int frames = 0;
        while (!dynamic_cast<MenuStandIn*>(FlxG::state()) && frames < 300) {
            harness->step(1, FRAME);
            ++frames;
        }
        EXPECT_NEAR(frames * FRAME, 1.7, 4 * FRAME);
    }
}
