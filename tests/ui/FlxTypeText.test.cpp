/*
 * Types a line through a running game, one character per delay, and checks the text after a set
 * number of frames. At 60 frames a second a 0.05 s delay is three frames.
 */
#include "ui/FlxTypeText.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/FlxSound.hpp"
#include "audio/OggTone.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxState.hpp"
#include "harness/Harness.hpp"
#include "support/TempDir.hpp"

TEST(FlxTypeText, TypesAtItsSpeedThenCompletesOnce) {
    Harness harness;
    auto state = std::make_shared<FlxState>();
    ASSERT_TRUE(harness.boot(state));
    TempDir dir;
    writeOggTone(dir.path() / "click.ogg", ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = 0.05});
    auto click = std::make_shared<FlxSound>();
    ASSERT_TRUE(click->loadEmbedded(SoundData::fromFile((dir.path() / "click.ogg").string())));

    auto line = std::make_shared<FlxTypeText>(0, 0, 200, "", 16);
    line->sounds = {click};
    int completions = 0;
    line->resetText("H\xC3\xA9llo");  // the accented letter is one character
    line->start(0.05, true, [&] { ++completions; });
    state->add(line);

    harness.step(2);
    EXPECT_EQ(line->text(), "");
    harness.step(1);  // 0.05 s at 60 frames a second
    EXPECT_EQ(line->text(), "H");
    EXPECT_TRUE(click->playing());
    harness.step(3);
    EXPECT_EQ(line->text(), "H\xC3\xA9");
    // Nine frames type the last three characters, making 15 frames for five.
    harness.step(9);
    EXPECT_EQ(line->text(), "H\xC3\xA9llo");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(line->typing());
    harness.step(10);
    EXPECT_EQ(completions, 1);

    // Skipping a line still typing shows all of it and completes it once.
    line->resetText("second line");
    line->start(0.04, true);
    // Three frames are 0.05 s, past one delay of 0.04 s but short of the two that a second letter
    // needs.
    harness.step(3);
    EXPECT_EQ(line->text(), "s");
    line->skip();
    EXPECT_EQ(line->text(), "second line");
    // This start() was given no callback, so the one from the first line is still in use.
    EXPECT_EQ(completions, 2);
    harness.step(5);
    line->skip();
    EXPECT_EQ(completions, 2);

    // resetText stops and clears; a forced start types from the beginning.
    line->resetText("abc");
    harness.step(5);
    EXPECT_EQ(line->text(), "");
    // Passing no delay keeps the 0.04 s set by the previous start.
    line->start(std::nullopt, true);
    EXPECT_DOUBLE_EQ(line->delay, 0.04);
    harness.step(3);
    EXPECT_EQ(line->text(), "a");
    click->destroy();
}
