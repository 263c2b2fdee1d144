// The play screen's set-up, stages, HUD and note rules on small fixture trees.
#include <cmath>

#include "PlayFixture.hpp"
#include "app/AttachedSprite.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/ColorSwap.hpp"
#include "characters/DialogueBox.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/Note.hpp"
#include "play/StrumNote.hpp"
#include "play/stages/ConvoyStage.hpp"
#include "play/stages/HarborStage.hpp"
#include "play/stages/MallStage.hpp"
#include "play/stages/SchoolEvilStage.hpp"
#include "play/stages/SchoolStage.hpp"
#include "play/stages/SpookyStage.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Registry.hpp"
#include "tween/NumTween.hpp"
#include "ui/FlxBar.hpp"

namespace {

// SetUp stops short of starting a screen, unlike the fixture of the property tests. Preferences
// and PlayState statics can therefore be set first and take effect while the screen is built, and
// one test can play several screens in a row.
class PlayStateTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        boot();
    }

    // The chart is the smallest that plays: one section without notes, 100 BPM, scroll speed 1. An
    // empty stage text leaves the choice of stage to the song's name.
    std::shared_ptr<PlayState> playStage(const std::string& stage, const std::string& song = "Test Song") {
        return play(chart(song, Json::Value::array({section(false, Json::Value::array())}), 100, 1, stage));
    }
};

}  // namespace

TEST_F(PlayStateTest, StageComesFromTheChartElseFromTheSongFolder) {
    // An empty stage field falls back on the folder name of the song ("Velvet Night").
    auto velvet = playStage("", "Velvet Night");
    // Nothing in the chart names this stage, so it can only have come from the song.
    EXPECT_EQ(PlayState::curStage, "convoy");
    EXPECT_EQ(PlayState::SONG->player3(), "gf-car") << "the girlfriend's fallback is written back";
    // The stage field wins over the table.
    playStage("cave", "Monster");
    EXPECT_EQ(PlayState::curStage, "cave");
}

// Each row asks a stage object for the girlfriend it falls back on. "stage", "harbor" and "cave"
// share the plain "gf"; the others have one of their own.
TEST_F(PlayStateTest, GirlfriendFallbackFollowsTheStage) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"convoy", "gf-car"},
        {"mall", "gf-christmas"},
        {"mallEvil", "gf-christmas"},
        {"school", "gf-pixel"},
        {"schoolEvil", "gf-pixel"},
        {"stage", "gf"},
        {"harbor", "gf"},
        {"cave", "gf"},
    };
    // The screen is constructed but never pushed, so no stage is played here: girlfriend() has to
    // answer from the stage object alone.
    auto screen = std::make_shared<PlayState>();
    for (const auto& [stage, gf] : table) EXPECT_EQ(screen->builtInStage(stage).girlfriend(), gf) << stage;
}

TEST_F(PlayStateTest, EachBuiltInStageBuildsItsPropsWithAndWithoutLowQuality) {
    // A row passes when present holds and absent does not. Rows whose present simply returns true
    // rest on the prop count and on the checks shared by all stages.
    struct Case {
        std::string stage;
        bool low;
        size_t props;  // props kept in stageProps (not the named fields' groups)
        std::function<bool(PlayState&)> present;
        std::function<bool(PlayState&)> absent;
    };
    // Stands in for absent where a row has nothing that must be missing. It returns false because
    // the loop expects absent to be false.
    auto none = [](PlayState&) { return false; };
    const std::vector<Case> cases = {
        {"stage", false, 5, [](PlayState&) { return true; }, none},
        {"stage", true, 2, [](PlayState&) { return true; }, none},
        {"cave", false, 2, [](PlayState&) { return true; }, none},
        {"spooky", false, 1,
         [](PlayState& s) {
             auto& spooky = s.builtInStage<SpookyStage>();
             return spooky.halloweenBG && spooky.halloweenWhite;
         },
         none},
        {"spooky", true, 1,
         [](PlayState& s) {
             auto& spooky = s.builtInStage<SpookyStage>();
             return spooky.halloweenBG && spooky.halloweenWhite;
         },
         none},
        {"harbor", false, 5,
         [](PlayState& s) {
             auto& harbor = s.builtInStage<HarborStage>();
             return harbor.harborTrain && harbor.trainSound && harbor.harborCityLights->length() == 5 &&
                    harbor.harborCityLightsEvent->length() == 5;
         },
         none},
        {"harbor", true, 3,
         [](PlayState& s) {
             auto& harbor = s.builtInStage<HarborStage>();
             return harbor.harborTrain && harbor.harborCityLights->length() == 5;
         },
         none},
        {"convoy", false, 8,
         [](PlayState& s) {
             auto& convoy = s.builtInStage<ConvoyStage>();
             return convoy.convoy && convoy.fastCar && convoy.convoyMetalPole && convoy.bgConvoy &&
                    convoy.grpConvoyDancers->length() == 5 && convoy.grpConvoyParticles->length() == 1;
         },
         none},
        {"convoy", true, 3,
         [](PlayState& s) {
             auto& convoy = s.builtInStage<ConvoyStage>();
             return convoy.convoy && convoy.fastCar;
         },
         [](PlayState& s) {
             auto& convoy = s.builtInStage<ConvoyStage>();
             // The pointers themselves are tested, so under low quality the groups must not be
             // created at all; an empty group would fail the row.
             return convoy.convoyMetalPole || convoy.grpConvoyDancers || convoy.grpConvoyParticles;
         }},
        {"mall", false, 7,
         [](PlayState& s) {
             auto& mall = s.builtInStage<MallStage>();
             return mall.upperBoppers && mall.bottomBoppers && mall.santa;
         },
         none},
        {"mall", true, 5,
         [](PlayState& s) {
             auto& mall = s.builtInStage<MallStage>();
             return mall.bottomBoppers && mall.santa;
         },
         [](PlayState& s) {
             auto& mall = s.builtInStage<MallStage>();
             // The cast is needed because a smart pointer turns into a bool only explicitly.
             // Without it the lambda would return the pointer, which std::function<bool> does not
             // accept.
             return static_cast<bool>(mall.upperBoppers);
         }},
        {"mallEvil", false, 3, [](PlayState&) { return true; }, none},
        {"school", false, 7,
         [](PlayState& s) {
             auto& school = s.builtInStage<SchoolStage>();
             return static_cast<bool>(school.bgGirls);
         },
         none},
        {"school", true, 4, [](PlayState&) { return true; },
         [](PlayState& s) {
             auto& school = s.builtInStage<SchoolStage>();
             return static_cast<bool>(school.bgGirls);
         }},
        {"schoolEvil", false, 2,
         [](PlayState& s) {
             auto& evil = s.builtInStage<SchoolEvilStage>();
             // The ghouls are loaded with the stage but start hidden, so finding the object is not
             // enough.
             return evil.bgGhouls && !evil.bgGhouls->visible;
         },
         none},
        {"schoolEvil", true, 1, [](PlayState&) { return true; },
         [](PlayState& s) {
             auto& evil = s.builtInStage<SchoolEvilStage>();
             return static_cast<bool>(evil.bgGhouls);
         }},
    };
    for (const auto& c : cases) {
        // Set before the screen is played, because the stage picks its props while it is built.
        // Each row sets the flag again, so a low quality row does not leak into the next one.
        ClientPrefs::lowQuality = c.low;
        auto state = playStage(c.stage);
        SCOPED_TRACE(c.stage + (c.low ? " (low quality)" : ""));
        EXPECT_EQ(PlayState::curStage, c.stage);
        EXPECT_EQ(state->stageProps.size(), c.props);
        EXPECT_TRUE(c.present(*state));
        EXPECT_FALSE(c.absent(*state));
        // The characters and the HUD stand on every stage.
        EXPECT_TRUE(state->boyfriend && state->dad && state->gf && state->healthBar && state->scoreTxt);
        EXPECT_FALSE(state->gf->visible) << "the girlfriend starts hidden";
        // The pixel week dies in its own look and music.
        const bool pixel = c.stage == "school" || c.stage == "schoolEvil";
        // These names are statics, so they outlive a screen and must be right after each start.
        // The pixel set belongs to the two school stages; mallEvil keeps the usual one.
        EXPECT_EQ(GameOverSubstate::characterName, pixel ? "bf-pixel-dead" : "bfquelmor");
        EXPECT_EQ(GameOverSubstate::deathSoundName, pixel ? "bsx_loss_sfx-pixel" : "bsx_loss_sfx");
        EXPECT_EQ(GameOverSubstate::loopSoundName, pixel ? "gameOver-pixel" : "gameOver");
        EXPECT_EQ(GameOverSubstate::endSoundName, pixel ? "gameOverEnd-pixel" : "gameOverEnd");
    }
}

