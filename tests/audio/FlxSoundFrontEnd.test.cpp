/*
 * Checks FlxG::sound as the keeper of sounds: which ones it lists, when it destroys them, and how
 * music, focus, global volume and the cache act on them. Tests start sounds through the front end,
 * mix with run, then compare the list, the destroyed flag and the mixer's state. Ends of sounds
 * arrive during run, while fades need FlxG::sound.update.
 */
#include "audio/FlxSoundFrontEnd.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.hpp"

using FrontEndTest = AudioTest;

TEST_F(FrontEndTest, PlayedSoundIsDestroyedAndListedNoMoreOnceItEnds) {
    int completions = 0;
    auto sound = FlxG::sound.play(tone("click.ogg", {.seconds = 0.2}), 0.5, false, [&] { ++completions; });
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->playing());
    EXPECT_DOUBLE_EQ(sound->volume(), 0.5);
    EXPECT_EQ(FlxG::sound.list.length(), 1);

    run(44100 / 2);
    EXPECT_EQ(completions, 1);
    // Destruction is a state that can still be asked for here, because the test holds on to the
    // sound after the list and the mixer have dropped it.
    EXPECT_TRUE(sound->isDestroyed());
    EXPECT_EQ(FlxG::sound.list.length(), 0);
    EXPECT_EQ(AudioMixer::instance().channelCount(), 0) << "the mixer let go of it";
}

TEST_F(FrontEndTest, StateSwitchKeepsOnlyPersistentSounds) {
    auto path = tone("loop.ogg");
    ASSERT_TRUE(FlxG::sound.playMusic(path));
    auto plain = FlxG::sound.load(path, 1.0, true, false, true);
    auto kept = FlxG::sound.load(path, 1.0, true, false, true);
    kept->persist = true;

    FlxG::sound.destroy(false);
    ASSERT_NE(FlxG::sound.music, nullptr);
    EXPECT_TRUE(FlxG::sound.music->playing()) << "music persists";
    EXPECT_TRUE(plain->isDestroyed());
    EXPECT_FALSE(plain->playing());
    EXPECT_TRUE(kept->playing());
    // Only kept is counted: music is alive at this point but is not part of the list.
    EXPECT_EQ(FlxG::sound.list.length(), 1);

    FlxG::sound.destroy(true);
    EXPECT_EQ(FlxG::sound.music, nullptr);
    EXPECT_TRUE(kept->isDestroyed());
    EXPECT_EQ(FlxG::sound.list.length(), 0);
}

TEST_F(FrontEndTest, MusicEndHandlerMayStartTheMusicAgain) {
    // The chart editor restarts the instrumental from inside its end handler.
    auto path = tone("inst.ogg", {.seconds = 0.3});
    ASSERT_TRUE(FlxG::sound.playMusic(path, 0.6, false));
    auto music = FlxG::sound.music;
    int ends = 0;
    // playMusic clears onComplete while that very handler is running, so whoever calls it must
    // keep the callable alive until it returns. As it is cleared, a further end would not restart
    // the music again.
    music->onComplete = [&] {
        ++ends;
        FlxG::sound.playMusic(path, 0.6, false);
    };
    run(44100 * 4 / 10);  // 400 ms: past the end, 100 ms into the replay
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(FlxG::sound.music, music) << "the music object is reused";
    EXPECT_TRUE(music->playing());
    EXPECT_NEAR(music->time(), 100.0, 15.0);
    EXPECT_FALSE(music->onComplete) << "loading clears the end handler";
}

TEST_F(FrontEndTest, NewMusicIsNotCaughtByTheOldMusicsFade) {
    auto path = tone("menu.ogg", {.seconds = 2.0});
    ASSERT_TRUE(FlxG::sound.playMusic(path));
    FlxG::sound.music->fadeOut(1.0, 0.0);
    FlxG::sound.update(0.5);
    ASSERT_TRUE(FlxG::sound.playMusic(path, 0.7));
    // Together with the half second before the switch, these two updates go beyond the old fade's
    // 1 s. Had it stayed attached, the volume would be 0 and not 0.7.
    FlxG::sound.update(0.5);
    FlxG::sound.update(0.5);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->volume(), 0.7);
}

