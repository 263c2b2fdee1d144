#include "play/GameOverSubstate.hpp"

#include "GameplayFixture.hpp"
#include "audio/FlxSound.hpp"
#include "characters/Boyfriend.hpp"
#include "core/FlxObject.hpp"
#include "gfx/FlxAnimation.hpp"
#include "reflect/Reflect.hpp"

using namespace gameplaytest;

namespace {

// A dead player character on an 8 x 8 atlas whose "firstDeath" has `deathFrames` frames at 24 a
// second.
std::string deadCharacter(const std::string& image) {
    // The "name" values are the frame prefixes that SetUp writes into the atlas, so the two have
    // to change together.
    return R"({"image": ")" + image + R"(", "scale": 1, "position": [0, 0], "camera_position": [0, 0],
        "healthicon": "bf", "flip_x": false, "no_antialiasing": false, "healthbar_colors": [1, 2, 3],
        "animations": [
            {"anim": "firstDeath", "name": "dead start", "fps": 24, "loop": false},
            {"anim": "deathLoop", "name": "dead loop", "fps": 24, "loop": true},
            {"anim": "deathConfirm", "name": "dead confirm", "fps": 24, "loop": false}]})";
}

// Stands in for the scripts and keeps what the overlay sends them, in order. The functions from
// hooks() hold a pointer to this object, so it must stay in place for as long as an overlay may
// call them.
struct Hooks {
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::vector<std::pair<std::string, Value>> globals;
    GameOverHooks hooks() {
        return {[this](const std::string& name, const std::vector<Value>& args) {
                    calls.emplace_back(name, args);
                },
                [this](const std::string& name, const Value& value) { globals.emplace_back(name, value); }};
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& [called, args] : calls) n += called == name;
        return n;
    }
    // The arguments of every "onGameOverConfirm", in order.
    std::vector<bool> confirms() const {
        // True stands for a retry and false for leaving to the menu. An empty result means that
        // the player has not chosen yet.
        std::vector<bool> out;
        for (const auto& [called, args] : calls)
            if (called == "onGameOverConfirm") out.push_back(args.at(0).toBool());
        return out;
    }
};

class GameOverTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The lengths lie on either side of the glide frame, 12. Fourteen frames, 0 to 13, reach
        // it, while eight, 0 to 7, never do.
        for (const auto& [key, deathFrames] : {std::pair{"dead", 14}, std::pair{"short", 8}}) {
            writeImage(std::string("assets/images/chars/") + key + ".png", 8 * 20, 8);
            // The three animations take consecutive cells. With 14 death frames these are 0 to 13,
            // then 14 and 15 for the loop and 16 to 18 for the confirm, 19 in all, which fits the
            // 20 cells of the image.
            dir.write(std::string("assets/images/chars/") + key + ".xml",
                      atlas(frames("dead start", deathFrames) + frames("dead loop", 2, deathFrames) +
                            frames("dead confirm", 3, deathFrames + 2)));
        }
        dir.write("assets/characters/bfquelmor.json", deadCharacter("chars/dead"));
        dir.write("assets/characters/bf-short.json", deadCharacter("chars/short"));
        writeMusic("gameOver", 0.5);
        writeMusic("quelmorMenu", 0.5);
    }

    std::shared_ptr<GameOverSubstate> die(double x = 100, double y = 200) {
        // Keeps a screen that is still current, so a test can boot first and prepare state for the
        // death. If another state has taken over, a new screen is booted.
        if (!play || FlxG::state() != play.get()) play = bootPlay();
        auto over = std::make_shared<GameOverSubstate>(x, y, 0, 0, hooks.hooks());
        play->openSubState(over);
        harness->step(1, FRAME);
        return over;
    }
    int framesUntilRestart(int limit = 400) {
        const int before = PlayStandIn::created;
        int frames = 0;
        while (PlayStandIn::created == before && frames < limit) {
            harness->step(1, FRAME);
            ++frames;
        }
        return frames;
    }
    static bool follows(const std::shared_ptr<FlxObject>& object) {
        // The camera holds its target weakly, so a target that is gone compares as null.
        return FlxG::camera->target.lock() == object;
    }

    Hooks hooks;
    std::shared_ptr<PlayStandIn> play;
};

}  // namespace