// The train moves in fixed steps, not by a distance per frame. Two frame rates are run against the
// same expectations, since code that moved it once a frame would be four times as fast at 240
// frames a second as at 60.
TEST_F(PlayStateTest, TheTrainPassesEightCarsInStepsOf24PerSecondAndResets) {
    for (const double dt : {1.0 / 60, 1.0 / 240}) {
        auto state = playStage("harbor");
        auto& harbor = state->builtInStage<HarborStage>();
        // The fixture has no train sound: a sound that cannot play still lets the train come.
        harbor.trainStart();
        ASSERT_TRUE(harbor.trainMoving);
        ASSERT_TRUE(harbor.startedMoving);
        int wraps = 0, steps = 0;
        double lastX = harbor.harborTrain->x;
        double seconds = 0;
        // The limit of ten simulated seconds ends the loop if the train never stops; the check on
        // trainMoving below then fails and the test does not hang.
        while (harbor.trainMoving && seconds < 10) {
            // Only the stage is updated, not the whole screen, so dt is chosen freely here and the
            // rest of the game stands still.
            state->stage().update(dt);
            seconds += dt;
            const double x = harbor.harborTrain->x;
            if (x != lastX) ++steps;
            // A wrap is a jump to the right that lands exactly on -1150. The final reset also
            // jumps right, to the screen width plus 200, and the exact position keeps it from
            // being counted as a ninth car.
            if (x > lastX && x == -1150) ++wraps;
            lastX = x;
        }
        EXPECT_EQ(wraps, 8) << dt;
        EXPECT_FALSE(harbor.trainMoving);
        // After eight cars the count is back at 8, the value a fresh stage starts with, so the
        // next train is as long as this one.
        EXPECT_EQ(harbor.trainCars, 8);
        EXPECT_FALSE(harbor.trainFinishing);
        EXPECT_EQ(harbor.harborTrain->x, FlxG::width + 200);
        EXPECT_TRUE(state->gf->specialAnim) << "the girlfriend's hair falls";
        // About 24 steps a second whatever the frame rate (the step waits for a whole 1/24 s).
        EXPECT_NEAR(steps / seconds, 24, 24 * 0.25) << dt;
    }
}

TEST_F(PlayStateTest, TheFastCarDrivesOnceUntilItsResetAndNeverAtInfiniteSpeed) {
    auto state = playStage("convoy");
    auto& convoy = state->builtInStage<ConvoyStage>();
    EXPECT_EQ(convoy.fastCar->x, -12600);
    // A speed worked out by dividing by the frame time would be infinite here. The car still has
    // to get a finite speed to the right.
    FlxG::elapsed = 0;  // a frame of no time
    convoy.fastCarDrive();
    EXPECT_TRUE(std::isfinite(convoy.fastCar->velocity.x));
    EXPECT_GT(convoy.fastCar->velocity.x, 0);
    EXPECT_FALSE(convoy.fastCarCanDrive);
    ASSERT_TRUE(convoy.carTimer);
    harness_->step(60, FRAME);  // 1 s: still driving
    EXPECT_FALSE(convoy.fastCarCanDrive);
    // 60 + 61 frames make 121, just over two seconds. The car may therefore not be ready after one
    // second but has to be back by 2.02 s, at its starting place and with the timer released.
    harness_->step(61, FRAME);
    EXPECT_TRUE(convoy.fastCarCanDrive);
    EXPECT_EQ(convoy.fastCar->x, -12600);
    EXPECT_FALSE(convoy.carTimer);
}

