#include "ui/FlxUIInputText.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "harness/WidgetHarness.hpp"
#include "input/FlxKey.hpp"

class FlxUIInputTextTest : public WidgetHarness {
protected:
    std::shared_ptr<FlxUIInputText> addField(double x, double y, const std::string& text = "") {
        auto field = std::make_shared<FlxUIInputText>(x, y, 100, text, 8);
        state->add(field);
        return field;
    }
    std::string lastEventText() const { return std::any_cast<std::string>(state->events.back().data); }
};

TEST_F(FlxUIInputTextTest, ClickThroughTheZoomedScrolledCameraFocusesOneFieldAtATime) {
    auto a = addField(200, 100);
    auto b = addField(200, 130);
    // Where the field would be without zoom and scroll is empty world at this camera.
    moveTo(0, 0);
    button(true);
    frame();
    button(false);
    frame();
    EXPECT_FALSE(a->hasFocus());

    click(210, 104);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_FALSE(b->hasFocus());
    click(210, 134);
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(FlxUIInputText::focused(), b.get());
    click(400, 170);  // elsewhere
    EXPECT_EQ(FlxUIInputText::focused(), nullptr);
    EXPECT_TRUE(state->events.empty());  // focus changes are no edits
}

TEST_F(FlxUIInputTextTest, FixedOnScreenFieldIsHitWhereTheCameraShowsIt) {
    auto field = addField(200, 100);
    field->scrollFactor.set(0, 0);
    click(210, 104);  // the world point, ignoring the scroll, is not where it is drawn
    EXPECT_FALSE(field->hasFocus());
    click(210, 104, 0.0);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(FlxUIInputTextTest, TypingEditsAtTheCaretAndReportsEveryChange) {
    auto field = addField(200, 100, "ab");
    click(290, 104);  // right of the text: the caret goes to the end
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->caretIndex(), 2);

    type("cé");
    EXPECT_EQ(field->text(), "abcé");
    EXPECT_EQ(lastEventText(), "abcé");
    tap(FlxKey::LEFT);
    tap(FlxKey::LEFT);  // before "c": one step over "é" (two bytes)
    type("X");
    EXPECT_EQ(field->text(), "abXcé");
    tap(FlxKey::HOME);
    tap(FlxKey::DELETE);
    EXPECT_EQ(field->text(), "bXcé");
    tap(FlxKey::END);
    tap(FlxKey::BACKSPACE);
    EXPECT_EQ(field->text(), "bXc");
    tap(FlxKey::BACKSPACE);
    EXPECT_EQ(field->text(), "bX");

    // Moving the caret is no change; five edits, five events, each from this field.
    ASSERT_EQ(state->events.size(), 5u);
    for (auto& e : state->events) {
        EXPECT_EQ(e.name, "change_input_text");
        EXPECT_EQ(e.sender, field.get());
    }
}

TEST_F(FlxUIInputTextTest, EnterAndControlLettersTypeNothingAndCodeRaisesNothing) {
    auto field = addField(200, 100, "v1");
    click(290, 104);
    tap(FlxKey::ENTER);
    type("\n");
    key(FlxKey::CONTROL, true);
    frame();
    key(FlxKey::V, true);
    type("v");  // what a desktop may send for Control+V
    key(FlxKey::V, false);
    key(FlxKey::CONTROL, false);
    frame();
    EXPECT_EQ(field->text(), "v1");
    field->setText("set from code");
    frame();
    EXPECT_TRUE(state->events.empty());

    auto unfocused = addField(200, 160, "x");
    type("y");
    EXPECT_EQ(unfocused->text(), "x");
}
