/*
 * Feeds frame times to the counter by hand to check its one-second window, then looks at the
 * pixels drawn with the counter hidden and shown.
 */
#include "gfx/FpsCounter.hpp"

#include <gtest/gtest.h>

#include "DrawTestSupport.hpp"

TEST(FpsCounter, CountsTheFramesOfTheLastSecond) {
    FpsCounter fps;
    EXPECT_EQ(fps.text(), "FPS: 0");
    // Frame 90 falls at 1.5 s and frame 30 at 0.5 s, exactly one second earlier. Frame 30 no
    // longer counts, which leaves frames 31 to 90.
    for (int i = 1; i <= 90; ++i) fps.frameDrawn(i / 60.0);  // 1.5 s at 60 fps
    EXPECT_EQ(fps.currentFPS(), 60);
    EXPECT_EQ(fps.text(), "FPS: 60");
    fps.frameDrawn(3.0);  // after a stall only this frame is within the second
    EXPECT_EQ(fps.currentFPS(), 1);
}

TEST(FpsCounter, DrawsWhiteTextInTheCornerOnlyWhenVisible) {
    REQUIRE_DISPLAY();
    Harness harness({true, 160, 90});
    ASSERT_TRUE(harness.boot());
    auto brightPixelsInCorner = [&] {
        auto frame = harness.readFrame();
        int bright = 0;
        // The low byte is blue, which white text raises and the black background leaves at 0.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                if ((frame.pixel(x, y) & 0xFF) > 0xC0) ++bright;
        return bright;
    };
    harness.step();
    EXPECT_EQ(brightPixelsInCorner(), 0);  // the harness hides it
    harness.game().fpsCounter().visible = true;
    harness.step();
    EXPECT_GT(brightPixelsInCorner(), 20);
    auto frame = harness.readFrame();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(frame.pixel(x, y), 0xFF000000u) << x << "," << y;  // starts at (10, 3)
}