// All four pairs of the two preferences are played on a new screen each. The zoom preference may
// touch only the cameras and the flash preference only the white sprite, so a mix-up of the two
// shows in the mixed rows.
TEST_F(PlayStateTest, LightningFollowsTheZoomAndFlashPreferences) {
    for (const bool zooms : {true, false}) {
        for (const bool flashing : {true, false}) {
            ClientPrefs::camZooms = zooms;
            ClientPrefs::flashing = flashing;
            auto state = playStage("spooky");
            auto& spooky = state->builtInStage<SpookyStage>();
            // Switched on in all four rows, so that a missing zoom can only come from the
            // preference.
            state->camZooming = true;
            const double zoom = state->camGame->zoom, hud = state->camHUD->zoom;
            state->curBeat = 12;
            spooky.lightningStrikeShit();
            SCOPED_TRACE(std::string(zooms ? "zooms" : "no zooms") +
                         (flashing ? ", flashing" : ", no flashing"));
            EXPECT_EQ(spooky.lightningStrikeBeat, 12);
            // The offset is checked as a range from 8 to 24, not as one number, because the strike
            // may pick a different value each time.
            EXPECT_GE(spooky.lightningOffset, 8);
            EXPECT_LE(spooky.lightningOffset, 24);
            // Both zooms are compared with the values read before the strike: the game camera
            // gains 0.015 and the HUD 0.03, twice as much. Without the preference neither may
            // move.
            EXPECT_NEAR(state->camGame->zoom - zoom, zooms ? 0.015 : 0, 1e-9);
            EXPECT_NEAR(state->camHUD->zoom - hud, zooms ? 0.03 : 0, 1e-9);
            EXPECT_NEAR(spooky.halloweenWhite->alpha, flashing ? 0.4 : 0, 1e-9);
        }
    }
}

TEST_F(PlayStateTest, TheConvoyKillRunsItsFourStatesOnceAndCountsOneDeath) {
    auto state = playStage("convoy");
    auto& convoy = state->builtInStage<ConvoyStage>();
    // The counter is a static that may already hold deaths from elsewhere, so the test compares
    // the difference and not a total.
    const int deaths = Achievements::henchmenDeath;
    convoy.killHenchmen();
    convoy.killHenchmen();  // refused: a kill is running
    EXPECT_EQ(Achievements::henchmenDeath, deaths + 1);
    EXPECT_EQ(convoy.convoyKillingState, 1);
    EXPECT_TRUE(convoy.convoyMetalPole->visible);

    // Holds each state once, in the order it was entered, starting with the 1 that killHenchmen
    // has just set. The loop ends on the return to 0, or after 20 seconds if a state never ends.
    std::vector<int> states = {1};
    size_t mostParticles = 0;
    for (int frame = 0; frame < 60 * 20 && !(states.back() == 0); ++frame) {
        state->stage().update(FRAME);
        if (convoy.convoyKillingState != states.back()) states.push_back(convoy.convoyKillingState);
        // Particles come and go during the kill, so the highest count is kept: 1 from the start
        // plus 2 dancers times 4 parts makes the 9 expected below.
        mostParticles = std::max(mostParticles, convoy.grpConvoyParticles->members.size());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(convoy.bgConvoy->x, -150);
    // Two dancers throw four parts each (beside the first, almost transparent blood).
    EXPECT_EQ(mostParticles, 9u);
    // The dancers have to be back in their row when the kill is over: -150 + 280 puts the first at
    // 130, and steps of 370 put the rest at 500, 870, 1240 and 1610.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(convoy.grpConvoyDancers->members[i]->x, -150 + 280 + 370 * i, 1) << i;
    // Under low quality, or without violence, nothing happens.
    ClientPrefs::violence = false;
    // The preference was switched off while the stage was already running, so it has to be read at
    // the moment of the call and not when the stage was built.
    convoy.killHenchmen();
    EXPECT_EQ(convoy.convoyKillingState, 0);
}

TEST_F(PlayStateTest, AStagesNamesOnThePlayScreenReachTheStageObjectOrItsDefaults) {
    // On its own stage a name reaches the object the stage code moves.
    auto state = playStage("harbor");
    // This refers to the stage of the first screen. state is given a new screen further down, so
    // harbor must not be used after that point.
    auto& harbor = state->builtInStage<HarborStage>();
    EXPECT_TRUE(Reflect::setProperty(state, "harborTrain.x", 123).isOk());
    EXPECT_EQ(harbor.harborTrain->x, 123);
    EXPECT_TRUE(Reflect::setProperty(state, "trainCars", 3).isOk());
    EXPECT_EQ(harbor.trainCars, 3);
    // On another stage the names read their defaults, and a write is kept.
    struct Case {
        const char* name;
        Value read;
    };
    state = playStage("stage");
    // Number and flag names read the starting values of their stages, while object names read null
    // because nothing was created. Scripts written for one stage can therefore read these names on
    // another.
    for (const Case& c : {Case{"trainCars", 8}, Case{"lightningOffset", 8}, Case{"fastCarCanDrive", true},
                          Case{"harborTrain", Value()}, Case{"santa", Value()}, Case{"heyTimer", 0.0}}) {
        EXPECT_EQ(Reflect::getProperty(state, c.name), c.read) << c.name;
    }
    EXPECT_TRUE(Reflect::setProperty(state, "convoyKillingState", 2).isOk());
    EXPECT_EQ(Reflect::getProperty(state, "convoyKillingState"), Value(2));
    // Five is the prop count of "stage" itself at full quality. Reading and writing the other
    // stages' names must not add their sprites to the screen.
    EXPECT_EQ(state->stageProps.size(), 5u) << "no other stage was built";
}

// The window is 1500 ms, divided by the speed when that is below 1. The speed is rounded to two
// decimals first: 1.004 counts as 1 and gives 1500, 0.994 counts as 0.99 and gives about 1515.15,
// and 0.5 gives 3000.
TEST_F(PlayStateTest, NotesSpawnInsideTheWindowAheadOfTheirTime) {
    struct Case {
        double speed;
        double window;
    };
    for (const Case c :
         {Case{0.5, 3000}, Case{1, 1500}, Case{1.004, 1500}, Case{2.5, 1500}, Case{0.994, 1500 / 0.99}}) {
        auto state =
            play(chart("Window", Json::Value::array({section(false, Json::Value::array())}), 100, c.speed));
        EXPECT_NEAR(state->spawnWindow(), c.window, 1e-9) << c.speed;
    }
    auto state = playStage("stage");
    Conductor::songPosition = 1000;
    // With the clock at 1000 the notes lie 1499 and 1500 ms ahead, one on each side of the limit.
    // The nearer one comes first in the list, as spawning takes notes from the queue in time
    // order.
    state->unspawnNotes = {std::make_shared<Note>(2499, 0), std::make_shared<Note>(2500, 1)};
    state->spawnNotes();
    EXPECT_EQ(state->notes->countLiving(), 1) << "1499 ms ahead spawns, 1500 ms does not";
    EXPECT_EQ(state->unspawnNotes.size(), 1u);
}

TEST_F(PlayStateTest, ReceptorsAndHudFollowDownScrollAndMiddleScroll) {
    struct Case {
        bool down, middle;
        std::vector<double> opponentX, playerX;
        double rowY, timeY, healthY;
    };
    const double h = 720;
    // The receptors stand 112 apart, starting 50 to the right of the strum line: 42 + 50 = 92 for
    // the opponent, and 640 more, 732, for the player. Middle scroll moves the line to -278, which
    // gives -228 and 412.
    const std::vector<Case> cases = {
        {false, false, {92, 204, 316, 428}, {732, 844, 956, 1068}, 50, 20, h * 0.89},
        {true, false, {92, 204, 316, 428}, {732, 844, 956, 1068}, h - 150, h - 45, h * 0.11},
        {false, true, {-228, -116, -4, 108}, {412, 524, 636, 748}, 50, 20, h * 0.89},
        {true, true, {-228, -116, -4, 108}, {412, 524, 636, 748}, h - 150, h - 45, h * 0.11},
    };
    for (const auto& c : cases) {
        ClientPrefs::downScroll = c.down;
        ClientPrefs::middleScroll = c.middle;
        PlayState::isStoryMode = true;  // receptors shown at once, no fade-in tween
        auto state = playStage("stage");
        SCOPED_TRACE(std::string(c.down ? "down" : "up") + (c.middle ? ", middle" : ""));
        EXPECT_EQ(state->strumLine->x, c.middle ? -278 : 42);
        EXPECT_EQ(state->strumLine->y, c.rowY);
        // Four receptors for each side. This is an ASSERT because the loop below indexes the
        // groups and would read past their end if a row were missing.
        ASSERT_EQ(state->strumLineNotes->length(), 8);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(state->opponentStrums->members[i]->x, c.opponentX[i]);
            EXPECT_EQ(state->playerStrums->members[i]->x, c.playerX[i]);
            EXPECT_EQ(state->playerStrums->members[i]->y, c.rowY);
            // Middle scroll hides the opponent's row but still places it, so its positions are
            // checked in all four cases.
            EXPECT_EQ(state->opponentStrums->members[i]->visible, !c.middle);
        }
        EXPECT_EQ(state->timeTxt->y, c.timeY);
        EXPECT_EQ(state->healthBarBG->y, c.healthY);
        // The text is placed relative to the time bar: 55 below its top with up-scroll, 78 above
        // it with down-scroll, where the bar sits at the bottom edge and leaves no room
        // underneath.
        EXPECT_EQ(state->botplayTxt->y, c.down ? state->timeBarBG->y - 78 : state->timeBarBG->y + 55);
        // The health bar's two colours meet in its middle at the starting health.
        EXPECT_DOUBLE_EQ(state->healthBar->percent(), 50);
    }
}

