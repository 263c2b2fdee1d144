/*
 * Measures the volume of the one global music track while a box opens and closes, which shows how
 * long each fade lasts and where it ends. Half of a fade is checked with a tolerance, since the
 * press and the first step can shift it by a frame or two. The end is checked a couple of frames
 * late with almost no tolerance, because by then the volume must have settled.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.hpp"
#include "audio/FlxSound.hpp"
#include "audio/OggTone.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"

using namespace dialoguetest;

namespace {
class DialogueMusicTest : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        // "before" is not a box's track: the pixel test starts it itself, to see whether a box
        // replaces it or lets it play on.
        for (const char* name : {"breakfast", "Lunchbox", "LunchboxScary", "before"}) {
            std::filesystem::create_directories(dir.path() / "mods/music");
            // Half a second is shorter than any fade measured here, so the volume is also read
            // after the tone's own length has passed.
            writeOggTone(dir.path() / "mods/music" / (std::string(name) + ".ogg"),
                         ToneSpec{.sampleRate = 22050, .channels = 1, .seconds = 0.5});
        }
        // The pixel boxes need their art to open and close.
        for (const char* file : {"dialogueBox-pixel", "dialogueBox-prefectMad", "dialogueBox-evil"}) {
            // The picture is 8 x 8 because every frame that frames() writes is that square at 0,
            // 0.
            writeImage(std::string("mods/images/dojo/pixelUI/") + file + ".png", 8, 8);
            dir.write(std::string("mods/images/dojo/pixelUI/") + file + ".xml",
                      atlas(frames("Text Box Appear instance 1", 2) +
                            frames("PREFECT ANGRY IMPACT SPEECH instance 1", 2) +
                            frames("Spirit Textbox spawn instance 1", 12)));
        }
    }

    // With no music this gives -1, which no check below accepts, so a missing track cannot pass
    // for a silent one.
    double volume() const { return FlxG::sound.music ? FlxG::sound.music->volume() : -1; }
};
}  // namespace

TEST_F(DialogueMusicTest, TheJsonBoxFadesItsMusicInAndAnyMusicOutAtTheClose) {
    auto file = std::make_shared<DialogueFile>();
    DialogueLine only;
    only.portrait = "lefty";
    only.text = "hi";
    only.speed = 0.0;
    file->dialogue.push_back(only);
    auto box = std::make_shared<DialogueBoxNimbus>(file, "breakfast");
    state->add(box);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(volume(), 0) << "starts silent";
    run(60);
    // 60 frames are 1 s and the volume is half way, so the fade in takes 2 s; the next 62 frames
    // pass its end by two.
    EXPECT_NEAR(volume(), 0.5, 0.05);
    run(62);
    EXPECT_NEAR(volume(), 1, 1e-9);

    run(2, {0});  // the line is shown whole: close
    ASSERT_TRUE(box->dialogueEnded);
    // Half a second after the close the volume is halved, so this fade takes 1 s, half as long as
    // the fade in.
    run(30);
    EXPECT_NEAR(volume(), 0.5, 0.05);
    run(32);
    EXPECT_NEAR(volume(), 0, 1e-9);
}

TEST_F(DialogueMusicTest, ThePixelBoxPlaysItsSongsMusicOnly) {
    const struct {
        const char* song;
        bool startsMusic;  // else what played before plays on
    } cases[] = {{"prefect", true}, {"brambles", true}, {"lilies", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.song);
        // Started again for each case, as the case before may have replaced this track or faded it
        // to silence.
        ASSERT_TRUE(FlxG::sound.playMusic(Paths::music("before"), 0.7));
        auto box = std::make_shared<DialogueBox>(
            false, std::make_shared<std::vector<std::string>>(std::vector<std::string>{":bf:hi"}), c.song);
        state->add(box);
        if (c.startsMusic) {
            EXPECT_EQ(volume(), 0) << "the box's track starts silent";
            // 30 frames are half of the 1 s fade to 0.8, hence 0.4.
            run(30);
            EXPECT_NEAR(volume(), 0.4, 0.05);
            run(32);
            EXPECT_NEAR(volume(), 0.8, 1e-9) << "full after 1 s";
        } else {
            EXPECT_NEAR(volume(), 0.7, 1e-9) << "what played before plays on";
        }
        // The box opens before its first line starts; the wait is capped at 120 frames so that a
        // box that never opens fails the check below instead of hanging.
        for (int i = 0; i < 120 && !box->dialogueStarted; ++i) run(1);
        ASSERT_TRUE(box->dialogueStarted);
        run(2, {0});  // skip the typing
        run(2, {0});  // the last line: close
        ASSERT_TRUE(box->isEnding);
        // Read after the closing run, so the fade may already have taken a little off 0.8. Halving
        // this reading after 45 of the fade's 90 frames stays within the tolerance.
        const double atClose = volume();
        run(45);
        if (c.startsMusic) {
            EXPECT_NEAR(volume(), atClose / 2, 0.05);
            run(47);
            EXPECT_NEAR(volume(), 0, 1e-9) << "silent 1.5 s after the close";
        } else {
            EXPECT_NEAR(volume(), 0.7, 1e-9) << "nothing is faded";
        }
        // The three cases share one state, so the finished box is destroyed before the next one is
        // added.
        box->destroy();
    }
}