TEST_F(GameOverTest, DeathStandsStillGlidesFromFrameTwelveThenLoopsWithMusic) {
    // Booted ahead of die() so that the song position and scroll set below belong to the screen
    // the overlay opens on. Both are nonzero, so a reset can be seen.
    play = bootPlay();
    Conductor::songPosition = 5000;
    FlxG::camera->scroll.set(300, 40);
    auto over = die();
    ASSERT_EQ(over->bf->curCharacter, "bfquelmor");
    EXPECT_EQ(hooks.globals.size(), 1u);
    EXPECT_EQ(hooks.globals.at(0).first, "inGameOver");
    EXPECT_TRUE(hooks.globals.at(0).second.toBool());
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
    EXPECT_EQ(FlxG::camera->scroll, FlxPoint(0, 0));
    // Half of the 8 x 8 frame is added to the place of death: 100 + 4 and 200 + 4.
    EXPECT_EQ(over->camFollow, FlxPoint(104, 204)) << "the middle of the dead character's frame";
    EXPECT_EQ(FlxPoint(over->camFollowPos->x, over->camFollowPos->y), FlxPoint(640, 360))
        << "the view's centre";

    // Starts at 1 because die() has already stepped one frame with the overlay open.
    int frames = 1;
    while (over->bf->animation.curAnim()->curFrame() < GameOverSubstate::GLIDE_FRAME && frames < 60) {
        EXPECT_FALSE(follows(over->camFollowPos)) << "still before frame 12, at frame " << frames;
        EXPECT_FALSE(over->updateCamera);
        harness->step(1, FRAME);
        ++frames;
    }
    EXPECT_TRUE(follows(over->camFollowPos));
    EXPECT_TRUE(over->updateCamera);
    // Frame 12 at 24 a second is due after 0.5 seconds, about 30 steps.
    EXPECT_NEAR(frames * FRAME, 12.0 / 24.0, 2 * FRAME);

    const FlxPoint before(over->camFollowPos->x, over->camFollowPos->y);
    harness->step(1, FRAME);
    // One hundredth of the remaining distance per frame. From (640, 360) that would lead to
    // (634.64, 358.44), and the steps shrink as the camera gets closer.
    EXPECT_NEAR(over->camFollowPos->x, before.x + 0.01 * (104 - before.x), 1e-9) << "1 % a frame at 60";
    EXPECT_NEAR(over->camFollowPos->y, before.y + 0.01 * (204 - before.y), 1e-9);

    EXPECT_FALSE(FlxG::sound.music && FlxG::sound.music->playing()) << "no music while dying";
    while (!over->bf->startedDeath && frames < 120) {
        harness->step(1, FRAME);
        ++frames;
    }
    ASSERT_TRUE(over->bf->startedDeath);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_TRUE(FlxG::sound.music->looped);
    harness->step(1, FRAME);
    EXPECT_EQ(over->bf->animation.name(), "deathLoop");
    // The audio is mixed before the step, so that the overlay's update finds a music time that has
    // moved on and can pass it to the Conductor.
    mixAudio(0.25);
    harness->step(1, FRAME);
    EXPECT_GT(FlxG::sound.music->time(), 200);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, FlxG::sound.music->time()) << "beats follow the loop";
    EXPECT_EQ(hooks.count("onUpdate"), hooks.count("onUpdatePost"));
    EXPECT_GE(hooks.count("onUpdate"), frames);
    EXPECT_TRUE(hooks.confirms().empty());
}

TEST_F(GameOverTest, AShortDeathNeverMovesTheCameraButStillLoops) {
    GameOverSubstate::characterName = "bf-short";
    auto over = die();
    // Eight frames at 24 a second last a third of a second, so this ends well inside the loop.
    run(1.0);
    EXPECT_FALSE(follows(over->camFollowPos));
    EXPECT_FALSE(over->updateCamera);
    EXPECT_EQ(over->bf->animation.name(), "deathLoop");
    EXPECT_TRUE(FlxG::sound.music && FlxG::sound.music->playing());
}