TEST_F(PlayStateTest, HeldNotesBecomeStretchedPiecesUpToTheSongsEnd) {
    // 100 BPM: a step is 150 ms. Speed 1.236 counts as 1.24.
    const double step = 150, speed = 1.24;
    // Each entry is time, lane and hold length. A hold of at least one whole step gives its whole
    // steps plus one piece: 375 / 150 is 2.5, so two steps and three pieces, while 100 / 150 has
    // no whole step and gives none.
    auto entries = Json::Value::array({
        Json::Value::array({1000, 0, 0}),     // no hold
        Json::Value::array({2000, 1, 100}),   // shorter than a step: no pieces
        Json::Value::array({3000, 2, 150}),   // one step: two pieces
        Json::Value::array({4000, 3, 375}),   // 2.5 steps: three pieces
        Json::Value::array({3500, 5, 1e12}),  // corrupt: stops at the song's end
    });
    auto state =
        play(chart("Holds", Json::Value::array({section(true, entries), section(true, Json::Value::array())}),
                   100, 1.236));
    // Collects the player's pieces by lane. Lanes 0 and 1 are checked with count, because indexing
    // a map with a missing key would add an empty entry.
    std::map<int, std::vector<std::shared_ptr<Note>>> pieces;
    for (auto& n : state->unspawnNotes)
        if (n->isSustainNote && n->mustPress) pieces[n->noteData].push_back(n);
    EXPECT_EQ(pieces.count(0), 0u);
    EXPECT_EQ(pieces.count(1), 0u);
    ASSERT_EQ(pieces[2].size(), 2u);
    ASSERT_EQ(pieces[3].size(), 3u);
    // Each piece lies one step after the one before, and all are late by step / speed, about
    // 120.97 ms. For lane 3 that gives 4120.97, 4270.97 and 4420.97.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pieces[3][k]->strumTime, 4000 + step * k + step / speed, 1e-6) << k;
    // Every piece but the last is stretched over one step of scrolling; the end keeps its size.
    const double stretch = step / 100 * 1.05 * 1.236;
    // 150 / 100 * 1.05 * 1.236 is 1.9467. With the rounded speed it would be 1.953, far outside
    // the tolerance.
    EXPECT_NEAR(pieces[3][0]->scale.y, stretch, 1e-9);
    EXPECT_NEAR(pieces[3][1]->scale.y, stretch, 1e-9);
    EXPECT_NEAR(pieces[3][2]->scale.y, 1, 1e-9);
    EXPECT_EQ(pieces[3][0]->prevNote()->isSustainNote, false) << "the first piece chains to its head";
    // Lane 5 of a player section is the opponent's lane 1; its hold stops at the chart's end
    // (two sections of 16 steps: 4800 ms), so 3500 ms + 8 steps is its last piece.
    size_t corrupt = 0;
    double lastPiece = 0;
    for (auto& n : state->unspawnNotes)
        if (n->isSustainNote && !n->mustPress) {
            ++corrupt;
            lastPiece = std::max(lastPiece, n->strumTime);
            EXPECT_EQ(n->noteData, 1);
        }
    // From 3500 to the chart's end at 4800 there are 1300 ms, or eight whole steps, and one piece
    // more makes nine. The last lies at about 4821 ms, inside the bound checked next. Without the
    // stop, a hold of 1e12 ms would ask for billions of pieces.
    EXPECT_EQ(corrupt, 9u);
    EXPECT_LE(lastPiece, 4800 + step);
    // Player pieces sit over the player's row, half the screen to the right of the opponent's.
    EXPECT_NEAR(pieces[3][0]->x - pieces[3][0]->offsetX, 42 + 50 + 112 * 3 + 640, 1e-9);
}

// A gap of exactly 20 ms in either direction is still accepted; 20.5 is not. needsResync is static
// and takes both times as arguments, so no screen is needed here.
TEST_F(PlayStateTest, TheMusicIsRealignedOnlyPast20Ms) {
    struct Case {
        double music, song;
        bool resync;
    };
    for (const Case c : {Case{1020, 1000, false}, Case{980, 1000, false}, Case{1020.5, 1000, true},
                         Case{979.5, 1000, true}, Case{1000, 1000, false}})
        EXPECT_EQ(PlayState::needsResync(c.music, c.song), c.resync) << c.music << " vs " << c.song;
}

