// Chart events with their values, malformed ones included, and the firing of due events.
#include <cmath>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxObject.hpp"
#include "gfx/FlxCamera.hpp"
#include "ui/FlxBar.hpp"

namespace {

// Opens one play screen per test with an empty chart, so no notes interfere, and fires events at
// it directly. State carries over between the events of a test, which is why many cases reset what
// they check.
class EventsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useGameContent();
        boot();
        state_ = play(chart("Events", Json::Value::array({section(false, Json::Value::array())})));
        script_ = std::make_shared<RecordingScript>();
        state_->luaArray = {script_};
    }

    // Bypasses the event queue, so the effect is there on return unless it is a tween or a shake
    // that needs frames.
    void fire(const std::string& name, const std::string& v1 = "", const std::string& v2 = "") {
        state_->triggerEventNote(name, v1, v2);
    }

    std::shared_ptr<PlayState> state_;
    std::shared_ptr<RecordingScript> script_;
};

}  // namespace

TEST_F(EventsTest, HeyPicksItsSidesAndSeconds) {
    struct Case {
        std::string who, seconds;
        double bf, gf;  // heyTimer afterwards; 0 = no cheer
    };
    // The name is trimmed and its case ignored: "GF " is the girlfriend alone. "0" is the player,
    // while "2" and an empty name mean both. Seconds that are unreadable, zero or negative become
    // 0.6.
    for (const Case& c :
         {Case{"GF ", "", 0, 0.6}, Case{"", "", 0.6, 0.6}, Case{"bf", "1.5", 1.5, 0}, Case{"0", "-2", 0.6, 0},
          Case{"girlfriend", "abc", 0, 0.6}, Case{"2", "0", 0.6, 0.6}}) {
        // Cleared because a side that is not picked keeps its old timer, and 0 is what the case
        // expects of it.
        state_->boyfriend->heyTimer = 0;
        state_->gf->heyTimer = 0;
        fire("Hey!", c.who, c.seconds);
        SCOPED_TRACE("\"" + c.who + "\" \"" + c.seconds + "\"");
        EXPECT_DOUBLE_EQ(state_->boyfriend->heyTimer, c.bf);
        EXPECT_DOUBLE_EQ(state_->gf->heyTimer, c.gf);
    }
}

