/*
 * Drives a dialogue box frame by frame with simulated accept presses, and checks how it splits
 * speakers from text, types, skips, advances and closes. The fixture writes tiny atlases for the
 * boxes and portraits, and open() hooks the box's three callbacks to counters before the box joins
 * the state. The tests then run a set number of frames and read the counters and the box's fields,
 * so most expectations are really about timing at 60 frames a second.
 */
#include "characters/DialogueBox.hpp"

#include <gtest/gtest.h>

#include "DialogueFixture.hpp"
#include "gfx/FlxText.hpp"
#include "ui/FlxTypeText.hpp"

using namespace dialoguetest;

namespace {
// The opening animation: 12 frames at 24 fps, half a second.
constexpr int BOX_FRAMES = 12;

class DialogueBoxTest : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        const struct {
            const char* file;
            const char* prefix;
        } boxes[] = {{"dialogueBox-pixel", "Text Box Appear instance 1"},
                     {"dialogueBox-prefectMad", "PREFECT ANGRY IMPACT SPEECH instance 1"},
                     {"dialogueBox-evil", "Spirit Textbox spawn instance 1"}};
        for (const auto& b : boxes) {
            writeImage(std::string("mods/images/dojo/pixelUI/") + b.file + ".png", 8, 8);
            dir.write(std::string("mods/images/dojo/pixelUI/") + b.file + ".xml",
                      atlas(frames(b.prefix, BOX_FRAMES)));
        }
        writeImage("mods/images/dojo/prefectPortrait.png", 8, 8);
        dir.write("mods/images/dojo/prefectPortrait.xml", atlas(frames("Prefect Portrait Enter", 3)));
        writeImage("mods/images/dojo/bfPortrait.png", 8, 8);
        dir.write("mods/images/dojo/bfPortrait.xml", atlas(frames("Boyfriend portrait enter", 3)));
    }

    // The callbacks are in place before any frame runs, so the first line already counts as a
    // nextDialogueThing call. They capture the fixture, which must outlive the box, and all boxes
    // of a test add to the same counters.
    std::shared_ptr<DialogueBox> open(const std::string& song, std::vector<std::string> lines) {
        auto box = std::make_shared<DialogueBox>(
            false, std::make_shared<std::vector<std::string>>(std::move(lines)), song);
        box->finishThing = [this] { ++finished; };
        box->nextDialogueThing = [this] { ++nexts; };
        box->skipDialogueThing = [this] { ++skips; };
        state->add(box);
        return box;
    }

    // Steps until the box has opened and started its first line.
    void runUntilStarted(const DialogueBox& box) {
        // The cap of 120 frames, two seconds, makes a box that never opens fail instead of hanging
        // the test.
        for (int i = 0; i < 120 && !box.dialogueStarted; ++i) run(1);
        ASSERT_TRUE(box.dialogueStarted);
    }

    int finished = 0, nexts = 0, skips = 0;
};
}  // namespace

TEST_F(DialogueBoxTest, CleanDialogSplitsSpeakerFromText) {
    auto box = open("prefect", {});
    const struct {
        const char* line;
        const char* speaker;
        const char* text;
    } cases[] = {
        {":bf:hi", "bf", "hi"},
        {":dad:a: b ", "dad", "a: b"},  // later colons belong to the text
        {"  :dad:  spaced  ", "dad", "spaced"},
        {"no colon at all", "", "no colon at all"},  // no speaker, nothing lost
        {":bf", "", ":bf"},
    };
    for (const auto& c : cases) {
        // One box serves all the cases, so a line without a speaker must also clear the name left
        // by the line before it.
        box->dialogueList->assign({c.line});
        box->cleanDialog();
        EXPECT_EQ(box->curCharacter, c.speaker) << c.line;
        EXPECT_EQ(box->dialogueList->front(), c.text) << c.line;
    }
}