// The bad speeds are zero, a negative number, a text and a missing key. A speed of 0 would
// otherwise end up as a divisor in the spawn window.
TEST_F(PlayStateTest, AChartSpeedThatIsNoPositiveNumberPlaysAt1) {
    for (const Json::Value& bad : {Json::Value(0), Json::Value(-2), Json::Value("fast"), Json::Value()}) {
        auto song = chart("Speedless", Json::Value::array({section(false, Json::Value::array())}));
        if (bad.is_null())
            song->json().erase("speed");
        else
            song->json()["speed"] = bad;
        // Emptied on each round, so that a warning logged for the previous value cannot satisfy
        // the check for this one.
        log_.clear();
        auto state = play(song);
        // Read from the chart itself, so the replacement has to be visible to whatever asks the
        // chart for its speed later on.
        EXPECT_EQ(PlayState::SONG->speed(), 1) << bad.dump();
        EXPECT_TRUE(logged("is not a positive number; using 1")) << bad.dump();
        EXPECT_EQ(state->spawnWindow(), 1500);
    }
}

TEST_F(PlayStateTest, ScriptsOfNoteTypesAndEventsMustStayInsideTheirFolders) {
    dir_.write("mods/custom_notetypes/Good Type.lua", "");
    dir_.write("mods/custom_events/Good Event.lua", "");
    // This file really exists at the place "../escape" leads to from the note type folder. If it
    // is not started, that is because the name was refused and not because nothing was found.
    dir_.write("mods/escape.lua", "");
    std::vector<std::string> started;
    // Takes the place of starting real scripts: it notes the path and hands back a host, which the
    // screen then keeps in luaArray. Names that are refused must never get this far.
    PlayState::scriptStarter = [&](const std::string& path, PlayState&) -> std::shared_ptr<PlayScriptHost> {
        started.push_back(path);
        return std::make_shared<RecordingScript>();
    };
    // Lane -1 marks an event, whose name and two values follow; in the other entries the fourth
    // field is the note type.
    auto entries = Json::Value::array({
        Json::Value::array({1000, 0, 0, "Good Type"}),
        Json::Value::array({1100, 1, 0, "../escape"}),
        Json::Value::array({1200, -1, "Good Event", "", ""}),
        Json::Value::array({1300, -1, "../../escape", "", ""}),
    });
    auto state = play(chart("Scripted", Json::Value::array({section(true, entries)})));
    EXPECT_EQ(started, (std::vector<std::string>{"mods/custom_notetypes/Good Type.lua",
                                                 "mods/custom_events/Good Event.lua"}));
    EXPECT_EQ(state->luaArray.size(), 2u);
    EXPECT_TRUE(logged("\"../escape\" is no safe file name"));
    EXPECT_TRUE(state->noteTypeMap.empty() && state->eventPushedMap.empty()) << "dropped after loading";
    // Both events stay in the chart's list, the one with the refused name included: the refusal
    // costs an event its script but not its place in the song.
    EXPECT_EQ(state->eventNotes.size(), 2u);
}

// When several scripts answer a hook, the later answer replaces the earlier one, and null counts
// as an answer. So {a, b} stops because b comes last, while {b, c} does not, although b still asks
// for it.
TEST_F(PlayStateTest, HooksAnswerWithTheLastScriptThatHeldBackAndLeavingStopsEachScriptOnce) {
    auto a = std::make_shared<RecordingScript>();
    auto b = std::make_shared<RecordingScript>();
    auto c = std::make_shared<RecordingScript>();
    b->answer = [](const std::string&, const std::vector<Value>&) -> Value {
        return PlayScriptHost::Function_Stop;
    };
    c->answer = [](const std::string&, const std::vector<Value>&) -> Value { return Value(); };
    auto state = playStage("stage");
    state->luaArray = {a, b};
    EXPECT_TRUE(PlayState::isStop(state->callOnLuas("onPause")));
    state->luaArray = {b, c};
    EXPECT_FALSE(PlayState::isStop(state->callOnLuas("onPause"))) << "null answered last";
    state->luaArray = {a};
    EXPECT_FALSE(PlayState::isStop(state->callOnLuas("onPause")));
    state->setOnLuas("curBeat", 3);
    EXPECT_EQ(a->globals.back().first, "curBeat");

    // All three scripts are put back on the screen, since leaving it must notify exactly the
    // scripts in this list.
    state->luaArray = {a, b, c};
    harness_->pushState(std::make_shared<FlxState>());
    for (auto* s : {a.get(), b.get(), c.get()}) {
        // The count must be exactly one: a second onDestroy would run a script's closing code
        // twice. The local pointers keep the hosts alive after the screen is gone, so they can
        // still be read.
        EXPECT_EQ(s->count("onDestroy"), 1);
        EXPECT_TRUE(s->stopped);
    }
}

// The text breaks off in the middle of its list, so it cannot be parsed. The screen has to treat
// that like having no dialogue and start the countdown; waiting for a dialogue that never opens
// would hold up the song for good.
TEST_F(PlayStateTest, AMalformedDialogueFileIsLoggedAndTheSongGoesOn) {
    dir_.write("assets/data/talky/dialogue.json", "{ \"dialogue\": [ oops");
    auto state = playStage("stage", "Talky");
    EXPECT_FALSE(state->dialogueJson);
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_TRUE(logged("dialogue.json"));
}

TEST_F(PlayStateTest, WithoutAnyChartThePlayScreenLeaves) {
    // Empties the static that holds the chart. The screen is then pushed by hand, because the play
    // helper needs a chart to start with.
    PlayState::SONG.reset();
    auto state = std::make_shared<PlayState>();
    harness_->pushState(state);
    EXPECT_TRUE(logged("could not be loaded; leaving the play screen"));
    harness_->step(90, FRAME);  // the fade-out runs, then the switch
    // The local state pointer keeps the old screen alive, so its address cannot be taken by the
    // new state and the comparison is reliable.
    EXPECT_NE(current(), state.get());
}

// The camera objects pass from song to song through two statics. The old screen has to let go of
// the object and the next one has to adopt the same one, so the view does not jump between songs.
TEST_F(PlayStateTest, TheCameraHandedToTheNextSongLeavesTheOldScreen) {
    auto state = playStage("stage");
    auto handed = state->camFollowPos;
    // Filled before the screen is left, because the old screen has to see the handover while it is
    // being closed.
    PlayState::prevCamFollowPos = handed;
    PlayState::prevCamFollow = state->camFollow;
    harness_->pushState(std::make_shared<FlxState>());
    EXPECT_EQ(state->indexOf(handed), -1) << "detached from the screen it leaves";
    auto next = playStage("stage");
    EXPECT_EQ(next->camFollowPos, handed);
    // Left in place, the static would hand the same object to a later, unrelated song.
    EXPECT_FALSE(PlayState::prevCamFollowPos) << "consumed";
    EXPECT_NE(next->indexOf(next->camFollowPos), -1);
}

