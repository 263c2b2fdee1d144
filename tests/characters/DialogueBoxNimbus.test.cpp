#include "characters/DialogueBoxNimbus.hpp"

#include <gtest/gtest.h>

#include "DialogueFixture.hpp"
#include "app/Alphabet.hpp"

using namespace dialoguetest;

namespace {
DialogueLine line(const std::string& portrait, const std::string& text, std::optional<double> speed = 0.05,
                  std::optional<std::string> boxState = "normal",
                  std::optional<std::string> expression = "talk") {
    DialogueLine l;
    l.portrait = portrait;
    l.text = text;
    l.speed = speed;
    l.boxState = boxState;
    l.expression = expression;
    return l;
}

std::shared_ptr<DialogueFile> dialogueOf(std::vector<std::optional<DialogueLine>> lines) {
    auto file = std::make_shared<DialogueFile>();
    file->dialogue = std::move(lines);
    return file;
}

struct Calls {
    int finish = 0, next = 0, skip = 0;
    void attach(DialogueBoxNimbus& box) {
        box.finishThing = [this] { ++finish; };
        box.nextDialogueThing = [this] { ++next; };
        box.skipDialogueThing = [this] { ++skip; };
    }
};

class DialogueBoxNimbusTest : public DialogueTest {
protected:
    std::shared_ptr<DialogueBoxNimbus> open(std::shared_ptr<DialogueFile> file) {
        auto box = std::make_shared<DialogueBoxNimbus>(std::move(file));
        calls.attach(*box);
        state->add(box);
        return box;
    }
    Calls calls;
};
}  // namespace

TEST_F(DialogueBoxNimbusTest, AcceptSkipsTypingThenAdvancesThenClosesOnce) {
    // 0.05 s per letter: "hello there" types for 0.55 s, far longer than the presses below.
    auto box = open(dialogueOf({line("lefty", "hello there"), line("righty", "second line")}));
    EXPECT_EQ(box->currentText, 1);
    EXPECT_EQ(calls.next, 0);  // line 0 is shown before the callbacks are set

    run(2, {0});  // the very first update ignores the press
    EXPECT_FALSE(box->daText->finishedText);
    EXPECT_EQ(calls.skip, 0);

    run(2, {0});  // typing: the whole line at once, no advance
    EXPECT_TRUE(box->daText->finishedText);
    EXPECT_EQ(box->textToType, "hello there");
    EXPECT_EQ(box->currentText, 1);
    EXPECT_EQ(calls.skip, 1);

    run(2, {0});  // finished: next line
    EXPECT_EQ(box->currentText, 2);
    EXPECT_EQ(box->textToType, "second line");
    EXPECT_EQ(calls.next, 1);
    EXPECT_FALSE(box->daText->finishedText);

    run(2, {0});
    EXPECT_EQ(calls.skip, 2);
    run(2, {0});  // last line finished: closing
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_EQ(box->daText, nullptr);
    EXPECT_EQ(calls.finish, 0);

    // The veil (at most 0.5) fades at 0.5 per second: closed within a second.
    run(62, {10, 30});
    EXPECT_EQ(calls.finish, 1);
    EXPECT_EQ(box->box, nullptr);
    EXPECT_EQ(box->bgFade, nullptr);
    EXPECT_TRUE(box->arrayCharacters.empty());
    EXPECT_FALSE(box->alive);
    run(30, {5});
    EXPECT_EQ(calls.finish, 1);
    EXPECT_EQ(calls.next, 1);
}

TEST_F(DialogueBoxNimbusTest, OneLineClosesAfterItsBubbleRewoundAndVeilFaded) {
    auto box = open(dialogueOf({line("lefty", "hi", 0)}));  // speed 0: shown whole at once
    run(1);
    EXPECT_TRUE(box->daText->finishedText);
    run(60);  // the veil reaches 0.5 after 1 s
    EXPECT_DOUBLE_EQ(box->bgFade->alpha, 0.5);
    run(1, {0});
    ASSERT_TRUE(box->dialogueEnded);
    EXPECT_EQ(box->box->animation.name(), "normalOpen");
    EXPECT_TRUE(box->box->animation.curAnim()->reversed);
    EXPECT_EQ(box->box->animation.curAnim()->curFrame(), OPEN_FRAMES - 1);

    int frames = 0;
    while (calls.finish == 0 && frames < 120) {
        run(1);
        ++frames;
    }
    EXPECT_EQ(calls.finish, 1);
    EXPECT_EQ(calls.next, 0);
    EXPECT_GE(frames, 59);  // the veil needs its full second
    EXPECT_LE(frames, 61);
}

