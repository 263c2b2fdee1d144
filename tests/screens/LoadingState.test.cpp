/*
 * Checks how the loading step picks an asset folder, resolves song file paths and hands over to
 * the next screen. The choices travel through statics, namely the forced directory, the current
 * level and the current song. The shared fixture does not reset these, so the tests here clear
 * what they set before they end.
 */
#include "screens/LoadingState.hpp"

#include "AppcoreFixture.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "core/Log.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"

TEST_F(AppcoreTest, LoadingStepTakesTheStageLibraryOnceAndFallsBackToShared) {
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    struct Case {
        std::optional<std::string> forced;
        std::string level, logged;
    };
    const Case cases[] = {
        {"Week2", "week2", "Setting asset folder to Week2"},
        {std::nullopt, "shared", "Setting asset folder to shared"},  // the value served one switch
        {"", "shared", "Setting asset folder to shared"},
    };
    for (const auto& c : cases) {
        // The cases depend on their order: the second sets nothing and would still see Week2 if
        // the first switch had not consumed it.
        if (c.forced) StageData::forceNextDirectory = c.forced;
        auto target = std::make_shared<FlxState>();
        EXPECT_EQ(LoadingState::getNextState(target), target);
        EXPECT_FALSE(StageData::forceNextDirectory.has_value());
        // The level is stored in lower case, while the log line keeps the spelling it was given.
        EXPECT_EQ(Paths::currentLevel, c.level);
        ASSERT_FALSE(logged.empty());
        EXPECT_NE(logged.back().find(c.logged), std::string::npos) << logged.back();
    }
    // The sink refers to the local vector, so it must be gone before the vector is.
    Log::setSink(nullptr);
    Paths::currentLevel.reset();
}

TEST_F(AppcoreTest, SongPathsPreferAModFileOnlyWhenItDecodes) {
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    // Plain text under an audio file name: the mod file exists but cannot be decoded, so the
    // lookup reports it and falls back to the assets path.
    dir.write("mods/songs/tin-roof/Inst.ogg", "no sound in here");
    PlayStateStatics::SONG = std::make_shared<SongFile>();
    PlayStateStatics::SONG->setSong("Tin Roof");
    EXPECT_EQ(LoadingState::getSongPath(), "songs:assets/songs/tin-roof/Inst.ogg");
    EXPECT_EQ(LoadingState::getVocalPath(), "songs:assets/songs/tin-roof/Voices.ogg");
    PlayStateStatics::SONG.reset();
    Log::setSink(nullptr);
    bool reported = false;
    // Search the whole log, since the voices lookup ran after the one that reports this file.
    for (const auto& line : logged)
        reported |= line.find("mods/songs/tin-roof/Inst.ogg") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(AppcoreTest, LoadAndSwitchStateSwitchesWithStopMusicAndNoMusicPlaying) {
    FlxTransitionableState::skipNextTransOut = true;
    boot(std::make_shared<MusicBeatState>()).step(1, 0.0);
    auto target = std::make_shared<MusicBeatState>();
    LoadingState::loadAndSwitchState(target, true);
    // 50 frames leave room for the 42 of a 0.7 s fade-out. The loop ends early once the target is
    // current.
    for (int i = 0; i < 50 && FlxG::state() != target.get(); ++i) harness->step(1, FRAME);
    EXPECT_EQ(FlxG::state(), target.get());
    Paths::currentLevel.reset();
}