TEST_F(EventsTest, ValuesThatAreNoNumbersFallBackOnTheirDefaults) {
    // Girlfriend speed: a whole number, at least 1 (her beat test divides by it).
    for (const auto& [text, speed] : std::vector<std::pair<std::string, int>>{
             {"2", 2}, {"3.9", 3}, {"abc", 1}, {"", 1}, {"0", 1}, {"-4", 1}, {"5x", 5}}) {
        // Fractions are cut, so "3.9" gives 3, and digits before other text count, so "5x" gives
        // 5. Results below 1 are raised to 1.
        fire("Set GF Speed", text);
        EXPECT_EQ(state_->gfSpeed, speed) << text;
    }

    // Zoom steps while the camera is below 1.35 and the preference is on.
    state_->camGame->zoom = 1;
    state_->camHUD->zoom = 1;
    // An empty and an unreadable value both take the defaults, 0.015 for the game camera and 0.03
    // for the HUD.
    fire("Add Camera Zoom", "", "nope");
    EXPECT_NEAR(state_->camGame->zoom, 1.015, 1e-9);
    EXPECT_NEAR(state_->camHUD->zoom, 1.03, 1e-9);
    // The limit is tested before the step, not after: 1.015 is below 1.35, so the full 0.5 is
    // added and the zoom ends above the limit.
    fire("Add Camera Zoom", "0.5", "0.1");
    EXPECT_NEAR(state_->camGame->zoom, 1.515, 1e-9);
    fire("Add Camera Zoom", "0.5", "0.1");
    EXPECT_NEAR(state_->camGame->zoom, 1.515, 1e-9) << "no step past 1.35";
    ClientPrefs::camZooms = false;
    // Back below the limit, so that only the preference can hold the zoom still.
    state_->camGame->zoom = 1;
    fire("Add Camera Zoom");
    EXPECT_DOUBLE_EQ(state_->camGame->zoom, 1);

    // Forced camera: one number pins it (the other reads 0), none releases it.
    fire("Camera Follow Pos", "0", "");
    EXPECT_TRUE(state_->isCameraOnForcedPos);
    EXPECT_DOUBLE_EQ(state_->camFollow->x, 0);
    EXPECT_DOUBLE_EQ(state_->camFollow->y, 0);
    fire("Camera Follow Pos", "120", "-40.5");
    EXPECT_DOUBLE_EQ(state_->camFollow->x, 120);
    EXPECT_DOUBLE_EQ(state_->camFollow->y, -40.5);
    fire("Camera Follow Pos", "", "");
    EXPECT_FALSE(state_->isCameraOnForcedPos);

    // Who: a trailing blank is no "gf"; numbers 1 and 2 are the player and the girlfriend.
    struct Idle {
        std::string who;
        Character* target;
    };
    // This event ignores case but does not trim, so "gf " matches nothing and falls to the
    // opponent, as does "x".
    for (const Idle& c : {Idle{"gf ", state_->dad.get()}, Idle{"GF", state_->gf.get()},
                          Idle{"1", state_->boyfriend.get()}, Idle{"2", state_->gf.get()},
                          Idle{"boyfriend", state_->boyfriend.get()}, Idle{"x", state_->dad.get()}}) {
        // Without this, a suffix left by an earlier case could pass for the result of this one.
        for (Character* c2 :
             {static_cast<Character*>(state_->boyfriend.get()), state_->gf.get(), state_->dad.get()})
            c2->idleSuffix.clear();
        fire("Alt Idle Animation", c.who, "-alt");
        EXPECT_EQ(c.target->idleSuffix, "-alt") << c.who;
    }
    // Unlike the idle event, this one trims: " BF " reaches the player. The unknown number 7 falls
    // to the opponent.
    for (const Idle& c :
         {Idle{" BF ", state_->boyfriend.get()}, Idle{"2", state_->gf.get()}, Idle{"7", state_->dad.get()}}) {
        c.target->specialAnim = false;
        fire("Play Animation", "singUP", c.who);
        EXPECT_TRUE(c.target->specialAnim) << c.who;
    }
}

// Each value is "duration, intensity" for one camera, the first for the game and the second for
// the HUD. Both parts must be above 0; blanks around them and a third part are ignored.
TEST_F(EventsTest, ScreenShakeNeedsADurationAndAnIntensity) {
    struct Case {
        std::string world, hud;
        bool worldShakes, hudShakes;
    };
    for (const Case& c : {Case{"0.5", "", false, false}, Case{"0.5, 0.01", "", true, false},
                          Case{"", "1,0.02,9", false, true}, Case{"-1, 0.5", "0.5, 0", false, false},
                          Case{" 0.3 , 0.05", "0.3,0.05", true, true}}) {
        // The longest shake lasts a second and would otherwise run on into the next case.
        state_->camGame->stopFX();
        state_->camHUD->stopFX();
        fire("Screen Shake", c.world, c.hud);
        // The offsets appear only as frames run. Two frames are about 33 ms, well inside the
        // shortest shake of 0.3 s.
        harness_->step(2);
        const FlxPoint w = state_->camGame->shakeOffset(), h = state_->camHUD->shakeOffset();
        SCOPED_TRACE("\"" + c.world + "\" \"" + c.hud + "\"");
        EXPECT_EQ(w.x != 0 || w.y != 0, c.worldShakes);
        EXPECT_EQ(h.x != 0 || h.y != 0, c.hudShakes);
    }
}