TEST_F(DialogueBoxNimbusTest, ShownLinesGetTheirDefaultsWrittenBack) {
    DialogueLine bare;
    bare.portrait = "lefty";
    DialogueLine odd = line("lefty", "x", 0.05, "weird");
    auto file = dialogueOf({bare, odd});
    auto box = open(file);
    const DialogueLine& first = *file->dialogue[0];
    EXPECT_EQ(first.text, " ");
    EXPECT_EQ(first.boxState, "normal");
    EXPECT_EQ(first.speed, 0.05);
    EXPECT_EQ(box->textToType, " ");

    box->startNextDialog();
    EXPECT_EQ(file->dialogue[1]->boxState, "weird");  // kept in the record ...
    EXPECT_EQ(box->lastBoxType, "normal");            // ... but the normal bubble shows
    // Saved back, the record keeps what it was given plus the defaults.
    EXPECT_EQ(Json::getStringOr(file->dialogue[0]->toJson(), "text"), " ");
}

TEST_F(DialogueBoxNimbusTest, BubbleFollowsSpeakerAndMood) {
    auto file = dialogueOf({line("lefty", "a"), line("lefty", "b"), line("lefty", "c", 0.05, "angry"),
                            line("righty", "d", 0.05, "angry"), line("middy", "e"), line("nobody", "f")});
    auto box = open(file);
    struct Want {
        const char* anim;
        bool flipX;
    };
    const Want wants[] = {
        {"normalOpen", true},          // a new speaker opens the bubble; left speakers flip it
        {"normalOpen", true},          // same speaker and mood: untouched
        {"angry", true},               // same speaker, new mood: the loop without opening
        {"angryOpen", false},          // new speaker
        {"center-normalOpen", false},  // centre portraits use the middle bubble
        {"normalOpen", false},         // a portrait without a file: the default one, on the right
    };
    for (size_t i = 0; i < std::size(wants); ++i) {
        if (i > 0) box->startNextDialog();
        EXPECT_EQ(box->box->animation.name(), wants[i].anim) << "line " << i;
        EXPECT_EQ(box->box->flipX, wants[i].flipX) << "line " << i;
    }
    // Offsets: (10, 0) plus 10 when not flipped; angry bubbles (50, 65).
    EXPECT_EQ(box->box->offset.x, 10);
    EXPECT_EQ(box->box->offset.y, 10);
    box->box->animation.play("angry", true);
    box->box->flipX = false;
    DialogueBoxNimbus::updateBoxOffsets(*box->box);
    EXPECT_EQ(box->box->offset.x, 50);
    EXPECT_EQ(box->box->offset.y, 75);
}

TEST_F(DialogueBoxNimbusTest, TalkingSpeedFollowsTypingSpeed) {
    const struct {
        double speed, fps;
    } cases[] = {{0.05, 24}, {0.1, 19.2}, {0.175, 12}, {1.0, 12}, {-1.0, 48}};
    for (const auto& c : cases) {
        auto box = std::make_shared<DialogueBoxNimbus>(dialogueOf({line("lefty", "some text", c.speed)}));
        auto& anim = box->arrayCharacters.at(0)->animation;
        ASSERT_NE(anim.curAnim(), nullptr);
        // At speed 0 or less the text is whole at once, so the idle form plays.
        EXPECT_EQ(anim.name(), c.speed > 0 ? "talk" : "talk-IDLE");
        EXPECT_NEAR(anim.curAnim()->frameRate, c.fps, 1e-9) << "speed " << c.speed;
    }
}

