/*
 * Steps the game loop through a harness and checks state switches, resets, substates, focus
 * changes, timing and frame order. Scripted states write their callbacks to one shared journal,
 * and comparing it as a whole list catches a missing or extra call as well as a wrong order.
 * Rates, time scale and signal lists are reached through the global FlxG rather than the harness,
 * so the tests that change them put them back at the end.
 */
#include "game/FlxGame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "harness/Harness.hpp"

namespace {

// What happened, in order, across the states of one test.
std::vector<std::string> journal;

// Records its lifecycle in the journal under its own name. The fields script it from outside: it
// can ask for a switch on a given update, or hold back the end of its outro.
class JournalState : public FlxState {
public:
    explicit JournalState(std::string name_ = "state") : name(std::move(name_)) {}
    std::string name;
    int updates = 0, draws = 0, destroys = 0;
    // Frame on which update asks for a switch (and to what).
    int switchOnUpdate = -1;
    // Passed to FlxG::switchState as is, so set it together with switchOnUpdate.
    std::shared_ptr<FlxState> switchTo;
    // Holds the outro until released.
    bool slowOutro = false;
    std::function<void()> pendingOutro;

    void create() override { journal.push_back(name + ".create"); }
    void update(double elapsed) override {
        ++updates;
        FlxState::update(elapsed);
        // The counter was raised above, so the first update is number 1 and the default of -1
        // never matches. With 2, the second update makes the request and later ones do not repeat
        // it.
        if (updates == switchOnUpdate) {
            FlxG::switchState(switchTo);
            // The rest of the frame still runs on this state.
            journal.push_back(name +
                              ".afterRequest current=" + static_cast<JournalState*>(FlxG::state())->name);
        }
    }
    void draw() override {
        ++draws;
        FlxState::draw();
    }
    // The check comes before the base call, so destroying an already destroyed state adds neither
    // a count nor a journal entry.
    void destroy() override {
        if (!isDestroyed()) {
            ++destroys;
            journal.push_back(name + ".destroy");
        }
        FlxState::destroy();
    }
    // Calling done at once lets a switch go ahead without waiting. With slowOutro the callback is
    // stored for the test to call; a second request overwrites it, so a test that needs both must
    // copy the first in between.
    void startOutro(std::function<void()> done) override {
        if (slowOutro)
            pendingOutro = std::move(done);
        else
            done();
    }
    // The base version is not called, yet the focus test still expects the substate's entry, so
    // passing the change down the chain must not depend on this override.
    void onFocus() override { journal.push_back(name + ".onFocus"); }
    void onFocusLost() override { journal.push_back(name + ".onFocusLost"); }
};

// Counts its frames but writes only focus changes to the journal.
class JournalSubState : public FlxSubState {
public:
    int updates = 0, draws = 0;
    void update(double elapsed) override {
        ++updates;
        FlxSubState::update(elapsed);
    }
    void draw() override {
        ++draws;
        FlxSubState::draw();
    }
    void onFocus() override { journal.push_back("sub.onFocus"); }
    void onFocusLost() override { journal.push_back("sub.onFocusLost"); }
};

// Can be built without arguments, as registerState is given nothing but the type. Being a type of
// its own, it leaves plain JournalState unregistered for the test that needs a state with no
// factory.
class ResettableState : public JournalState {
public:
    ResettableState() : JournalState("resettable") {}
};

class FlxGameTest : public ::testing::Test {
protected:
    // The journal is a namespace-scope variable and outlives a test, so entries of the previous
    // one would spoil the comparison.
    void SetUp() override { journal.clear(); }
};

}  // namespace

TEST_F(FlxGameTest, SwitchRequestedDuringUpdateHappensAfterTheFrame) {
    auto a = std::make_shared<JournalState>("a");
    auto b = std::make_shared<JournalState>("b");
    // Boot runs no update of its own, so the request falls in the second step.
    a->switchOnUpdate = 2;
    a->switchTo = b;
    Harness harness;
    ASSERT_TRUE(harness.boot(a));
    harness.step();
    EXPECT_EQ(FlxG::state(), a.get());
    harness.step();  // the request
    EXPECT_EQ(FlxG::state(), b.get());
    EXPECT_EQ(a->draws, 2);  // the frame of the request was still drawn by a
    // b is already current when the step of the request ends, but its first update belongs to the
    // next step.
    EXPECT_EQ(b->updates, 0);
    harness.step(3);
    EXPECT_EQ(b->updates, 3);
    EXPECT_EQ(a->destroys, 1);
    // The old state is destroyed before the new one is created, and FlxG::state() still gave a
    // right after the request.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.create", "a.afterRequest current=a", "a.destroy", "b.create"}));
}