TEST_F(EventsTest, BlackoutLightsToggleAndNeverPickTheLightInForce) {
    fire("Blackout Lights", "2");
    EXPECT_EQ(state_->curLightEvent, 2);
    // Seventy frames are about 1.17 s, enough for the overlay and the tints to finish fading.
    harness_->step(70);
    EXPECT_DOUBLE_EQ(state_->blackoutLightsBlack->alpha, 1);
    EXPECT_EQ(state_->boyfriend->color, 0xFF31FD8Cu);
    fire("Blackout Lights", "2");
    EXPECT_EQ(state_->curLightEvent, 0) << "the light in force turns them off";
    // No frame has run since the lights went off, so the overlay is still opaque and the tint is
    // set without a fade.
    fire("Blackout Lights", "4");
    EXPECT_EQ(state_->dad->color, 0xFFF96D63u) << "on again while the overlay still shows: at once";
    // 9 is none of the lights 1 to 5, so the event picks one itself. Repeating it gives a pick
    // that could return the current light many chances to show.
    for (int i = 0; i < 20; ++i) {
        const int before = state_->curLightEvent;
        fire("Blackout Lights", "9");
        EXPECT_NE(state_->curLightEvent, before);
        EXPECT_GE(state_->curLightEvent, 1);
        EXPECT_LE(state_->curLightEvent, 5);
    }
    // Text that is no number turns the lights off; after the fade the characters are back to
    // white, which means no tint.
    fire("Blackout Lights", "zero");
    EXPECT_EQ(state_->curLightEvent, 0);
    harness_->step(70);
    EXPECT_DOUBLE_EQ(state_->blackoutLightsBlack->alpha, 0);
    EXPECT_EQ(state_->gf->color, 0xFFFFFFFFu);
}

TEST_F(EventsTest, ChangeCharacterSwapsPreloadedCharactersAndEveryEventReachesTheScripts) {
    // Holds the first opponent beyond the swap, to check that he is hidden and later that the very
    // same object returns.
    const auto oldDad = state_->dad;
    fire("Change Character", "dad", "mothkin");
    ASSERT_TRUE(state_->dadMap.count("mothkin"));
    EXPECT_EQ(state_->dad->curCharacter, "mothkin");
    EXPECT_FALSE(oldDad->visible);
    EXPECT_TRUE(state_->dad->visible);
    EXPECT_DOUBLE_EQ(state_->dad->alpha, 1) << "first use shows the preloaded character";
    EXPECT_EQ(state_->iconP2->getCharacter(), state_->dad->healthIcon);
    // Back again: the first one is reused from its map, not loaded twice.
    state_->dadMap[oldDad->curCharacter] = oldDad;
    // Slot numbers here differ from those of the idle and animation events: 1 is the opponent and
    // 0 the player.
    fire("Change Character", "1", oldDad->curCharacter);
    EXPECT_EQ(state_->dad, oldDad);
    // "Dad" is no slot name and no number: it counts as 0, the player.
    fire("Change Character", "Dad", "bf-car");
    EXPECT_EQ(state_->boyfriend->curCharacter, "bf-car");
    fire("Change Character", "5", "gf-car");
    EXPECT_NE(state_->gf->curCharacter, "gf-car") << "an unknown slot number changes nothing";

    // A name the screen does not know has no effect of its own to look for, but scripts must still
    // receive it with both values.
    fire("Made Up Event", "a", "b");
    ASSERT_FALSE(script_->calls.empty());
    EXPECT_EQ(script_->calls.back().name, "onEvent");
    EXPECT_EQ(script_->calls.back().args, (std::vector<Value>{"Made Up Event", "a", "b"}));
}

// Moves the song clock by hand around each event's time. An event fires once the clock reaches its
// time, and only from the front of the list.
TEST_F(EventsTest, DueEventsFireInOrderAndKillHenchmenComesEarly) {
    state_->eventNotes = {{1000, -1, "Set GF Speed", "2", ""},
                          {1200, -1, "Kill Henchmen", "", ""},
                          {1300, -1, "Set GF Speed", "3", ""}};
    // With its lead of 280 ms the henchmen event is due from 920, yet at 999 it still waits,
    // because the event before it is not due until 1000.
    Conductor::songPosition = 999;
    state_->checkEventNote();
    EXPECT_EQ(state_->eventNotes.size(), 3u);
    Conductor::songPosition = 1000;
    state_->checkEventNote();
    EXPECT_EQ(state_->gfSpeed, 2);
    EXPECT_EQ(state_->eventNotes.size(), 1u) << "the henchmen event at 1200 is due 280 ms early";
    // One millisecond short of 1300: the early start belongs to the henchmen event and not to the
    // others.
    Conductor::songPosition = 1299;
    state_->checkEventNote();
    EXPECT_EQ(state_->eventNotes.size(), 1u);
    Conductor::songPosition = 1300;
    state_->checkEventNote();
    EXPECT_TRUE(state_->eventNotes.empty());
    EXPECT_EQ(state_->gfSpeed, 3);
    // One hook per event, so none was fired twice by the repeated checks.
    EXPECT_EQ(script_->count("onEvent"), 3);
}