TEST_F(PlayStateTest, BeatsBelowAGirlfriendSpeedOf1CountAs1AndLightsNeverRepeat) {
    auto state = playStage("harbor");
    auto& harbor = state->builtInStage<HarborStage>();
    // A remainder by 0 is undefined for integers and usually ends the program. Forty beats at this
    // value have to run as if it were 1.
    state->gfSpeed = 0;
    for (int beat = 1; beat <= 40; ++beat) {
        const int before = harbor.curLight;
        state->curBeat = beat;
        state->curStep = beat * 4;
        state->beatHit();
        // The lights change on every fourth beat, ten times in this loop. Each new light has to
        // differ from the one before, or the change could not be seen.
        if (beat % 4 == 0) {
            EXPECT_NE(harbor.curLight, before) << beat;
        }
    }
    EXPECT_EQ(state->lastBeatHit, 40);
}

TEST_F(PlayStateTest, TheTimeBarStaysEmptyWhenTheSongHasNoLength) {
    auto state = playStage("stage");
    // Marks the song as already begun, so that the clock works out its progress at 500 ms against
    // a length of 0, a division that must not reach the time bar.
    state->startingSong = false;
    state->songLength = 0;
    Conductor::songPosition = 500;
    state->updateSongClock(FRAME);
    EXPECT_EQ(state->songPercent, 0);
    EXPECT_EQ(state->timeTxt->text(), "0:00");
}

// The head is at 1000 ms and its piece at 1100. With a window of 166.67 ms the piece opens at 1100
// - 83.33 = 1016.67, so it is closed at 1000 and open at 1020. At exactly 1166.67 the head is
// already closed, while the piece is just 66.67 ms late.
TEST_F(PlayStateTest, ANoteKeepsItsChainAndItsHitWindow) {
    auto head = std::make_shared<Note>(1000, 0);
    EXPECT_EQ(head->prevNote(), head.get()) << "its own previous note";
    auto piece = std::make_shared<Note>(1100, 0, head, true);
    EXPECT_EQ(piece->prevNote(), head.get());
    EXPECT_EQ(head->earlyHitMult, 1);
    EXPECT_EQ(piece->earlyHitMult, 0.5);
    head->mustPress = piece->mustPress = true;
    struct Case {
        double position;
        bool headHittable, pieceHittable;
    };
    // z = 166.67 ms; a piece may be hit only z / 2 early.
    for (const Case c : {Case{880, true, false}, Case{1000, true, false}, Case{1020, true, true},
                         Case{1166, true, true}, Case{1000 + Conductor::safeZoneOffset, false, true}}) {
        Conductor::songPosition = c.position;
        // update works out the flags from Conductor::songPosition, so the position has to be set
        // first. The elapsed time of 0 keeps anything else from moving.
        head->update(0);
        piece->update(0);
        EXPECT_EQ(head->canBeHit, c.headHittable) << c.position;
        EXPECT_EQ(piece->canBeHit, c.pieceHittable) << c.position;
    }
    // One millisecond past the window. At the exact limit above the head could no longer be hit;
    // here it is also marked as too late and faded.
    Conductor::songPosition = 1000 + Conductor::safeZoneOffset + 1;
    head->update(0);
    EXPECT_TRUE(head->tooLate);
    EXPECT_NEAR(head->alpha, 0.3, 1e-9);
    // Releasing every other holder leaves the chain intact for the last one.
    head.reset();
    // The piece now holds the last reference to its head. If it kept a plain pointer, this read
    // would touch freed memory.
    EXPECT_EQ(piece->prevNote()->strumTime, 1000);
}

// An intro needs story mode, a song that has one and a cutscene not yet seen; missing one of
// these, the countdown starts at once. The songs then differ in how the intro ends: by itself, or
// in a dialogue box that waits for the player.
TEST_F(PlayStateTest, StorySongsShowTheirIntroOnceThenCountIn) {
    struct Case {
        bool story, seen;
        std::string song;
        bool intro;
        bool hudHidden;
    };
    for (const Case& c :
         {Case{false, false, "Monster", false, false}, Case{true, true, "Monster", false, false},
          Case{true, false, "Monster", true, true}, Case{true, false, "Frost Hollow", true, true},
          Case{true, false, "Tin Roof", false, false}, Case{true, false, "Lilies", true, false},
          Case{true, false, "Brambles", true, true}}) {
        PlayState::isStoryMode = c.story;
        PlayState::seenCutscene = c.seen;
        auto state = playStage("stage", c.song);
        SCOPED_TRACE(::testing::Message() << c.song << " story " << c.story << " seen " << c.seen);
        EXPECT_EQ(state->startedCountdown, !c.intro);
        EXPECT_EQ(state->inCutscene, c.intro);
        EXPECT_EQ(state->camHUD->visible, !c.hudHidden);
        // The flag is set in story mode even for a song without an intro, such as "Tin Roof", so a
        // restart does not look for one again. Outside story mode it stays false.
        EXPECT_EQ(PlayState::seenCutscene, c.story);
        // Looks for the box among the screen's members, so it turns true once the box is added and
        // not when it is merely created.
        auto hasBox = [&] {
            for (const auto& m : state->members)
                if (std::dynamic_pointer_cast<DialogueBox>(m)) return true;
            return false;
        };
        if (c.song == "Brambles") {
            // The red screen and the scream; this tree has no scream, so the box follows at once.
            ASSERT_TRUE(harness_->runUntil(hasBox, 60 * 10));
            EXPECT_TRUE(state->camHUD->visible);
            EXPECT_TRUE(state->inCutscene);
            EXPECT_FALSE(state->startedCountdown) << "the dialogue's end starts the song";
        } else if (c.intro && c.song == "Lilies") {
            // The pixel intro puts the dialogue box up after 2.1 s; its lines wait for the player.
            harness_->step(static_cast<int>(2.0 * 60));
            EXPECT_FALSE(hasBox());
            // 120 frames and 12 more make 2.2 seconds, so the box has to appear between 2.0 and
            // 2.2.
            harness_->step(12);
            EXPECT_TRUE(hasBox());
            EXPECT_TRUE(state->inCutscene);
        } else if (c.intro) {
            // The other intros hand over to the countdown by themselves (the longest after 3.3 s).
            ASSERT_TRUE(harness_->runUntil([&] { return state->startedCountdown; }, 60 * 5));
            EXPECT_TRUE(state->camHUD->visible);
            EXPECT_FALSE(state->inCutscene);
        }
    }
}