TEST_F(DialogueBoxNimbusTest, PortraitsComeToRestAtTheirPlaces) {
    auto box = open(dialogueOf({line("lefty", "a"), line("righty", "b"), line("middy", "c")}));
    ASSERT_EQ(box->arrayCharacters.size(), 3u);
    auto& left = *box->arrayCharacters[0];
    auto& right = *box->arrayCharacters[1];
    auto& middle = *box->arrayCharacters[2];
    // 8 x 8 frames at 0.7, cut to whole pixels.
    EXPECT_EQ(left.width, 5);
    EXPECT_DOUBLE_EQ(left.startingPos, DialogueBoxNimbus::LEFT_CHAR_X + 10);
    EXPECT_DOUBLE_EQ(right.startingPos, FlxG::width - 5 + DialogueBoxNimbus::RIGHT_CHAR_X - 5);
    EXPECT_DOUBLE_EQ(middle.startingPos, DialogueBoxNimbus::DEFAULT_CHAR_Y + 7);
    EXPECT_DOUBLE_EQ(middle.x, FlxG::width / 2.0 - 2.5);

    run(30);  // the left portrait speaks
    EXPECT_DOUBLE_EQ(left.x, left.startingPos);
    EXPECT_DOUBLE_EQ(left.y, DialogueBoxNimbus::DEFAULT_CHAR_Y + 20);
    EXPECT_DOUBLE_EQ(left.alpha, 1.0);
    EXPECT_DOUBLE_EQ(right.x, right.startingPos + 600);
    EXPECT_DOUBLE_EQ(middle.y, middle.startingPos + FlxG::height);
    EXPECT_NEAR(right.alpha, 0.00001, 1e-12);
    EXPECT_GT(right.alpha, 0.0);

    box->startNextDialog();
    run(30);
    EXPECT_DOUBLE_EQ(right.x, right.startingPos);
    EXPECT_DOUBLE_EQ(left.x, left.startingPos - 600);
}

TEST_F(DialogueBoxNimbusTest, NoLinesCloseAtTheFirstUpdate) {
    std::shared_ptr<DialogueFile> onlyNull = dialogueOf({std::nullopt});
    const std::shared_ptr<DialogueFile> cases[] = {nullptr, dialogueOf({}), onlyNull};
    for (const auto& file : cases) {
        Calls seen;
        auto box = std::make_shared<DialogueBoxNimbus>(file);
        seen.attach(*box);
        state->add(box);
        run(1);
        EXPECT_EQ(seen.finish, 1);
        EXPECT_FALSE(box->alive);
        run(3);
        EXPECT_EQ(seen.finish, 1);
    }
    // Without a finishThing or any music the close is harmless too.
    auto box = std::make_shared<DialogueBoxNimbus>(dialogueOf({}));
    state->add(box);
    run(1);
    EXPECT_FALSE(box->alive);
}

TEST_F(DialogueBoxNimbusTest, NullLinesAreSkipped) {
    auto box = open(
        dialogueOf({std::nullopt, line("lefty", "a", 0), std::nullopt, line("lefty", "b", 0), std::nullopt}));
    EXPECT_EQ(box->textToType, "a");
    run(3, {1});
    EXPECT_EQ(box->textToType, "b");
    run(3, {1});  // only a null line is left: the box closes
    EXPECT_TRUE(box->dialogueEnded);
    run(90);
    EXPECT_EQ(calls.finish, 1);
}

TEST_F(DialogueBoxNimbusTest, ParseDialogueFallsBackToNoLines) {
    dir.write("assets/data/good.json",
              R"({"dialogue": [{"portrait": "lefty", "text": "hi", "speed": 0.1, "mood": "x"}, null],
                              "editorNote": 3})");
    dir.write("assets/data/broken.json", R"({"dialogue": [)");
    dir.write("assets/data/array.json", R"([1, 2])");
    dir.write("outside.json", R"({"dialogue": [{"portrait": "lefty", "text": "hi"}]})");
    auto good = DialogueBoxNimbus::parseDialogue("assets/data/good.json");
    ASSERT_EQ(good->dialogue.size(), 2u);
    EXPECT_EQ(good->dialogue[0]->text, "hi");
    EXPECT_EQ(good->dialogue[0]->speed, 0.1);
    EXPECT_EQ(good->dialogue[0]->boxState, std::nullopt);
    EXPECT_FALSE(good->dialogue[1].has_value());
    // Unknown keys survive a save.
    Json::Value saved = good->toJson();
    EXPECT_EQ(Json::getInt(saved, "editorNote"), 3);
    EXPECT_EQ(Json::getStringOr(saved["dialogue"][0], "mood"), "x");

    // A script may name any path: one outside the content trees reads as missing.
    for (const char* path :
         {"assets/data/broken.json", "assets/data/array.json", "assets/data/missing.json", "outside.json"}) {
        logged.clear();
        EXPECT_TRUE(DialogueBoxNimbus::parseDialogue(path)->dialogue.empty()) << path;
        EXPECT_TRUE(loggedContaining(std::string(path) + ": ")) << path;
        EXPECT_TRUE(loggedContaining("using default")) << path;
    }
}
