/*
 * Drives a parent state and a sub-state by hand, one frame at a time, and compares the callbacks
 * they log with the expected order. Opening is a request that the parent carries out in its next
 * tryUpdate, while drawChain draws whatever the flags allow. Both classes write to one shared
 * event list, so a test clears it before the part it wants to compare.
 */
#include "core/FlxState.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> events;

// Logs its own name before handing over to the base class, so the parent's entry comes ahead of
// whatever the base call sets off. create and draw log and do nothing else.
struct LoggingState : FlxState {
    std::string name;
    explicit LoggingState(std::string n) : name(std::move(n)) {}
    void create() override { events.push_back(name + ".create"); }
    void update(double e) override {
        events.push_back(name + ".update");
        FlxState::update(e);
    }
    void draw() override { events.push_back(name + ".draw"); }
    void destroy() override {
        events.push_back(name + ".destroy");
        FlxState::destroy();
    }
};

struct LoggingSub : FlxSubState {
    std::string name;
    explicit LoggingSub(std::string n) : name(std::move(n)) {}
    void create() override { events.push_back(name + ".create"); }
    void update(double e) override {
        events.push_back(name + ".update");
        FlxSubState::update(e);
    }
    void draw() override { events.push_back(name + ".draw"); }
    void destroy() override {
        events.push_back(name + ".destroy");
        FlxSubState::destroy();
    }
};
}  // namespace

// The flags matter once the sub-state is open. With {false, true} the parent still updates in the
// opening frame, but the next frame gives sub.update, parent.draw, sub.draw: the parent is drawn
// yet no longer updated.
TEST(FlxState, SubStateOpensAfterParentUpdateAndHonoursPersistentFlags) {
    struct Case {
        bool persistentUpdate, persistentDraw;
        std::vector<std::string> frame;
    };
    const Case cases[] = {
        {false, true, {"sub.update", "parent.draw", "sub.draw"}},
        {true, false, {"parent.update", "sub.update", "sub.draw"}},
        {false, false, {"sub.update", "sub.draw"}},
    };
    for (const auto& c : cases) {
        events.clear();
        auto parent = std::make_shared<LoggingState>("parent");
        parent->persistentUpdate = c.persistentUpdate;
        parent->persistentDraw = c.persistentDraw;
        auto sub = std::make_shared<LoggingSub>("sub");
        parent->openSubState(sub);
        EXPECT_EQ(parent->subState, nullptr) << "opening waits for the next update";

        parent->tryUpdate(0.016);
        // First frame: the parent still updates, then the sub-state is created and updated.
        EXPECT_EQ(events, (std::vector<std::string>{"parent.update", "sub.create", "sub.update"}));

        // Drops the opening frame, whose sub.create happens once, so the comparison covers a
        // settled frame.
        events.clear();
        parent->tryUpdate(0.016);
        parent->drawChain();
        EXPECT_EQ(events, c.frame);
    }
}

TEST(FlxState, CloseCallsCloseCallbackOnceAndDestroysSubState) {
    events.clear();
    auto parent = std::make_shared<LoggingState>("parent");
    auto sub = std::make_shared<LoggingSub>("sub");
    int closed = 0;
    sub->closeCallback = [&] { ++closed; };
    parent->openSubState(sub);
    // The sub-state has to be open before it can be closed, and that takes one update.
    parent->tryUpdate(0.016);
    sub->close();
    // The second call comes before the parent has updated again, and must not make the callback
    // run twice.
    sub->close();
    parent->tryUpdate(0.016);
    EXPECT_EQ(parent->subState, nullptr);
    EXPECT_EQ(closed, 1);
    // The test's own shared pointer keeps the sub-state readable after the parent has let go of
    // it.
    EXPECT_TRUE(sub->isDestroyed());
}