TEST_F(GameOverTest, RetryHappensOnceAndBackIsIgnoredOnceItHasStarted) {
    // Set to values that leaving for the menu would clear, so that an ignored back key can be told
    // from one that acted.
    PlayStateStatics::deathCounter = 2;
    PlayStateStatics::seenCutscene = true;
    auto over = die();
    run(1.0);  // into the loop
    press(FlxKey::ENTER);
    EXPECT_TRUE(over->isEnding);
    EXPECT_EQ(over->bf->animation.name(), "deathConfirm");
    EXPECT_FALSE(FlxG::sound.music->playing());
    EXPECT_EQ(hooks.confirms(), std::vector<bool>{true}) << "raised at once";

    press({FlxKey::ENTER, FlxKey::ESCAPE});  // again, and back
    press(FlxKey::ESCAPE);
    EXPECT_EQ(hooks.confirms(), std::vector<bool>{true});
    EXPECT_TRUE(routes.empty()) << "the retry is not abandoned for the menu";
    EXPECT_EQ(PlayStateStatics::deathCounter, 2);
    EXPECT_TRUE(PlayStateStatics::seenCutscene);

    // 0.7 s of the confirm, the 2 s fade to black, then the 0.7 s fade-out of the restart.
    const int frames = framesUntilRestart() + 6;  // the six frames of the presses
    // Together the three waits make 3.4 seconds, or 204 frames at 60 a second, counted from the
    // first press of ENTER.
    EXPECT_NEAR(frames * FRAME, 3.4, 4 * FRAME);
    EXPECT_TRUE(routes.empty());
}

TEST_F(GameOverTest, AcceptAndBackInOneFrameRetries) {
    auto over = die();
    // Only one frame after the death, so the accept cuts into the dying animation. With both keys
    // down, accept wins over back.
    press({FlxKey::ENTER, FlxKey::ESCAPE});
    EXPECT_EQ(hooks.confirms(), std::vector<bool>{true});
    EXPECT_FALSE(follows(over->camFollowPos)) << "accept while dying skips the glide";
    EXPECT_LT(framesUntilRestart(), 400);
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(FlxG::sound.music && FlxG::sound.music->playing()) << "the loop never started";
}

TEST_F(GameOverTest, BackLeavesForTheMenuOfTheModeWithTheRunCleared) {
    for (bool story : {true, false}) {
        SCOPED_TRACE(story);
        routes.clear();
        hooks.calls.clear();
        // Dropping the old screen makes die() boot a new one, since the previous round ended by
        // leaving for a menu.
        play = nullptr;
        PlayStateStatics::isStoryMode = story;
        PlayStateStatics::deathCounter = 3;
        PlayStateStatics::seenCutscene = true;
        die();
        // Still dying, as the glide would only begin at 0.5 seconds: back does not have to wait
        // for the loop.
        run(0.2);
        press(FlxKey::ESCAPE);
        EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{story ? MenuRoutes::Menu::StoryMenu
                                                              : MenuRoutes::Menu::Freeplay});
        EXPECT_EQ(PlayStateStatics::deathCounter, 0);
        EXPECT_FALSE(PlayStateStatics::seenCutscene);
        // The confirm hook is raised on leaving too, with false, so scripts hear of both outcomes.
        EXPECT_EQ(hooks.confirms(), std::vector<bool>{false});
        ASSERT_TRUE(FlxG::sound.music);
        EXPECT_TRUE(FlxG::sound.music->playing()) << "the menu music";
    }
}

TEST_F(GameOverTest, StaticsAreTheStagesAndScriptsToChoose) {
    // Moved off its default first, or the reset would prove nothing for this name.
    GameOverSubstate::characterName = "bf";
    GameOverSubstate::resetVariables();
    EXPECT_EQ(GameOverSubstate::characterName, "bfquelmor");
    EXPECT_EQ(GameOverSubstate::loopSoundName, "gameOver");
    EXPECT_EQ(GameOverSubstate::deathSoundName, "bsx_loss_sfx");
    EXPECT_EQ(GameOverSubstate::endSoundName, "gameOverEnd");

    GameOverSubstate::registerMembers();
    ASSERT_TRUE(Reflect::setStatic("GameOverSubstate", "characterName", "bf-short").isOk());
    // SetUp writes no track of this name, so the overlay has to enter its loop without music.
    ASSERT_TRUE(Reflect::setStatic("GameOverSubstate", "loopSoundName", "missing-loop").isOk());
    EXPECT_EQ(Reflect::getStatic("GameOverSubstate", "characterName").toString(), "bf-short");
    auto over = die();
    EXPECT_EQ(over->bf->curCharacter, "bf-short");
    run(1.0);
    EXPECT_TRUE(over->bf->startedDeath) << "a missing loop track only leaves the overlay silent";
    EXPECT_FALSE(FlxG::sound.music && FlxG::sound.music->playing());
}
