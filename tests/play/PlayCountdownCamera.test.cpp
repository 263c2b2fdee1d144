// The countdown's ticks and the camera's aim per section.
#include <cmath>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "core/FlxPoint.hpp"
#include "gfx/FlxCamera.hpp"

namespace {

// Each test opens its own play screens, because the song differs from test to test and the
// countdown test needs a fresh countdown for each speed.
class CountdownCameraTest : public PlayFixture {
protected:
    // The base set-up must come first: it remembers the old base folder for TearDown, and
    // useGameContent() then replaces that folder.
    void SetUp() override {
        PlayFixture::SetUp();
        // The real characters: the girlfriend needs her dance to be seen dancing.
        useGameContent();
        boot();
    }

    // A play screen with a script stand-in (the countdown's first tick comes a beat after create).
    std::shared_ptr<PlayState> playWithScript(std::shared_ptr<SongFile> song) {
        // The screen is already created when the script is attached, so hooks raised during
        // creation are not in the recording.
        auto state = play(std::move(song));
        script_ = std::make_shared<RecordingScript>();
        state->luaArray = {script_};
        return state;
    }

    std::shared_ptr<RecordingScript> script_;
};

}  // namespace

// Listens to the tick hook and notes at each of the five ticks whether the girlfriend danced and
// how many countdown sprites exist. A dance shows as a flip of her danced flag since the previous
// tick.
TEST_F(CountdownCameraTest, FiveTicksPlaceTheReceptorsShowReadySetGoAndLetTheGirlfriendDanceByHerSpeed) {
    struct Case {
        int gfSpeed;
        // She dances on ticks that her speed divides: at speed 2 that is 0, 2 and 4.
        std::vector<bool> dances;  // ticks 0 to 4
    };
    for (const Case& c :
         {Case{1, {true, true, true, true, true}}, Case{2, {true, false, true, false, true}}}) {
        SCOPED_TRACE(::testing::Message() << "gfSpeed " << c.gfSpeed);
        auto state =
            playWithScript(chart("Tin Roof", Json::Value::array({section(false, Json::Value::array())})));
        ASSERT_TRUE(state->startedCountdown);
        EXPECT_EQ(state->playerStrums->length(), 4);
        // The clock starts five beats before the song. At the chart's 100 bpm a beat lasts 600 ms,
        // so it starts at -3000.
        EXPECT_DOUBLE_EQ(Conductor::songPosition, -Conductor::crochet * 5);
        // Set before the first tick, while no frame has run since the screen opened; later, tick 0
        // would still use the old speed.
        state->gfSpeed = c.gfSpeed;
        std::vector<bool> danced;
        std::vector<size_t> sprites;
        // The flag's starting value is unimportant, since only its changes count.
        bool last = state->gf->danced;
        script_->answer = [&](const std::string& name, const std::vector<Value>&) -> Value {
            if (name == "onCountdownTick") {
                danced.push_back(state->gf->danced != last);
                last = state->gf->danced;
                // Counted inside the hook, so a sprite left over from the tick before would make
                // this 2 instead of 1.
                sprites.push_back(state->countDownSprites.size());
            }
            return PlayScriptHost::Function_Continue;
        };
        ASSERT_TRUE(harness_->runUntil([&] { return danced.size() == 5; }, 60 * 5));
        // The lambda holds references to locals of this loop pass while script_ lives on, so it
        // must be dropped before they go out of scope.
        script_->answer = nullptr;
        EXPECT_EQ(danced, c.dances);
        // "ready", "set" and "go" each fade within their beat.
        EXPECT_EQ(sprites, (std::vector<size_t>{0, 1, 1, 1, 0}));
        std::vector<Value> ticks;
        for (const auto& call : script_->calls)
            if (call.name == "onCountdownTick") ticks.push_back(call.args.at(0));
        EXPECT_EQ(ticks, (std::vector<Value>{0, 1, 2, 3, 4}));
    }
}