TEST_F(FlxGameTest, SwitchWaitsForTheOutroAndTheLatestRequestWins) {
    auto a = std::make_shared<JournalState>("a");
    auto b = std::make_shared<JournalState>("b");
    auto c = std::make_shared<JournalState>("c");
    a->slowOutro = true;
    Harness harness;
    ASSERT_TRUE(harness.boot(a));
    FlxG::switchState(b);
    // Copied now because the next request replaces pendingOutro.
    auto outroToB = a->pendingOutro;
    FlxG::switchState(c);
    auto outroToC = a->pendingOutro;
    // Frames alone must not end the outro; the switch waits for the callback however many steps
    // pass.
    harness.step(3);
    EXPECT_EQ(FlxG::state(), a.get());  // still in its outro
    outroToB();                         // stale: c was asked for later
    harness.step();
    EXPECT_EQ(FlxG::state(), a.get());
    outroToC();
    harness.step();
    EXPECT_EQ(FlxG::state(), c.get());
    // Neither counter can go below zero, so a sum of 0 means that b was neither updated nor
    // destroyed.
    EXPECT_EQ(b->destroys + b->updates, 0);
    EXPECT_EQ(a->destroys, 1);
}

TEST_F(FlxGameTest, ResetStateMakesAFreshInstanceFromTheRegisteredFactory) {
    FlxGame::registerState<ResettableState>();
    Harness harness;
    ASSERT_TRUE(harness.boot(std::make_shared<ResettableState>()));
    auto* before = FlxG::state();
    FlxG::resetState();
    harness.step();
    auto* after = FlxG::state();
    EXPECT_NE(after, before);
    // A state of the base type would also differ from the old pointer, so the concrete type is
    // checked too.
    EXPECT_NE(dynamic_cast<ResettableState*>(after), nullptr);
    // Both create entries carry the same name but come from two instances, with the destruction of
    // the first between them.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"resettable.create", "resettable.destroy", "resettable.create"}));
}

TEST_F(FlxGameTest, ResetStateWithoutAFactoryKeepsTheState) {
    Harness harness;
    ASSERT_TRUE(harness.boot(std::make_shared<JournalState>("plain")));
    auto* before = FlxG::state();
    // JournalState has no registered factory, so there is nothing to build a replacement with and
    // the running state stays.
    FlxG::resetState();
    harness.step();
    EXPECT_EQ(FlxG::state(), before);
}

TEST_F(FlxGameTest, SubStatePersistentFlagsThroughTheLoop) {
    struct Case {
        bool persistentUpdate, persistentDraw;
        // Expected counts over four steps. For example {false, true, 0, 4} is a parent that stands
        // still but remains visible under the overlay.
        int parentUpdates, parentDraws;
    } cases[] = {{false, true, 0, 4}, {true, true, 4, 4}, {false, false, 0, 0}, {true, false, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.persistentUpdate) + "/" + std::to_string(c.persistentDraw));
        auto parent = std::make_shared<JournalState>("parent");
        parent->persistentUpdate = c.persistentUpdate;
        parent->persistentDraw = c.persistentDraw;
        Harness harness;
        ASSERT_TRUE(harness.boot(parent));
        auto sub = std::make_shared<JournalSubState>();
        parent->openSubState(sub);
        harness.step();  // the overlay opens during this update
        // The step that opened the overlay also ran the parent, so the counts start again from
        // zero to cover just the next four steps.
        parent->updates = parent->draws = 0;
        sub->updates = sub->draws = 0;
        harness.step(4);
        EXPECT_EQ(parent->updates, c.parentUpdates);
        EXPECT_EQ(parent->draws, c.parentDraws);
        EXPECT_EQ(sub->updates, 4);
        EXPECT_EQ(sub->draws, 4);
    }
}

