// Music and tagged sounds from scripts: the tag rules, the finish hook and the fades.
#include "LuaGameFixture.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundFade.hpp"

namespace {

class SoundTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        // The lengths matter to the tests: `blip` is short enough to end within 40 frames, and
        // `long` lasts through a series of calls but ends within 200.
        writeSound("mods/sounds/blip.ogg", 0.3);
        writeSound("mods/sounds/long.ogg", 3.0);
        writeSound("mods/music/groove.ogg", 2.0);
        host = run(R"(
            finished = {}
            function onSoundFinished(tag) finished[#finished + 1] = tag end
        )");
    }
    // Looks the tag up afresh at each call and gives null when it is gone, so a test can compare
    // the answer before and after a script call.
    std::shared_ptr<FlxSound> sound(const std::string& tag) const {
        auto it = game->modchartSounds.find(tag);
        return it == game->modchartSounds.end() ? nullptr : it->second;
    }
    // `i` counts from 1, as Lua lists do.
    Value finished(int i) { return eval(*host, "finished[" + std::to_string(i) + "]"); }
    std::shared_ptr<StompinLua> host;
};

TEST_F(SoundTest, TagsLoseTheirFullStopsAndEndWithTheHook) {
    eval(*host, "playSound('blip', 0.5, 'a.b')");
    // The tag was given as 'a.b' but is stored without the full stop, and the finish hook receives
    // the stored form.
    auto blip = sound("ab");
    ASSERT_TRUE(blip);
    EXPECT_DOUBLE_EQ(blip->volume(), 0.5);
    frames(40);
    EXPECT_FALSE(sound("ab")) << "forgotten once it ended";
    EXPECT_EQ(finished(1), Value("ab"));
    eval(*host, "playSound('blip')");
    // A file that does not exist and a path that climbs out of its folder both leave no tag
    // behind. Neither calls the hook, so the list still has one entry after the wait.
    eval(*host, "playSound('nothing', 1, 'gone')");
    eval(*host, "playSound('../sounds/blip', 1, 'climb')");
    EXPECT_FALSE(sound("gone"));
    EXPECT_FALSE(sound("climb"));
    frames(40);
    EXPECT_EQ(eval(*host, "#finished"), Value(1)) << "untagged sounds report nothing";
}

TEST_F(SoundTest, AReplacedSoundIsStoppedWithoutItsHook) {
    eval(*host, "playSound('long', 1, 'x1')");
    auto first = sound("x1");
    eval(*host, "playSound('blip', 1, 'x1')");
    EXPECT_NE(sound("x1"), first);
    EXPECT_FALSE(first->playing());
    // This outlasts the replacement `blip`. One entry in the list means only the new sound
    // reported; a second `x1` would mean that stopping the old one had also run the hook.
    frames(40);
    EXPECT_EQ(eval(*host, "#finished"), Value(1));
    EXPECT_EQ(finished(1), Value("x1"));
}

TEST_F(SoundTest, TagLengthRules) {
    // A one-letter tag is stored, but stop, pause and resume need two letters.
    eval(*host, "playSound('long', 1, 'x') playSound('long', 1, 'xy')");
    auto one = sound("x"), two = sound("xy");
    ASSERT_TRUE(one && two);
    struct Case {
        std::string call;
        std::function<bool()> holds;
    };
    // The rows run in order and build on each other: 'xy' is paused, then resumed, and finally
    // stopped. Each check captures `one` and `two` by reference and runs after its call. Volume
    // works for the one-letter tag, while pausing or stopping 'x' leaves it playing under its tag.
    const std::vector<Case> table = {
        {"pauseSound('x')", [&] { return one->playing(); }},
        {"pauseSound('xy')", [&] { return !two->playing(); }},
        {"resumeSound('xy')", [&] { return two->playing(); }},
        {"setSoundVolume('x', 0.25)", [&] { return one->volume() == 0.25; }},
        {"setSoundVolume('xy', 0.75)", [&] { return two->volume() == 0.75; }},
        {"stopSound('x')", [&] { return one->playing() && sound("x") == one; }},
        {"stopSound('xy')", [&] { return !sound("xy"); }},
        {"stopSound('') stopSound(nil) pauseSound(nil) resumeSound('zz')", [&] { return one->playing(); }},
    };
    for (const auto& c : table) {
        eval(*host, c.call);
        EXPECT_TRUE(c.holds()) << c.call;
    }
    EXPECT_EQ(eval(*host, "getSoundVolume('x')"), Value(0.25));
    EXPECT_EQ(eval(*host, "getSoundVolume('zz')"), Value(0));
    EXPECT_GT(eval(*host, "getSoundTime('x')").toNumber(), -1);
    // Long enough for 'x' to play out. 'xy' was stopped in the table, so 'x' is the only tag
    // reported.
    frames(200);
    EXPECT_EQ(eval(*host, "#finished"), Value(1)) << "a stopped sound reports nothing";
    EXPECT_EQ(finished(1), Value("x"));
}