TEST_F(PlayStateTest, ScriptsReachEveryNoteFieldByNameAndItsSetters) {
    auto note = std::make_shared<Note>(1000, 2);
    const ClassInfo* info = Registry::classOf(*note);
    ASSERT_TRUE(info);
    EXPECT_EQ(Reflect::getProperty(note, "strumTime").toNumber(), 1000);
    EXPECT_TRUE(Reflect::setProperty(note, "missHealth", 0.5).isOk());
    EXPECT_EQ(note->missHealth, 0.5);
    // Writing the type by name runs its setter: a hurt note must not be hit.
    EXPECT_TRUE(Reflect::setProperty(note, "noteType", "Hurt Note").isOk());
    EXPECT_TRUE(note->hitCausesMiss);
    EXPECT_EQ(note->noteSplashTexture(), std::optional<std::string>("HURTnoteSplashes"));
    // A note without a predecessor names itself, so scripts that follow the chain never meet null.
    EXPECT_EQ(Reflect::getProperty(note, "prevNote").getObject().get(), note.get());
    // Texts most notes leave empty are kept apart, and still read and write as fields.
    EXPECT_EQ(Reflect::getProperty(note, "eventName").toString(), "");
    for (const std::string field : {"eventName", "eventVal1", "eventVal2", "noteSplashTexture"}) {
        // Each field gets a text with its own name in it. If two of them shared a slot or were
        // swapped, the read would return the wrong one.
        EXPECT_TRUE(Reflect::setProperty(note, field, "set " + field).isOk()) << field;
        EXPECT_EQ(Reflect::getProperty(note, field).toString(), "set " + field) << field;
    }
    EXPECT_EQ(note->eventVal1(), "set eventVal1");
    EXPECT_TRUE(Reflect::setProperty(note, "noteSplashTexture", Value()).isOk());
    // Null removes the texture altogether. An empty text would be a different state, namely a
    // texture that is set but has no name.
    EXPECT_EQ(note->noteSplashTexture(), std::nullopt);
}

// A chart's notes share their skin's atlas, the animations added to it and the neutral colour
// shift, yet each plays on its own, and a script that recolours one note recolours only it.
TEST_F(PlayStateTest, NotesOfOneSkinShareTheirAtlasYetPlayAndColourOnTheirOwn) {
    // Replaces the small fixture tree from SetUp, because the checks below need a skin with real
    // frames and animations.
    useGameContent();
    auto entries =
        Json::Value::array({Json::Value::array({1000, 0, 0}), Json::Value::array({1200, 0, 0}),
                            Json::Value::array({1400, 1, 375}), Json::Value::array({1600, 2, 375})});
    auto state = play(chart(
        "Shared", Json::Value::array({section(true, entries), section(true, Json::Value::array())}), 100, 1));
    std::vector<std::shared_ptr<Note>> heads, pieces;
    for (auto& n : state->unspawnNotes) (n->isSustainNote ? pieces : heads).push_back(n);
    ASSERT_EQ(heads.size(), 4u);
    // Two holds of 375 ms at 150 ms a step give three pieces each.
    ASSERT_GE(pieces.size(), 4u);
    for (const auto& n : state->unspawnNotes) {
        ASSERT_TRUE(n->frames());
        EXPECT_EQ(n->frames(), heads[0]->frames());
        EXPECT_GT(n->frames()->numFrames(), 0);
        EXPECT_EQ(n->animation.getNameList().size(), n->isSustainNote ? 12u : 4u);
        // All notes begin with one common colour shift. This equality has to hold before the write
        // below, which is what gives a note its own.
        EXPECT_EQ(n->colorSwap, heads[0]->colorSwap);
    }
    // Each note plays its own animation: the lane's arrow, the hold's last piece, the piece.
    EXPECT_EQ(heads[0]->animation.name(), "purpleScroll");
    EXPECT_EQ(heads[2]->animation.name(), "blueScroll");
    EXPECT_EQ(heads[3]->animation.name(), "greenScroll");
    EXPECT_NE(heads[0]->animation.curAnim(), heads[1]->animation.curAnim());
    // The hold in lane 2 starts last, so its end, at 1600 + 300 + 150 = 2050 ms, is the final
    // piece of the chart, and the piece before it belongs to the same hold.
    EXPECT_EQ(pieces.back()->animation.name(), "greenholdend");
    EXPECT_EQ(pieces[pieces.size() - 2]->animation.name(), "greenhold");
    heads[0]->animation.curAnim()->frameRate = 5;
    // The rate of 5 was set on the first note's own animation. The second note, in the same lane,
    // still reads 30, so the shared list must not have been written to.
    EXPECT_EQ(heads[1]->animation.getByName("purpleScroll")->frameRate, 30);

    ASSERT_TRUE(Reflect::setProperty(heads[0], "colorSwap.hue", 0.5).isOk());
    EXPECT_EQ(heads[0]->colorSwap->hue(), 0.5);
    EXPECT_EQ(heads[0]->shader, heads[0]->colorSwap->shader);
    EXPECT_EQ(heads[1]->colorSwap->hue(), 0);
    // The recoloured note now has its own shader as well. With a shared one the new hue would show
    // on all notes of the skin.
    EXPECT_NE(heads[1]->shader, heads[0]->shader);
    EXPECT_EQ(Reflect::getProperty(heads[1], "colorSwap.hue").toNumber(), 0);
}

TEST_F(PlayStateTest, ASongWithoutAnInstrumentalKeepsItsClockRunning) {
    // The fixture song has no music file, so the music's time stays at 0 while the song's clock
    // runs on. Soon the gap passes the 20 ms of needsResync, and realigning to 0 would hold the
    // song at its start.
    auto state = playStage("stage");
    // Nothing to realign to: the clock must not be pulled back to the silent music's 0.
    ASSERT_TRUE(harness_->stepToSongTime(2000, FRAME, 60 * 10));
    EXPECT_FALSE(state->startingSong);
}

