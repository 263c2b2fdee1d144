#include "play/JesterPause.hpp"

#include "GameplayFixture.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "gfx/FlxAnimation.hpp"
#include "gfx/FlxSprite.hpp"

using namespace gameplaytest;

namespace {

class JesterPauseTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        writeImage("assets/images/pauseAlt/pauseBG.png", 64, 36);
        writeImage("assets/images/pauseAlt/bfLol.png", 8 * 4, 8);
        dir.write("assets/images/pauseAlt/bfLol.xml", atlas(frames("funnyThing", 4)));
        // Four cells of 8 x 8 in one row, one cell for each of the four looks named in the atlas
        // below.
        writeImage("assets/images/pauseAlt/pauseUI.png", 8 * 4, 8);
        // Listed out of order: each button takes its idle look first.
        dir.write("assets/images/pauseAlt/pauseUI.xml",
                  atlas(frames("yellowreplay", 1, 0) + frames("bluereplay", 1, 1) +
                        frames("cancelyellow", 1, 2) + frames("bluecancel", 1, 3)));
        writeMusic("freakyMenu", 0.5);
        writeMusic("song", 2.0);
        // Replay builds its play screen through this factory, so a restart shows up as a rise in
        // PlayStandIn::created. The base TearDown() clears the factory again.
        JesterPause::playStateFactory = [] { return std::make_shared<PlayStandIn>(); };
    }

    // The gag screen replacing a playing song, past its fade-in.
    std::shared_ptr<JesterPause> arrive() {
        bootPlay();
        FlxG::sound.playMusic(Paths::music("song"));
        gag = std::make_shared<JesterPause>();
        harness->pushState(gag);
        run(1.1);
        return gag;
    }
    // The position within the button's animation, not the cell in the sheet: 0 is the blue idle
    // look and 1 the yellow lit one.
    static int look(const FlxSprite& button) { return button.animation.curAnim()->curFrame(); }
    static std::string frameName(const FlxSprite& button) { return button.animation.frameName(); }

    std::shared_ptr<JesterPause> gag;
};

}  // namespace

TEST_F(JesterPauseTest, ArrivesOnReplayAndEitherDirectionTogglesOncePerFrame) {
    arrive();
    EXPECT_FALSE(FlxG::sound.music->playing()) << "the song's music stops on arrival";
    EXPECT_TRUE(gag->replaySelect);
    EXPECT_EQ(frameName(*gag->replayButton), "yellowreplay0000");
    EXPECT_EQ(frameName(*gag->cancelButton), "bluecancel0000");

    // The rows run in order on one screen, each starting from the choice the last one left: true,
    // false, true, false. Two toggles in the last row would end on true and fail.
    const struct {
        std::initializer_list<int> keys;
        bool replayAfter;
    } presses[] = {
        {{FlxKey::LEFT}, false},
        {{FlxKey::RIGHT}, true},
        {{FlxKey::LEFT, FlxKey::RIGHT}, false},  // both at once: one toggle
    };
    for (const auto& p : presses) {
        press(p.keys);
        EXPECT_EQ(gag->replaySelect, p.replayAfter);
        EXPECT_EQ(look(*gag->replayButton), p.replayAfter ? 1 : 0);
        EXPECT_EQ(look(*gag->cancelButton), p.replayAfter ? 0 : 1);
    }
    EXPECT_EQ(frameName(*gag->cancelButton), "cancelyellow0000");
    press(FlxKey::ESCAPE);
    run(1.0);
    EXPECT_EQ(FlxG::state(), gag.get()) << "no way back";
    EXPECT_TRUE(routes.empty());
}

TEST_F(JesterPauseTest, ReplayKeepsTheRunAndCancelClearsItForTheMainMenu) {
    using S = PlayStateStatics;
    for (bool replay : {true, false}) {
        SCOPED_TRACE(replay);
        routes.clear();
        // Set again on each pass, because the cancel pass must start from a dirty run to show that
        // it clears it.
        S::usedPractice = S::changedDifficulty = S::seenCutscene = S::cpuControlled = true;
        S::deathCounter = 5;
        arrive();
        // Read after arrive(), which creates a play screen of its own; only the one made by the
        // replay may count.
        const int before = PlayStandIn::created;
        if (!replay) press(FlxKey::RIGHT);
        press(FlxKey::ENTER);
        run(1.0);
        if (replay) {
            EXPECT_EQ(PlayStandIn::created, before + 1);
            EXPECT_TRUE(routes.empty());
            EXPECT_TRUE(S::usedPractice && S::changedDifficulty && S::seenCutscene && S::cpuControlled);
            EXPECT_EQ(S::deathCounter, 5);
        } else {
            EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{MenuRoutes::Menu::MainMenu});
            EXPECT_FALSE(S::usedPractice || S::changedDifficulty || S::seenCutscene || S::cpuControlled);
            EXPECT_EQ(S::deathCounter, 0);
            // The song stopped on arrival, so music playing now was started by the cancel.
            EXPECT_TRUE(FlxG::sound.music->playing()) << "the menu music";
        }
    }
}
