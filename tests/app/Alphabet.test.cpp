#include "app/Alphabet.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetContent.hpp"
#include "core/FlxG.hpp"
#include "reflect/Reflect.hpp"
#include "tween/FlxTimer.hpp"

namespace {
constexpr double FRAME = 1.0 / 60.0;

std::string frameNameOf(const std::shared_ptr<AlphaCharacter>& letter) {
    return letter->animation.frameName();
}

std::vector<std::string> frameNames(const Alphabet& text) {
    std::vector<std::string> names;
    for (const auto& l : text.lettersArray) names.push_back(frameNameOf(l));
    return names;
}
}  // namespace

class AlphabetTest : public WidgetContent {};

TEST_F(AlphabetTest, BuiltAtOncePicksStyleAndSpacing) {
    struct Case {
        std::string text;
        bool bold;
        std::vector<std::string> frames;
        // Gap before letter i (index into frames), beyond the previous letter's right edge.
        std::vector<double> gaps;
    };
    const std::vector<Case> cases{
        {"AB C", true, {"A bold0000", "B bold0000", "C bold0000"}, {0, 0, 40}},
        {"a_b", false, {"a lowercase0000", "_0000", "b lowercase0000"}, {0, 40, 0}},
        {"a_b", true, {"A bold0000", "B bold0000"}, {0, 40}},
        // The backslash has no sprite; the n after it is an ordinary letter.
        {"ab\\ncd",
         false,
         {"a lowercase0000", "b lowercase0000", "n lowercase0000", "c lowercase0000", "d lowercase0000"},
         {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + (c.bold ? " bold" : ""));
        Alphabet text(0, 0, c.text, c.bold);
        EXPECT_EQ(frameNames(text), c.frames);
        ASSERT_EQ(text.lettersArray.size(), c.gaps.size());
        for (size_t i = 1; i < c.gaps.size(); ++i) {
            const auto& prev = text.lettersArray[i - 1];
            EXPECT_DOUBLE_EQ(text.lettersArray[i]->x, prev->x + prev->width + c.gaps[i]) << i;
        }
        EXPECT_FALSE(text.finishedText);
    }
}

TEST_F(AlphabetTest, NormalLettersShareABaselineAndSpacesScaleWithTextSize) {
    Alphabet text(0, 50, "Hi!");
    EXPECT_EQ(frameNames(text),
              (std::vector<std::string>{"H capital0000", "i lowercase0000", "exclamation point0000"}));
    for (const auto& l : text.lettersArray) EXPECT_DOUBLE_EQ(l->y + l->height, 50 + 110.0);

    Alphabet big(0, 0, "a b", true, false, 0.05, 2.0);
    ASSERT_EQ(big.lettersArray.size(), 2u);
    const auto& a = big.lettersArray[0];
    EXPECT_DOUBLE_EQ(a->width, 80);  // 40 px frame at twice the first frame's size
    EXPECT_DOUBLE_EQ(big.lettersArray[1]->x, a->x + a->width + 80);
}

TEST_F(AlphabetTest, TextWithoutDrawableCharacters) {
    Alphabet accented(0, 0, "\xC3\xA9\xC3\xA8 \n");
    EXPECT_TRUE(accented.lettersArray.empty());
    EXPECT_EQ(accented.splitWords.size(), 4u);  // whole UTF-8 characters
    EXPECT_FALSE(accented.finishedText);

    Alphabet empty(0, 0, "");
    EXPECT_TRUE(empty.finishedText);
    EXPECT_TRUE(empty.lettersArray.empty());
}

TEST_F(AlphabetTest, LetterCorrectionsAndTinySizes) {
    AlphaCharacter paren(100, 0, 2.0);
    paren.createBoldSymbol(")");
    EXPECT_EQ(paren.animation.frameName(), "bold )0000");
    EXPECT_DOUBLE_EQ(paren.x, 90);  // 20 / size, not 20 x size
    EXPECT_DOUBLE_EQ(paren.y, -10);
    EXPECT_DOUBLE_EQ(paren.offset.x, 24);

    // 20 px x 0.01 truncates to 0: the size request is ignored.
    AlphaCharacter tiny(0, 0, 0.01);
    EXPECT_DOUBLE_EQ(tiny.scale.x, 1.0);
    EXPECT_DOUBLE_EQ(tiny.width, FIRST_GLYPH_WIDTH);

    // A character with no frames in the atlas leaves the letter as it was; building goes on.
    Alphabet missing(0, 0, "a?b");
    EXPECT_EQ(missing.lettersArray.size(), 3u);
}

TEST_F(AlphabetTest, TypedEscapeBreaksRowsAndTimingFollowsTheTimer) {
    Alphabet text(0, 0, "ab\\ncd", false, true, 0.05);
    EXPECT_FALSE(text.finishedText);
    ASSERT_NE(text.typeTimer, nullptr);
    // 0.1 s of waiting, then one step per 0.05 s: the first letter at 0.15 s (frame 9).
    stepTimers(8);
    EXPECT_TRUE(text.lettersArray.empty());
    stepTimers(1);
    EXPECT_EQ(text.lettersArray.size(), 1u);
    stepTimers(3);
    EXPECT_EQ(text.lettersArray.size(), 2u);
    // The escape pair and the c after it are one step.
    stepTimers(3);
    ASSERT_EQ(text.lettersArray.size(), 3u);
    const auto& c = text.lettersArray[2];
    EXPECT_EQ(frameNameOf(c), "c lowercase0000");
    EXPECT_EQ(c->row, 1);
    EXPECT_EQ(text.curRow, 1);
    EXPECT_DOUBLE_EQ(text.yMulti, 2);
    EXPECT_DOUBLE_EQ(c->x, 90);  // xPos 0, plus the typed indent
    EXPECT_DOUBLE_EQ(c->y + c->height, 110 + 60);
    EXPECT_DOUBLE_EQ(text.lettersArray[1]->x, 90 + FIRST_GLYPH_WIDTH + 3);
    EXPECT_FALSE(text.finishedText);
    stepTimers(3);
    EXPECT_EQ(text.lettersArray.size(), 4u);
    EXPECT_TRUE(text.finishedText);
    EXPECT_EQ(text.typeTimer, nullptr);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    EXPECT_NE(text.dialogueSound, nullptr);
}

TEST_F(AlphabetTest, TypedAtSpeedZeroBuildsEverythingAndMovesUpOnceForLongTexts) {
    Alphabet text(0, 100, "a\\nb\\nc\\nd", false, true, 0);
    EXPECT_TRUE(text.finishedText);
    EXPECT_EQ(text.typeTimer, nullptr);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    EXPECT_EQ(text.lettersArray.size(), 4u);
    EXPECT_EQ(text.curRow, 3);
    EXPECT_DOUBLE_EQ(text.y, 100 - 24);  // third row moved it; the fourth did not
    EXPECT_NE(text.dialogueSound, nullptr);
}

TEST_F(AlphabetTest, TypedTextWrapsOnlyAtASpacePastTheLimit) {
    // 40 letters reach x 897 (23 px a letter): the word runs on past 832, then wraps at the space.
    Alphabet longWord(0, 0, std::string(40, 'a') + " b", false, true, 0);
    ASSERT_EQ(longWord.lettersArray.size(), 41u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(longWord.lettersArray[i]->row, 0);
    EXPECT_EQ(longWord.lettersArray[40]->row, 1);
    EXPECT_DOUBLE_EQ(longWord.lettersArray[40]->x, 90);

    Alphabet shortText(0, 0, "a b", false, true, 0);
    ASSERT_EQ(shortText.lettersArray.size(), 2u);
    EXPECT_EQ(shortText.lettersArray[1]->row, 0);
    EXPECT_DOUBLE_EQ(shortText.lettersArray[1]->x, 90 + FIRST_GLYPH_WIDTH + 3 + 20);
}

TEST_F(AlphabetTest, ChangeTextKeepsPositionAndSpeed) {
    Alphabet text(0, 0, "ab");
    text.x = 200;
    text.update(FRAME);
    auto oldLetter = text.lettersArray[0];
    text.changeText("cd");
    EXPECT_DOUBLE_EQ(text.x, 200);
    ASSERT_EQ(text.lettersArray.size(), 2u);
    EXPECT_DOUBLE_EQ(text.lettersArray[0]->x, 200);
    EXPECT_DOUBLE_EQ(text.lettersArray[1]->x, 200 + 18);
    EXPECT_FALSE(oldLetter->isDestroyed());  // removed, not destroyed
    EXPECT_EQ(text.indexOf(oldLetter), -1);
    EXPECT_DOUBLE_EQ(text.typingSpeed, 0.05);
    text.changeText("");
    EXPECT_TRUE(text.finishedText);

    Alphabet typed(0, 0, "a", false, true, 0);
    typed.changeText("ab", 0.2);
    EXPECT_DOUBLE_EQ(typed.typingSpeed, 0.2);
    EXPECT_FALSE(typed.finishedText);  // waiting to type again
    typed.changeText("abc");
    EXPECT_DOUBLE_EQ(typed.typingSpeed, 0.2);
    typed.killTheTimer();
}

TEST_F(AlphabetTest, TypingTimerStopsWithTheText) {
    Alphabet idle(0, 0, "ab");
    idle.killTheTimer();  // nothing typing: nothing happens
    EXPECT_EQ(idle.lettersArray.size(), 2u);

    auto text = std::make_shared<Alphabet>(0, 0, "abcd", false, true, 0.05);
    stepTimers(12);
    ASSERT_EQ(text->lettersArray.size(), 2u);
    text->killTheTimer();
    stepTimers(30);
    EXPECT_EQ(text->lettersArray.size(), 2u);
    EXPECT_FALSE(text->finishedText);

    // Destroyed or dropped while typing: the timer is cancelled and never calls into it again.
    auto destroyed = std::make_shared<Alphabet>(0, 0, "abcd", false, true, 0.05);
    stepTimers(12);
    destroyed->destroy();
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    stepTimers(30);
    auto dropped = std::make_shared<Alphabet>(0, 0, "abcd", false, true, 0.05);
    stepTimers(3);
    dropped.reset();
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    stepTimers(30);

    // Typing started again while it runs: one timer, which dies with the text.
    auto restarted = std::make_shared<Alphabet>(0, 0, "abcd", false, true, 0.05);
    stepTimers(12);
    restarted->startTypedText(0.05);
    EXPECT_EQ(FlxTimer::globalManager.size(), 1u);
    restarted.reset();
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    stepTimers(30);
}

TEST_F(AlphabetTest, ChangingATextStillTypingTypesOnlyTheNewOne) {
    auto text = std::make_shared<Alphabet>(0, 0, "abcd", false, true, 0.05);
    stepTimers(12);
    ASSERT_EQ(text->lettersArray.size(), 2u);
    text->changeText("cd");
    EXPECT_EQ(FlxTimer::globalManager.size(), 1u);  // the new text's timer only
    stepTimers(12);
    EXPECT_EQ(frameNames(*text), (std::vector<std::string>{"c lowercase0000", "d lowercase0000"}));
    EXPECT_TRUE(text->finishedText);
    stepTimers(30);
    EXPECT_EQ(text->lettersArray.size(), 2u);
    text->changeText("ab");
    text.reset();  // dropped while waiting to type: nothing is left to call into it
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
    stepTimers(30);
}

TEST_F(AlphabetTest, MenuRowsGlideTowardsTheirSlot) {
    Alphabet row(0, 0, "ab");
    row.isMenuItem = true;
    row.targetY = 2;
    const double targetY = 2 * 1.3 * 120 + FlxG::height * 0.48;
    row.update(FRAME);
    EXPECT_NEAR(row.y, targetY * 0.16, 1e-9);
    EXPECT_NEAR(row.x, 130 * 0.16, 1e-9);
    EXPECT_NEAR(row.lettersArray[0]->x, row.x, 1e-9);  // the letters move with the row
    row.update(1.0 / 9.6);
    EXPECT_NEAR(row.y, targetY, 1e-9);
    EXPECT_NEAR(row.x, 130, 1e-9);

    row.forceX = 50;
    row.targetY = 0;
    row.update(FRAME);
    EXPECT_DOUBLE_EQ(row.x, 50);
    EXPECT_LT(row.y, targetY);
}

TEST_F(AlphabetTest, ScriptsReachItsMembers) {
    Alphabet::registerMembers();
    auto text = std::make_shared<Alphabet>(0, 0, "ab");
    EXPECT_TRUE(Reflect::setProperty(text, "targetY", Value(3.0)).isOk());
    EXPECT_DOUBLE_EQ(text->targetY, 3.0);
    EXPECT_EQ(Reflect::getProperty(text, "text").toString(), "ab");
    EXPECT_TRUE(Reflect::callMethod(Value::object(text), "changeText", {Value("abc")}).isOk());
    EXPECT_EQ(text->lettersArray.size(), 3u);
}
