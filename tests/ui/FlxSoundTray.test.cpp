/*
 * Follows the volume tray through its cycle of dropping in, holding and sliding away, first by
 * calling update() directly and then in pixels read back from a drawn frame. The second test needs
 * a display and is skipped without one.
 */
#include "ui/FlxSoundTray.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "game/FlxGame.hpp"
#include "gfx/Renderer.hpp"
#include "harness/Harness.hpp"

namespace {
constexpr double FRAME = 1.0 / 60.0;
}

TEST(FlxSoundTray, DropsInStaysASecondThenSlidesAway) {
    FlxSoundTray tray;
    EXPECT_FALSE(tray.visible());
    tray.show(0.7, false);
    EXPECT_TRUE(tray.visible());
    EXPECT_DOUBLE_EQ(tray.y(), 0);
    EXPECT_EQ(tray.litBars(), 7);

    for (int i = 0; i < 60; ++i) tray.update(FRAME);
    EXPECT_DOUBLE_EQ(tray.y(), 0);  // shown for its second
    // Sixty updates use up the one-second hold; the 61st is the first that moves the tray.
    tray.update(FRAME);
    EXPECT_LT(tray.y(), 0);
    // The count bounds the loop, so a tray that never hides fails the test instead of hanging it.
    for (int i = 0; i < 60 && tray.visible(); ++i) tray.update(FRAME);
    EXPECT_FALSE(tray.visible());
    EXPECT_DOUBLE_EQ(tray.y(), -FlxSoundTray::HEIGHT);

    // Another change while sliding away brings it back for a full second.
    tray.show(0.0, true);
    EXPECT_EQ(tray.litBars(), 0);
    tray.show(1.0, false);
    EXPECT_EQ(tray.litBars(), 10);
}

TEST(FlxSoundTray, DrawsOverTheGame) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Harness harness(Harness::Options{true, 320, 180});
    auto state = std::make_shared<FlxState>();
    state->bgColor = 0xFFFFFFFF;
    ASSERT_TRUE(harness.boot(state));
    FlxSoundTray tray;
    FlxG::signals().postDraw.push_back([&] {
        Renderer* renderer = harness.game().renderer();
        tray.draw(*renderer, 0, 0, 1);
        renderer->flush();
    });
    // The tray has not been shown yet, so its draw call must leave the white background untouched.
    harness.step();
    HarnessFrame before = harness.readFrame();
    EXPECT_EQ(before.pixel(160, 5), 0xFFFFFFFFu);

    tray.show(1.0, false);
    harness.step();
    HarnessFrame shown = harness.readFrame();
    // The handler refers to the local tray and harness, so it must be gone before they are.
    FlxG::signals().postDraw.clear();
    // Half-transparent black over white, at the top centre only.
    const uint32_t box = shown.pixel(82, 58);
    EXPECT_NEAR(static_cast<int>((box >> 16) & 0xFF), 128, 2);
    EXPECT_EQ(shown.pixel(160, 100), 0xFFFFFFFFu);
}
