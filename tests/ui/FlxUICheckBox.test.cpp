/*
 * Clicks a check box through the simulated mouse and compares what lands in the harness state's
 * shared logs. The order list shows the toggle first, the callback second and the event last,
 * while a value set from code leaves both logs empty.
 */
#include "ui/FlxUICheckBox.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "harness/WidgetHarness.hpp"

class FlxUICheckBoxTest : public WidgetHarness {};

TEST_F(FlxUICheckBoxTest, ClickTogglesThenRunsTheCallbackThenRaisesTheEvent) {
    auto box = std::make_shared<FlxUICheckBox>(200, 100, "", "", "Must hit section", 100);
    box->name = "check_mustHit";
    // checked() is read when the callback runs, so the recorded suffix tells whether the value had
    // already flipped by then.
    box->callback = [&] { state->order.push_back(box->checked() ? "callback:on" : "callback:off"); };
    state->add(box);
    EXPECT_EQ(box->getLabel()->text(), "Must hit section");

    box->setChecked(true);  // from code: no callback, no event
    frame();
    EXPECT_TRUE(state->order.empty());

    click(204, 105);  // on the box
    EXPECT_FALSE(box->checked());
    click(240, 105);  // on the label
    EXPECT_TRUE(box->checked());
    EXPECT_EQ(state->order, (std::vector<std::string>{"callback:off", "event:click_check_box", "callback:on",
                                                      "event:click_check_box"}));
    ASSERT_EQ(state->events.size(), 2u);
    EXPECT_EQ(state->events[1].sender, box.get());
    EXPECT_TRUE(std::any_cast<bool>(state->events[1].data));

    // Hidden, it takes no clicks.
    box->setVisible(false);
    click(204, 105);
    EXPECT_TRUE(box->checked());
}