TEST_F(FrontEndTest, FocusResumeRestartsOnlyWhatFocusLossPaused) {
    auto path = tone("a.ogg", {.seconds = 2.0});
    auto playingOne = FlxG::sound.load(path, 1.0, false, false, true);
    auto pausedByGame = FlxG::sound.load(path, 1.0, false, false, true);
    pausedByGame->pause();

    // The front end has to remember which sounds it paused itself; resuming whatever is paused
    // would also start pausedByGame.
    FlxG::sound.pause();
    EXPECT_FALSE(playingOne->playing());
    run(4410);
    FlxG::sound.resume();
    EXPECT_TRUE(playingOne->playing());
    EXPECT_FALSE(pausedByGame->playing()) << "the game's own pause holds";
}

TEST_F(FrontEndTest, StopNeitherCompletesNorKeepsAnAutoDestroySound) {
    int completions = 0;
    auto sound = FlxG::sound.play(tone("a.ogg"), 1.0, false, [&] { ++completions; });
    run(4410);
    sound->stop();
    // Twice the tone's default length of 1 s, so an end that still came after the stop would be
    // counted.
    run(44100 * 2);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(sound->isDestroyed());
    EXPECT_EQ(FlxG::sound.list.length(), 0);
}

TEST_F(FrontEndTest, VolumeStepsStayInRangeAndUnmute) {
    FlxG::sound.setVolume(0.95);
    // 0.95 + 0.1 is cut to 1.0, and the surplus is not remembered: the step down below gives 0.9
    // and not 0.95.
    FlxG::sound.changeVolume(0.1);
    EXPECT_DOUBLE_EQ(FlxG::sound.volume(), 1.0);

    FlxG::sound.toggleMuted();
    EXPECT_TRUE(FlxG::sound.muted());
    EXPECT_EQ(AudioMixer::instance().masterGain(), 0.0f);
    FlxG::sound.changeVolume(-0.1);
    EXPECT_FALSE(FlxG::sound.muted()) << "a volume key unmutes";
    EXPECT_NEAR(FlxG::sound.volume(), 0.9, 1e-12);
    EXPECT_FLOAT_EQ(AudioMixer::instance().masterGain(), 0.9f);

    // Twenty steps add up to 2.0, far more than the 0.9 left, so the volume must rest at exactly
    // 0.
    for (int i = 0; i < 20; ++i) FlxG::sound.changeVolume(-0.1);
    EXPECT_EQ(FlxG::sound.volume(), 0.0);
}

TEST_F(FrontEndTest, CachedSoundsAreReusedWithoutTheFile) {
    for (bool streamed : {false, true}) {
        SoundData::streamThreshold = streamed ? 0.0 : 60000.0;
        auto path = tone(streamed ? "song.ogg" : "sfx.ogg");
        auto data = FlxG::sound.cache(path);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->streamed(), streamed);
        EXPECT_TRUE(FlxG::sound.isCached(path));
        EXPECT_EQ(FlxG::sound.cache(path), data);

        // With the file gone, playing has to work from the cached data alone. That holds for
        // streamed sounds too, which must not need to open the path again.
        std::filesystem::remove(path);
        auto sound = FlxG::sound.play(path);
        ASSERT_NE(sound, nullptr) << "played from the cache";
        EXPECT_EQ(sound->data(), data);
        run(4410);
        EXPECT_NEAR(sound->time(), 100.0, 0.05);

        // The test still holds data, yet the path no longer plays: emptying the cache is enough to
        // make the front end look for the file.
        FlxG::sound.clearCache();
        EXPECT_EQ(FlxG::sound.play(path), nullptr);
    }
}