TEST_F(PlayStateTest, TheScoreLineAndTheHealthCapFollowTheFrame) {
    auto state = playStage("stage");
    struct Case {
        std::optional<std::string> rating;
        double percent;
        std::string text;
    };
    // A rating of "?" is shown without a percentage. Otherwise the percentage is rounded down:
    // 0.8754 is 87.54 and shows as 87, not 88.
    for (const Case& c : {Case{"?", 0, "Score: 120 | Misses: 3 | Rating: ?"},
                          Case{"Great", 0.8754, "Score: 120 | Misses: 3 | Rating: Great (87%)"}}) {
        state->songScore = 120;
        state->songMisses = 3;
        state->ratingString = c.rating;
        state->ratingPercent = c.percent;
        state->updateScoreText();
        EXPECT_EQ(state->scoreTxt->text(), c.text);
    }
    // Lets the row with negative health run its frame without the player dying. The cap works at
    // the top only: 2.3 becomes 2, while -0.5 stays as it is.
    PlayState::practiceMode = true;
    for (const auto& [before, after] :
         std::vector<std::pair<double, double>>{{2.3, 2}, {-0.5, -0.5}, {1.2, 1.2}}) {
        state->health = before;
        harness_->step(1, FRAME);
        EXPECT_DOUBLE_EQ(state->health, after) << before;
    }
}

TEST_F(PlayStateTest, OnAFourthStepTheBeatComesBeforeTheStepHook) {
    auto state = playStage("stage");
    auto script = std::make_shared<RecordingScript>();
    state->luaArray = {script};
    // Step 8 is the start of beat 2. Both counters are set by hand, since stepHit is called
    // directly and no clock moves them.
    state->curStep = 8;
    state->curBeat = 2;
    state->stepHit();
    std::vector<std::string> order;
    for (const auto& c : script->calls)
        if (c.name == "onBeatHit" || c.name == "onStepHit") order.push_back(c.name);
    EXPECT_EQ(order, (std::vector<std::string>{"onBeatHit", "onStepHit"}));
    // The same step again raises nothing.
    script->calls.clear();
    // The step is still 8. Several frames can fall within one step, and without this rule scripts
    // would get the hook more than once for it.
    state->stepHit();
    EXPECT_EQ(script->count("onStepHit"), 0);
}

TEST_F(PlayStateTest, NevermoreMovesItsZoomTargetOnItsTwelveSteps) {
    auto state = playStage("stage", "nevermore");
    const std::map<int, double> expected = {{512, 1.0}, {640, 1.0}, {544, 0.8},  {605, 0.8},
                                            {673, 0.8}, {732, 0.8}, {1280, 0.8}, {576, 1.2},
                                            {704, 1.2}, {592, 1.4}, {719, 1.4},  {758, 0.75}};
    int changes = 0;
    for (int step = 1; step <= 1300; ++step) {
        const double before = state->defaultCamZoom;
        // 0.5 is none of the expected zooms, so each assignment shows, even one that repeats the
        // zoom already in use.
        state->defaultCamZoom = 0.5;
        state->curStep = step;
        state->curBeat = step / 4;
        state->stepHit();
        if (state->defaultCamZoom != 0.5) {
            ++changes;
            // ASSERT, because at() on the next line throws for a step that is not in the map.
            ASSERT_TRUE(expected.count(step)) << step;
            EXPECT_EQ(state->defaultCamZoom, expected.at(step));
        }
        (void)before;
    }
    // The loop checks the steps that do change the zoom. This count catches the opposite case, a
    // listed step on which nothing happened.
    EXPECT_EQ(changes, 12);
}

TEST_F(PlayStateTest, PausingStopsTheCountdownAndScriptTimersAndResumingRestartsThem) {
    auto state = playStage("stage");
    // The tween and the timer last five seconds, so neither can end during the test. An inactive
    // one has therefore been paused and has not run out.
    auto tween = FlxTween::num(0, 1, 5);
    auto timer = std::make_shared<FlxTimer>();
    timer->start(5);
    state->modchartTweens["t"] = tween;
    state->modchartTimers["t"] = timer;
    auto script = std::make_shared<RecordingScript>();
    state->luaArray = {script};
    ASSERT_TRUE(state->startTimer);
    // Set before the substate opens, since it is what makes this a pause. Closing the substate has
    // to clear it again and tell the scripts.
    state->paused = true;
    state->openSubState(std::make_shared<FlxSubState>());
    EXPECT_FALSE(state->startTimer->active);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(timer->active);
    state->closeSubState();
    EXPECT_TRUE(state->startTimer->active);
    EXPECT_TRUE(tween->active);
    EXPECT_TRUE(timer->active);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(script->count("onResume"), 1);
}

TEST_F(PlayStateTest, NotesThatGetAwayAreMissedPastTheirScreenEdge) {
    for (const bool down : {false, true}) {
        ClientPrefs::downScroll = down;
        auto entries = Json::Value::array({Json::Value::array({3000, 0, 0})});
        auto state = play(chart("Away", Json::Value::array({section(true, entries)})));
        PlayState::practiceMode = true;
        // Kept because the note leaves unspawnNotes when it appears, and is later removed from the
        // screen as well; its last position is read from here.
        std::shared_ptr<Note> note = state->unspawnNotes.front();
        ASSERT_TRUE(harness_->runUntil([&] { return state->songMisses > 0; }, 60 * 20));
        EXPECT_FALSE(note->alive);
        EXPECT_FALSE(note->wasGoodHit);
        // A note that has left the screen must be counted once and not again on each frame that
        // follows.
        EXPECT_EQ(state->songMisses, 1);
        // Where it stood on its last frame: up-scroll above minus its height, down-scroll below
        // the screen.
        if (down)
            EXPECT_GT(note->y, 720) << "down-scroll";
        else
            EXPECT_LT(note->y, -note->height) << "up-scroll";
    }
}

// The editor opens only after a transition. The tap has to pause the screen at once, so that the
// song does not play on in the meantime, and the change of state is then awaited for up to five
// seconds.
TEST_F(PlayStateTest, TheSevenKeyPausesAndOpensTheChartEditorOnTheSameChart) {
    auto state = playStage("stage");
    harness_->step(5, FRAME);
    harness_->keyTapAt(Conductor::songPosition, FlxKey::SEVEN);
    harness_->step(1, FRAME);
    EXPECT_TRUE(state->paused);
    EXPECT_FALSE(state->persistentUpdate);
    ASSERT_TRUE(
        harness_->runUntil([] { return dynamic_cast<ChartingState*>(FlxG::state()) != nullptr; }, 60 * 5));
    auto* editor = dynamic_cast<ChartingState*>(FlxG::state());
    // Both must point to the same chart object. With a copy, changes made in the editor would be
    // missing when the song is played again.
    EXPECT_EQ(editor->_song, PlayState::SONG);
}