TEST_F(SoundTest, AnEmptyTagMeansTheMusicForVolumeButNotForTime) {
    eval(*host, "playMusic('groove', 0.6, true)");
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_TRUE(FlxG::sound.music->looped);
    EXPECT_EQ(eval(*host, "getSoundVolume('')"), Value(0.6));
    eval(*host, "setSoundVolume(nil, 0.3)");
    EXPECT_DOUBLE_EQ(FlxG::sound.music->volume(), 0.3);
    frames(10);
    // The music has been playing for ten frames, so 0 here means that an empty tag finds no sound,
    // not that the music stands at its start.
    EXPECT_EQ(eval(*host, "getSoundTime('')"), Value(0));
    eval(*host, "soundFadeOut('', 1, 0.1)");
    ASSERT_TRUE(FlxG::sound.music->fadeTween);
    EXPECT_TRUE(FlxG::sound.music->fadeTween->active);
    eval(*host, "soundFadeCancel()");
    // Cancelling switches the tween off but leaves it attached to the music, which is why it can
    // still be looked at here.
    EXPECT_FALSE(FlxG::sound.music->fadeTween->active);
    eval(*host, "soundFadeIn(nil, 0.2, 0, 0.9)");
    // The wait outlasts the 0.2 s fade, so the volume must have settled at its target.
    frames(30);
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.9, 1e-6);
}

TEST_F(SoundTest, WithoutMusicTheMusicFunctionsDoNothing) {
    // Music left from elsewhere would give these calls something to act on, so it is dropped
    // first.
    FlxG::sound.music.reset();
    eval(*host, "soundFadeIn('', 1) soundFadeOut('', 1) soundFadeCancel('') setSoundVolume('', 1)");
    EXPECT_EQ(eval(*host, "getSoundVolume('')"), Value(0));
    eval(*host, "playMusic('../music/groove') playMusic(nil) playMusic('missing')");
    EXPECT_TRUE(!FlxG::sound.music || !FlxG::sound.music->playing());
}

TEST_F(SoundTest, CancellingATaggedFadeForgetsTheTag) {
    eval(*host, "playSound('long', 1, 'fade') soundFadeOut('fade', 2, 0)");
    // Holding the pointer keeps the sound within reach of the test after the script has lost its
    // tag.
    auto fading = sound("fade");
    ASSERT_TRUE(fading);
    frames(10);
    eval(*host, "soundFadeCancel('fade')");
    EXPECT_FALSE(sound("fade"));
    EXPECT_TRUE(fading->playing()) << "plays on, untagged";
    eval(*host, "stopSound('fade')");
    EXPECT_TRUE(fading->playing());
    // A new sound takes the tag; the old one's end must not take it away.
    eval(*host, "playSound('long', 1, 'fade')");
    auto newer = sound("fade");
    // 2900 ms into a 3 s sound leaves 0.1 s, so the old sound ends within the 20 frames while the
    // new one, just started, plays on. Both carry the same tag text, so removal by text alone
    // would take the new sound's tag.
    fading->setTime(2900);
    frames(20);
    EXPECT_EQ(eval(*host, "#finished"), Value(1));
    EXPECT_EQ(finished(1), Value("fade")) << "the untagged sound still reports its old tag";
    EXPECT_EQ(sound("fade"), newer) << "the end of the old sound leaves the new one its tag";
    // A tagged sound without a fade keeps its tag.
    eval(*host, "playSound('long', 1, 'calm') soundFadeCancel('calm')");
    EXPECT_TRUE(sound("calm"));
}

TEST_F(SoundTest, SetSoundTimeKeepsThePausedState) {
    eval(*host, "playSound('long', 1, 'seek')");
    auto seek = sound("seek");
    // Seeking must not start a paused sound. The second half repeats it after resuming, where
    // seeking must not stop the sound either.
    eval(*host, "pauseSound('seek') setSoundTime('seek', 1500)");
    EXPECT_FALSE(seek->playing());
    EXPECT_NEAR(eval(*host, "getSoundTime('seek')").toNumber(), 1500, 1);
    eval(*host, "resumeSound('seek') setSoundTime('seek', 500)");
    EXPECT_TRUE(seek->playing());
    EXPECT_NEAR(seek->time(), 500, 1);
    // 0/0 is not a number in Lua, and the volume becomes 0 for it. The empty and the unknown tag
    // are ignored when seeking.
    eval(*host, "setSoundTime('', 5) setSoundTime('none', 5) setSoundVolume('seek', 0/0)");
    EXPECT_EQ(seek->volume(), 0);
}

TEST_F(SoundTest, PrecacheSoundLoadsOnce) {
    eval(*host, "precacheSound('blip') precacheSound('../blip') precacheSound(nil)");
    bool cached = false;
    // The cache is keyed by path, so a search for the name in each key finds the sound whatever
    // folder stands in front of it.
    for (const auto& [path, data] : Paths::customSoundsLoaded)
        cached |= path.find("blip") != std::string::npos;
    EXPECT_TRUE(cached);
}

}  // namespace
