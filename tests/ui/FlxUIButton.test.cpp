#include "ui/FlxUIButton.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "harness/WidgetHarness.hpp"

class FlxUIButtonTest : public WidgetHarness {};

TEST_F(FlxUIButtonTest, ClicksOnReleaseOverTheButtonOnly) {
    int clicks = 0;
    auto go = std::make_shared<FlxUIButton>(200, 100, "Go", [&] { ++clicks; });
    state->add(go);
    EXPECT_EQ(go->width, FlxUIButton::DEFAULT_WIDTH);
    EXPECT_EQ(go->height, FlxUIButton::DEFAULT_HEIGHT);

    moveTo(210, 110);
    button(true);
    frame();
    EXPECT_EQ(clicks, 0);  // a press is no click
    EXPECT_EQ(go->status, FlxUITypedButton::PRESSED);
    button(false);
    frame();
    EXPECT_EQ(clicks, 1);

    // Pressed over it, released away: no click.
    moveTo(210, 110);
    button(true);
    frame();
    moveTo(400, 170);
    button(false);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(go->status, FlxUITypedButton::NORMAL);

    // Pressed away, released over it: no click.
    button(true);
    frame();
    moveTo(210, 110);
    button(false);
    frame();
    EXPECT_EQ(clicks, 1);

    // The label can change and a resized button takes clicks over its new size.
    go->getLabel()->setText("Pixel BG");
    go->resize(80, 30);
    EXPECT_EQ(go->height, 30);
    click(210, 127);
    EXPECT_EQ(clicks, 2);
}
