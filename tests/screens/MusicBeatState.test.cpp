#include "screens/MusicBeatState.hpp"

#include <vector>

#include "AppcoreFixture.hpp"
#include "reflect/Reflect.hpp"
#include "screens/MusicBeatSubstate.hpp"

namespace {

// Records every step and beat raised.
class BeatScreen : public MusicBeatState {
public:
    std::vector<int> steps, beats;
    void stepHit() override {
        steps.push_back(curStep);
        MusicBeatState::stepHit();
    }
    void beatHit() override { beats.push_back(curBeat); }
};

class BeatOverlay : public MusicBeatSubstate {
public:
    std::vector<int> steps;
    void stepHit() override {
        steps.push_back(curStep);
        MusicBeatSubstate::stepHit();
    }
};

}  // namespace

class MusicBeatStateTest : public AppcoreTest {
protected:
    std::shared_ptr<BeatScreen> screen;
    void bootScreen() {
        FlxTransitionableState::skipNextTransOut = true;  // no fade-in overlay holding the screen still
        screen = std::make_shared<BeatScreen>();
        boot(screen).step(1, 0.0);
        screen->steps.clear();
        screen->beats.clear();
    }
    // One frame at a song position (ms).
    void at(double position) {
        Conductor::songPosition = position;
        harness->step(1, FRAME);
    }
};

TEST_F(MusicBeatStateTest, RaisesEachNewStepAboveZeroOnceAndEveryFourthAsABeat) {
    bootScreen();
    // 100 BPM: 150 ms a step.
    struct Case {
        double position;
        int step, beat;
        std::vector<int> stepsSoFar, beatsSoFar;
    };
    const std::vector<Case> cases = {
        {-1, -1, -1, {}, {}},        // before the music: nothing raised
        {0, 0, 0, {}, {}},           // step 0 raises nothing
        {149.9, 0, 0, {}, {}},       //
        {150, 1, 0, {1}, {}},        // a new step
        {160, 1, 0, {1}, {}},        // the same step again: nothing
        {450, 3, 0, {1, 3}, {}},     //
        {750, 5, 1, {1, 3, 5}, {}},  // 3 -> 5 skips step 4: one stepHit, no beatHit
        {1200, 8, 2, {1, 3, 5, 8}, {2}},
        {0, 0, 0, {1, 3, 5, 8}, {2}},  // back to 0 (restart): still nothing for step 0
        {600, 4, 1, {1, 3, 5, 8, 4}, {2, 1}},
    };
    for (const auto& c : cases) {
        at(c.position);
        SCOPED_TRACE(c.position);
        EXPECT_EQ(screen->curStep, c.step);
        EXPECT_EQ(screen->curBeat, c.beat);
        EXPECT_EQ(screen->steps, c.stepsSoFar);
        EXPECT_EQ(screen->beats, c.beatsSoFar);
    }
}

TEST_F(MusicBeatStateTest, CountsFromTheTempoChangeInForceAcrossABpmChange) {
    bootScreen();
    Conductor::bpmChangeMap = {{32, 4000, 150}};
    Conductor::changeBPM(150);  // 100 ms a step
    at(3999);                   // before the change: counted from 0
    EXPECT_EQ(screen->curStep, 39);
    at(4250);  // 32 + floor(250 / 100)
    EXPECT_EQ(screen->curStep, 34);
    EXPECT_EQ(screen->curBeat, 8);
    EXPECT_EQ(screen->steps, (std::vector<int>{39, 34}));
    EXPECT_TRUE(screen->beats.empty());  // neither 39 nor 34 is a multiple of 4
    at(4400);
    EXPECT_EQ(screen->steps.back(), 36);
    EXPECT_EQ(screen->beats, std::vector<int>{9});
}

TEST_F(MusicBeatStateTest, ScreenSubtractsTheNoteOffsetAndOverlayDoesNot) {
    bootScreen();
    ClientPrefs::noteOffset = 20;
    auto overlay = std::make_shared<BeatOverlay>();
    screen->persistentUpdate = true;  // both run while the overlay is open
    screen->openSubState(overlay);
    at(150);
    EXPECT_EQ(overlay->curStep, 1);
    EXPECT_EQ(screen->curStep, 0);
    at(169);
    EXPECT_EQ(screen->curStep, 0);
    at(170);
    EXPECT_EQ(screen->curStep, 1);
    EXPECT_EQ(overlay->steps, std::vector<int>{1});
    EXPECT_EQ(screen->steps, std::vector<int>{1});
}

TEST_F(MusicBeatStateTest, ScreenTracksNoStepsWhileAnOverlayIsOpenAndCatchesUpAfter) {
    bootScreen();
    auto overlay = std::make_shared<BeatOverlay>();
    screen->openSubState(overlay);
    at(0);  // the overlay opens after the screen's update of this frame
    at(300);
    at(450);
    EXPECT_EQ(screen->curStep, 0);
    EXPECT_EQ(overlay->steps, (std::vector<int>{2, 3}));
    overlay->close();
    at(460);  // the close takes effect in this frame's update, after the screen's turn
    at(470);
    EXPECT_EQ(screen->curStep, 3);
    EXPECT_EQ(screen->steps, std::vector<int>{3});
}

TEST_F(MusicBeatStateTest, ScriptsReadPlayerOnesControlsThroughScreensAndOverlays) {
    bindDefaultKeys();
    auto screen = std::make_shared<BeatScreen>();
    auto overlay = std::make_shared<BeatOverlay>();
    for (const Value& controls :
         {Reflect::getProperty(screen, "controls"), Reflect::getProperty(overlay, "controls")}) {
        ASSERT_TRUE(controls.isObject());
        EXPECT_EQ(controls.getObject(), PlayerSettings::player1->controls);
    }
    EXPECT_FALSE(Reflect::setProperty(screen, "controls", Value()).isOk());
    EXPECT_EQ(screen->controls(), PlayerSettings::player1->controls);
}