TEST_F(DialogueBoxTest, LinesTypeSkipAdvanceAndCloseOncePerSong) {
    const struct {
        const char* song;
        bool leftShows;
        uint32_t text, drop;
    } songs[] = {{"prefect", true, 0xFF3F2021, 0xFFD89494},
                 {"lilies", false, 0xFF3F2021, 0xFFD89494},
                 {"Brambles", false, 0xFFFFFFFF, 0xFF000000}};
    for (const auto& s : songs) {
        SCOPED_TRACE(s.song);
        // The counters belong to the fixture and would otherwise carry over from the previous
        // song.
        finished = nexts = skips = 0;
        auto box = open(s.song, {":dad:hello", ":bf:hey there"});
        runUntilStarted(*box);
        EXPECT_EQ(nexts, 1);  // the first line counts too
        EXPECT_EQ(box->curCharacter, "dad");
        EXPECT_EQ(box->portraitLeft->visible, s.leftShows);
        EXPECT_FALSE(box->portraitRight->visible);
        EXPECT_FALSE(box->dialogueEnded);

        run(2, {0});  // typing: the whole line at once
        EXPECT_EQ(skips, 1);
        EXPECT_TRUE(box->dialogueEnded);
        EXPECT_TRUE(box->handSelect->visible);
        EXPECT_EQ(box->swagDialogue->text(), "hello");
        EXPECT_EQ(box->dropText->text(), "hello");
        EXPECT_EQ(uint32_t(box->swagDialogue->color), s.text);
        EXPECT_EQ(uint32_t(box->dropText->color), s.drop);

        run(2, {0});  // next line
        EXPECT_EQ(nexts, 2);
        EXPECT_EQ(box->curCharacter, "bf");
        EXPECT_TRUE(box->portraitRight->visible);
        EXPECT_FALSE(box->portraitLeft->visible);
        EXPECT_FALSE(box->dialogueEnded);

        // This press completes the second line's typing; the next one finds it complete with no
        // line left.
        run(2, {0});
        run(2, {0});  // last line complete: close
        EXPECT_TRUE(box->isEnding);
        // finishThing 1.5 s after that accept, however often accept is pressed meanwhile.
        run(86, {10, 40});
        // The closing press came in the first of two frames, so at most 88 frames, about 1.47 s,
        // have passed here. The four frames below go beyond the 90 that 1.5 s takes.
        EXPECT_EQ(finished, 0);
        run(4);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(box->alive);
        EXPECT_FALSE(box->portraitRight->visible);
        EXPECT_NEAR(box->bgFade->alpha, 0.0, 1e-9);
        // An accept after the close must neither finish again nor start another line.
        run(30, {3});
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(nexts, 2);
        box->destroy();
    }
}

TEST_F(DialogueBoxTest, FiftyLettersTypeInTwoSeconds) {
    auto box = open("prefect", {":bf:" + std::string(50, 'a')});
    runUntilStarted(*box);
    int frames = 0;
    // The limit of 200 ends the loop if typing never completes, and the check below then fails.
    while (!box->dialogueEnded && frames < 200) {
        run(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2);  // 50 x 0.04 s at 60 frames a second
}

TEST_F(DialogueBoxTest, VeilGrowsFromConstructionInFiveTicks) {
    auto box = std::make_shared<DialogueBox>(
        false, std::make_shared<std::vector<std::string>>(std::vector<std::string>{":bf:hi"}), "prefect");
    run(240);  // 4.0 s: four ticks of 0.83 s, not yet in the state
    // Each tick adds 0.14: four make 0.56. The fifth falls at 4.15 s, inside the next 12 frames,
    // which end at 4.2 s.
    EXPECT_NEAR(box->bgFade->alpha, 0.56, 1e-9);
    run(12);
    EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
    run(60);
    // A sixth tick would have come at 4.98 s, and the run is now at 5.2 s, so the veil has stopped
    // at 0.7.
    EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
}

TEST_F(DialogueBoxTest, NothingToShowFinishesAtOnce) {
    const struct {
        const char* song;
        // Two separate reasons to close: a known song without lines, and an unknown song even
        // though it has a line.
        std::vector<std::string> lines;
    } cases[] = {{"prefect", {}}, {"some-other-song", {":bf:hi"}}};
    for (const auto& c : cases) {
        finished = 0;
        auto box = open(c.song, c.lines);
        run(1);
        EXPECT_EQ(finished, 1) << c.song;
        EXPECT_FALSE(box->alive) << c.song;
        run(2);
        EXPECT_EQ(finished, 1) << c.song;
    }
    // No finishThing set: closing is harmless.
    auto box = std::make_shared<DialogueBox>(false, nullptr, "prefect");
    // The line list is null here too, which must behave like an empty one.
    state->add(box);
    run(1);
    EXPECT_FALSE(box->alive);
}
