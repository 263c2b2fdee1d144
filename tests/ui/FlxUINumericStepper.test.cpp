#include "ui/FlxUINumericStepper.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "harness/WidgetHarness.hpp"
#include "input/FlxKey.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUITypedButton.hpp"

class FlxUINumericStepperTest : public WidgetHarness {
protected:
    // Clicks the middle of one of the stepper's buttons.
    void press(const FlxUITypedButton& b) { click(b.x + b.width / 2, b.y + b.height / 2); }
};

TEST_F(FlxUINumericStepperTest, ButtonsStepWithinTheRangeAndReportEachClick) {
    struct Case {
        double step, start, min, max;
        int ups, downs;
        double expected;
        const char* shown;
    };
    const Case cases[] = {
        {1, 337, 1, 339, 3, 0, 339, "339"},   // a song's section length clamps at the top
        {1, 2, 1, 339, 0, 3, 1, "1"},         // and at the bottom
        {0.1, 9.8, 0.1, 10, 4, 0, 10, "10"},  // scroll speed
        {0.1, 1, 0.1, 10, 0, 1, 0.9, "0.9"},  // one decimal shown
        {20, 250, 0, 255, 1, 0, 255, "255"},  // a colour: 255 + 20 stays 255
        {20, 10, 0, 255, 0, 1, 0, "0"},       // and 0 - 20 stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        state->events.clear();
        auto stepper = std::make_shared<FlxUINumericStepper>(200, 100, c.step, c.start, c.min, c.max,
                                                             c.step < 1 ? 1 : 0);
        state->add(stepper);
        frame();
        for (int i = 0; i < c.ups; ++i) press(*stepper->buttonPlus());
        for (int i = 0; i < c.downs; ++i) press(*stepper->buttonMinus());
        EXPECT_NEAR(stepper->value(), c.expected, 1e-9);
        EXPECT_EQ(stepper->textField()->text(), c.shown);
        ASSERT_EQ(state->events.size(), static_cast<size_t>(c.ups + c.downs));
        EXPECT_EQ(state->events.back().name, "change_numeric_stepper");
        EXPECT_EQ(state->events.back().sender, stepper.get());
        EXPECT_NEAR(std::any_cast<double>(state->events.back().data), c.expected, 1e-9);
        state->remove(stepper, true);
        stepper->destroy();
    }
}

TEST_F(FlxUINumericStepperTest, CodeClampsSilentlyAndTypedTextIsTakenWhenConfirmedOrLeft) {
    auto stepper = std::make_shared<FlxUINumericStepper>(200, 100, 20, 0, 0, 255);
    state->add(stepper);
    stepper->setValue(300);  // a loaded value out of range shows clamped
    EXPECT_EQ(stepper->value(), 255);
    EXPECT_EQ(stepper->textField()->text(), "255");
    frame();
    EXPECT_TRUE(state->events.empty());

    auto& field = *stepper->textField();
    auto focusAndClear = [&] {
        click(field.x + field.width - 2, field.y + 4);
        ASSERT_TRUE(field.hasFocus());
        tap(FlxKey::END);
        while (!field.text().empty()) tap(FlxKey::BACKSPACE);
    };
    struct Case {
        const char* typed;
        bool enter;  // else the field is left by a click elsewhere
        double value;
        const char* shown;
        bool reported;
    };
    const Case cases[] = {
        {"17", true, 17, "17", true},      // taken on Enter
        {"", false, 17, "17", false},      // nothing typed: the value stays
        {"abc", true, 17, "17", false},    // no number: the value stays
        {"999", false, 255, "255", true},  // taken on leaving, clamped
        {"40x", true, 40, "40", true},     // the number the text starts with
        {"40", true, 40, "40", false},     // the same value again raises nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        focusAndClear();
        if (*c.typed) type(c.typed);
        // Nothing is taken while typing: the field speaks through the stepper, and only then.
        EXPECT_TRUE(state->events.empty());
        if (c.enter)
            tap(FlxKey::ENTER);
        else
            click(400, 170);
        EXPECT_FALSE(field.hasFocus());
        EXPECT_EQ(stepper->value(), c.value);
        EXPECT_EQ(field.text(), c.shown);
        ASSERT_EQ(state->events.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(state->events.back().name, "change_numeric_stepper");
            EXPECT_EQ(std::any_cast<double>(state->events.back().data), c.value);
        }
        state->events.clear();
    }
}
