/*
 * Reads, writes and calls the members of both dialogue boxes by name through Reflect, then checks
 * the C++ object to see what really changed. Writes that the box could not work with must return
 * false and leave the old value. Callbacks are passed in as function values that count their
 * calls, and accept presses from the fixture's run make the box call them.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "reflect/Reflect.hpp"

using namespace dialoguetest;

namespace {
// Uses the two portraits the fixture writes on opposite sides, so each line has its own character
// and a text that tells which line is showing.
std::shared_ptr<DialogueFile> twoLines() {
    auto file = std::make_shared<DialogueFile>();
    for (const char* portrait : {"lefty", "righty"}) {
        DialogueLine l;
        l.portrait = portrait;
        l.text = std::string("from ") + portrait;
        // At speed 0 one accept press is enough to leave a line, which the three-frame runs below
        // count on.
        l.speed = 0.0;
        file->dialogue.push_back(l);
    }
    return file;
}

// The counter is captured by reference, so it has to outlive every call made through the returned
// function.
Value counter(int& calls) {
    return Value::function([&calls](std::vector<Value>) {
        ++calls;
        return Value();
    });
}

using DialogueMembersTest = DialogueTest;
}  // namespace

TEST_F(DialogueMembersTest, TheJsonBoxAndItsPortraitsAnswerByName) {
    auto box = std::make_shared<DialogueBoxNimbus>(twoLines());
    state->add(box);
    Value b = Value::object(box);

    // The box starts its first line while it is being built, so the index already points at the
    // next one.
    EXPECT_EQ(Reflect::getProperty(b, "currentText"), 1);
    EXPECT_EQ(Reflect::getProperty(b, "textBoxTypes.1"), "angry");
    // A number in the dotted path picks a list entry, counted from 0: arrayCharacters.1 is the
    // portrait of the second line.
    EXPECT_EQ(Reflect::getProperty(b, "arrayCharacters.1.curCharacter"), "righty");
    EXPECT_EQ(Reflect::getProperty(b, "dialogueList.dialogue.0.text"), "from lefty");
    EXPECT_EQ(Reflect::getStatic("DialogueBoxNimbus", "DEFAULT_TEXT_Y"), 430);
    EXPECT_EQ(Reflect::getStatic("DialogueCharacter", "DEFAULT_SCALE"), 0.7);

    // Writes that would leave the box without what it indexes are refused.
    EXPECT_FALSE(Reflect::setProperty(b, "textBoxTypes", Value::array()));
    // The list is read from the object as well, since a false return alone would not show that it
    // was left as it was.
    EXPECT_EQ(box->textBoxTypes, (std::vector<std::string>{"normal", "angry"}));
    EXPECT_FALSE(Reflect::setProperty(b, "arrayCharacters", Value::array()));
    EXPECT_EQ(box->arrayCharacters.size(), 2u);
    EXPECT_TRUE(Reflect::setProperty(b, "currentText", -3));
    EXPECT_TRUE(Reflect::callMethod(b, "startNextDialog"));
    EXPECT_EQ(box->textToType, "from lefty") << "a negative index starts from the first line";

    // A portrait plays its forms by name.
    Value portrait = Reflect::getProperty(b, "arrayCharacters.0");
    // The second argument asks for the idle form, so "talk" plays as talk-IDLE and animationIsLoop
    // answers false.
    EXPECT_TRUE(Reflect::callMethod(portrait, "playAnim", {Value("talk"), Value(true)}));
    EXPECT_EQ(box->arrayCharacters[0]->animation.name(), "talk-IDLE");
    EXPECT_EQ(Reflect::callMethod(portrait, "animationIsLoop").value(), false);

    // The callbacks are functions both ways.
    int finished = 0, nexts = 0;
    // Set after the startNextDialog call above, so that call is not counted in nexts.
    EXPECT_TRUE(Reflect::setProperty(b, "finishThing", counter(finished)));
    EXPECT_TRUE(Reflect::setProperty(b, "nextDialogueThing", counter(nexts)));
    EXPECT_TRUE(Reflect::getProperty(b, "finishThing").isFunction());
    EXPECT_FALSE(Reflect::setProperty(b, "skipDialogueThing", 3));
    // The index was put back to the first line, so this press moves to righty and counts one next;
    // the press in the following run finds no line left and closes the box.
    run(3, {1});
    EXPECT_EQ(nexts, 1);
    run(3, {1});
    // Closing takes time, so two seconds are allowed; exactly one call also shows that finishThing
    // is not repeated on later frames.
    run(120);
    EXPECT_EQ(finished, 1);

    // Only portrait and text are given, so the line is also read without its other keys.
    dir.write("mods/saved.json", R"({"dialogue": [{"portrait": "lefty", "text": "by name"}]})");
    Result parsed = Reflect::callMethod(Reflect::classValue("DialogueBoxNimbus"), "parseDialogue",
                                        {Value("mods/saved.json")});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Reflect::getProperty(parsed.value(), "dialogue.0.text"), "by name");
}

TEST_F(DialogueMembersTest, ThePixelBoxAnswersByNameAndKeepsItsSprites) {
    auto box = std::make_shared<DialogueBox>(
        false, std::make_shared<std::vector<std::string>>(std::vector<std::string>{":bf:one", ":dad:two"}),
        "prefect");
    state->add(box);
    Value b = Value::object(box);

    EXPECT_EQ(Reflect::getProperty(b, "dialogueList.1"), ":dad:two");
    EXPECT_EQ(Reflect::getProperty(b, "isEnding"), false);
    EXPECT_TRUE(Reflect::getProperty(b, "swagDialogue").isObject());
    // The box draws through its sprites every frame: they cannot be replaced.
    EXPECT_FALSE(Reflect::setProperty(b, "portraitLeft", Value()));
    EXPECT_TRUE(box->portraitLeft);

    int finished = 0;
    EXPECT_TRUE(Reflect::setProperty(b, "finishThing", counter(finished)));
    // Starting a line with none left does nothing.
    EXPECT_TRUE(Reflect::setProperty(b, "dialogueList", Value::array()));
    // The call itself succeeds even with an empty list; what shows that nothing began is
    // dialogueStarted staying false.
    EXPECT_TRUE(Reflect::callMethod(b, "startDialogue"));
    EXPECT_FALSE(box->dialogueStarted);
    run(1);
    EXPECT_EQ(finished, 1) << "no line left: the box hands over at once";
}