TEST_F(FlxGameTest, FocusChangesReachTheStateChainAndSignalsAndPauseTheGame) {
    auto state = std::make_shared<JournalState>("s");
    Harness harness;
    ASSERT_TRUE(harness.boot(state));
    auto sub = std::make_shared<JournalSubState>();
    state->openSubState(sub);
    harness.step();
    int lost = 0, gained = 0;
    FlxG::signals().focusLost.push_back([&] { ++lost; });
    FlxG::signals().focusGained.push_back([&] { ++gained; });
    // Drops the create entry so that the list below holds focus changes alone.
    journal.clear();

    harness.game().notifyFocus(false);
    harness.game().notifyFocus(false);  // no change: no second notification
    int before = sub->updates;
    harness.step(3);
    EXPECT_EQ(sub->updates, before);  // autoPause: nothing advances while unfocused
    harness.game().notifyFocus(true);
    harness.step();
    EXPECT_EQ(sub->updates, before + 1);
    // The parent hears of a change before its substate, both on losing and on gaining focus.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"s.onFocusLost", "sub.onFocusLost", "s.onFocus", "sub.onFocus"}));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);

    // The loop slows to the focus-lost rate while unfocused, and only then.
    FlxG::updateFramerate = 240;
    FlxG::drawFramerate = 120;
    harness.game().notifyFocus(false);
    EXPECT_DOUBLE_EQ(harness.game().updatePeriod(), 1.0 / 240) << "no focus-lost rate set";
    // From here the lower rate applies to both periods: 240 and 120 per second each become 60
    // while unfocused.
    harness.game().focusLostFramerate = 60;
    EXPECT_DOUBLE_EQ(harness.game().updatePeriod(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(harness.game().drawPeriod(), 1.0 / 60);
    harness.game().notifyFocus(true);
    EXPECT_DOUBLE_EQ(harness.game().updatePeriod(), 1.0 / 240);
    EXPECT_DOUBLE_EQ(harness.game().drawPeriod(), 1.0 / 120);
    FlxG::updateFramerate = FlxG::drawFramerate = 60;
    // The callbacks hold references to the local counters, so they must not stay in the lists
    // after this test returns.
    FlxG::signals().focusLost.clear();
    FlxG::signals().focusGained.clear();
}

TEST_F(FlxGameTest, ElapsedIsCappedAndScaledAndTicksFollowTheClock) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    // Half a second is above the cap, so elapsed becomes maxElapsed.
    harness.step(1, 0.5);
    EXPECT_DOUBLE_EQ(FlxG::elapsed, FlxG::maxElapsed);
    FlxG::timeScale = 0.5;
    harness.step(1, 0.02);
    // 0.02 s is not capped and is halved by the time scale, which gives 0.01.
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 0.01);
    FlxG::timeScale = 1.0;
    // 500 ms plus 20 ms: ticks follow the time passed to step, with neither the cap nor the time
    // scale applied.
    EXPECT_EQ(FlxG::getTicks(), 520);
}

TEST_F(FlxGameTest, FrameOrderIsPreUpdateStatePostUpdateDraw) {
    std::vector<std::string> order;
    // A local class cannot use the function's local variables, so it gets the list through a
    // pointer, which must be set before the first update.
    class OrderState : public FlxState {
    public:
        std::vector<std::string>* order = nullptr;
        void update(double) override { order->push_back("state.update"); }
        void draw() override { order->push_back("state.draw"); }
    };
    auto state = std::make_shared<OrderState>();
    state->order = &order;
    Harness harness;
    ASSERT_TRUE(harness.boot(state));
    auto& signals = FlxG::signals();
    signals.preUpdate.push_back([&] { order.push_back("preUpdate"); });
    signals.postUpdate.push_back([&] { order.push_back("postUpdate"); });
    signals.preDraw.push_back([&] { order.push_back("preDraw"); });
    signals.postDraw.push_back([&] { order.push_back("postDraw"); });
    harness.step();
    // These callbacks refer to the local list and have to go before it does.
    signals.preUpdate.clear();
    signals.postUpdate.clear();
    signals.preDraw.clear();
    signals.postDraw.clear();
    EXPECT_EQ(order, (std::vector<std::string>{"preUpdate", "state.update", "postUpdate", "preDraw",
                                               "state.draw", "postDraw"}));
}

TEST_F(FlxGameTest, StateSwitchReleasesCachedGraphicsThatAreNotPersist) {
    auto a = std::make_shared<JournalState>("a");
    Harness harness;
    ASSERT_TRUE(harness.boot(a));
    auto kept = FlxGraphic::fromColor(2, 2, 0xFFFFFFFF, "kept");
    kept->persist = true;
    FlxG::bitmap.add(kept);
    // The pointer kept here lets the test ask the graphic whether it was destroyed after the cache
    // has let go of it. It also shows that another owner does not keep a graphic cached; the
    // persist flag does.
    auto dropped = FlxG::bitmap.add(FlxGraphic::fromColor(2, 2, 0xFFFFFFFF, "dropped"));
    auto oldCamera = FlxG::camera;
    FlxG::switchState(std::make_shared<JournalState>("b"));
    harness.step();
    EXPECT_TRUE(FlxG::bitmap.checkCache("kept"));
    EXPECT_FALSE(FlxG::bitmap.checkCache("dropped"));
    EXPECT_TRUE(dropped->isDestroyed());
    EXPECT_NE(FlxG::camera, oldCamera);  // each state starts with fresh cameras
    EXPECT_TRUE(oldCamera->isDestroyed());
}