TEST_F(CountdownCameraTest, EachSectionAimsAtItsSingerWithTheCharactersCameraOffset) {
    Json::Value sections =
        Json::Value::array({section(false, Json::Value::array()), section(true, Json::Value::array())});
    // Built as a player section and then stripped of its flag, so it shows that a missing
    // mustHitSection counts as the opponent's.
    Json::Value unmarked = section(true, Json::Value::array());
    unmarked.erase("mustHitSection");
    sections.push_back(unmarked);
    auto state = playWithScript(chart("Tin Roof", sections));
    // Both characters get the same offset to expose the sign: the opponent's x offset is added,
    // the player's is subtracted, and y is added for both.
    state->dad->cameraPosition = {50, 20};
    state->boyfriend->cameraPosition = {50, 20};
    const FlxPoint dad = state->dad->getMidpoint();
    const FlxPoint bf = state->boyfriend->getMidpoint();
    struct Case {
        int section;
        double x, y;
        const char* hook;
    };
    // The opponent's target is 150 + 50 = 200 right of his midpoint and 100 - 20 = 80 above it.
    // The unmarked section expects the same point, written as sums.
    for (const Case& c :
         {Case{0, dad.x + 150 + 50, dad.y - 100 + 20, "dad"},
          Case{1, bf.x - 100 - 50, bf.y - 100 + 20, "boyfriend"}, Case{2, dad.x + 200, dad.y - 80, "dad"}}) {
        SCOPED_TRACE(c.section);
        script_->calls.clear();
        state->moveCameraSection(c.section);
        EXPECT_DOUBLE_EQ(state->camFollow->x, c.x);
        EXPECT_DOUBLE_EQ(state->camFollow->y, c.y);
        ASSERT_EQ(script_->count("onMoveCamera"), 1);
        EXPECT_EQ(script_->calls.back().args, std::vector<Value>{c.hook});
    }
    // Past the chart's last section the camera stays.
    script_->calls.clear();
    // The chart has sections 0 to 2, so 3 is the first index past the end; the target of section 2
    // must remain and no hook may fire.
    state->moveCameraSection(3);
    EXPECT_DOUBLE_EQ(state->camFollow->x, dad.x + 200);
    EXPECT_EQ(script_->count("onMoveCamera"), 0);

    // The player's lean depends on the stage.
    struct Stage {
        // dx and dy lead from the player's midpoint to the target before his own offset of -50 and
        // +20 is applied. For "convoy" that gives -300 - 50 = -350 across and -100 + 20 = -80
        // down.
        const char* name;
        double dx, dy;
    };
    for (const Stage& s : {Stage{"stage", -100, -100}, Stage{"convoy", -300, -100}, Stage{"mall", -100, -200},
                           Stage{"school", -200, -200}, Stage{"schoolEvil", -200, -200}}) {
        // Only the name changes and the stage is not rebuilt, so the characters stay put and the
        // midpoint taken above still holds.
        PlayState::curStage = s.name;
        state->moveCamera(false);
        EXPECT_DOUBLE_EQ(state->camFollow->x, bf.x + s.dx - 50) << s.name;
        EXPECT_DOUBLE_EQ(state->camFollow->y, bf.y + s.dy + 20) << s.name;
    }
}

TEST_F(CountdownCameraTest, TheTutorialZoomsInOnTheOpponentAndOutOnThePlayerOneTweenAtATime) {
    auto state = play(chart("Tutorial", Json::Value::array({section(false, Json::Value::array()),
                                                            section(true, Json::Value::array())})));
    state->camGame->zoom = 1;
    state->moveCameraSection(0);
    // Kept so that the next call can be shown to leave this very tween in place.
    auto zoomIn = state->cameraTwn;
    ASSERT_TRUE(zoomIn);
    state->moveCameraSection(1);
    EXPECT_EQ(state->cameraTwn, zoomIn) << "no new zoom while one runs";
    // One beat in seconds: at 100 bpm a step is 150 ms, so 150 * 4 / 1000 = 0.6 s, or 36 frames.
    // Two spare frames let the tween finish.
    const double beat = Conductor::stepCrochet * 4 / 1000;
    harness_->step(static_cast<int>(std::ceil(beat * 60)) + 2);
    EXPECT_EQ(state->cameraTwn, nullptr);
    EXPECT_NEAR(state->camGame->zoom, 1.3, 1e-9);
    // The same call that was ignored above now starts the zoom out, because the finished tween has
    // cleared cameraTwn.
    state->moveCameraSection(1);
    ASSERT_TRUE(state->cameraTwn);
    harness_->step(static_cast<int>(std::ceil(beat * 60)) + 2);
    EXPECT_NEAR(state->camGame->zoom, 1, 1e-9);
    // Another song never zooms by itself.
    PlayState::SONG = chart("Tin Roof", Json::Value::array({section(false, Json::Value::array())}));
    // The screen is still the one opened for the tutorial; only the static SONG has changed, and
    // that alone must stop the zoom.
    state->moveCameraSection(0);
    EXPECT_EQ(state->cameraTwn, nullptr);
}
