// Pixels through the real renderer (a hidden window; run under Xvfb).
#ifdef VSQ_HAVE_HARNESS

#include <gtest/gtest.h>

#include "SpriteFixtures.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "harness/Harness.hpp"

namespace {
constexpr uint32_t BACKGROUND = 0xFF000000;

// A distinct, bright colour for each pixel of the 4 x 3 test picture.
uint32_t colourAt(int x, int y) {
    // Red runs from 0x80 to 0xE0 over four columns and green from 0x80 to 0xE0 over three rows, so
    // neither overflows its byte. Pixel (3, 2) is 0xFFE0E0FF, and no result can equal BACKGROUND.
    return 0xFF0000FFu | (uint32_t(0x80 + x * 0x20) << 16) | (uint32_t(0x80 + y * 0x30) << 8);
}

std::shared_ptr<FlxAtlasFrames> pictureAtlas() {
    return trimmedAndTurnedAtlas(colourAt);
}

// Makes a sprite that holds one atlas frame still, using the frame's name for its single-frame
// animation as well.
std::shared_ptr<FlxSprite> showing(const std::shared_ptr<FlxAtlasFrames>& atlas, const std::string& frame,
                                   double x, double y) {
    auto s = std::make_shared<FlxSprite>(x, y);
    s->setFrames(atlas);
    s->animation.addByNames(frame, {frame});
    s->animation.play(frame);
    return s;
}

// Boots a renderer around an empty state for each test. A skip or a fatal failure in SetUp keeps
// the test body from running, so the bodies can use harness and state unchecked.
class SpritePixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        harness = std::make_unique<Harness>(Harness::Options{true, 320, 180});
        state = std::make_shared<FlxState>();
        state->bgColor = BACKGROUND;
        ASSERT_TRUE(harness->boot(state));
    }
    std::unique_ptr<Harness> harness;
    std::shared_ptr<FlxState> state;
};
}  // namespace

TEST_F(SpritePixels, TrimmedAndRotatedFramesLandOnTheRightPixels) {
    auto atlas = pictureAtlas();
    state->add(showing(atlas, "trim", 10, 20));
    state->add(showing(atlas, "turn", 40, 20));
    harness->step();
    HarnessFrame frame = harness->readFrame();
    ASSERT_GT(frame.width, 0);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The picture fills columns 1 to 4 and rows 2 to 4 of the 6 x 5 box; the trimmed
            // margin must show the background.
            bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            uint32_t want = inside ? colourAt(x - 1, y - 2) : BACKGROUND;
            EXPECT_EQ(frame.pixel(10 + x, 20 + y), want) << "trim " << x << "," << y;
        }
    // Goes one pixel beyond the upright 4 x 3 picture on every side, so a frame that bleeds or
    // lands one pixel off is caught.
    for (int y = -1; y <= 3; ++y)
        for (int x = -1; x <= 4; ++x) {
            bool inside = x >= 0 && x < 4 && y >= 0 && y < 3;
            EXPECT_EQ(frame.pixel(40 + x, 20 + y), inside ? colourAt(x, y) : BACKGROUND)
                << "turn " << x << "," << y;
        }
}

TEST_F(SpritePixels, OutlinedTextStaysWithinItsBounds) {
    auto text = std::make_shared<FlxText>(30, 40, 0, "Wg|", 24);
    text->setFormat("", 24, 0xFFFFFFFF, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE, 0xFFFF0000);
    text->setBorderSize(2);
    state->add(text);
    harness->step();
    HarnessFrame frame = harness->readFrame();
    ASSERT_GT(frame.width, 0);

    int painted = 0, outside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // The bounds are half-open: a pixel at x + width or y + height already counts as
            // outside.
            bool within =
                x >= text->x && x < text->x + text->width && y >= text->y && y < text->y + text->height;
            // Anything that differs from the background counts as painted, faint edge pixels
            // included.
            if (frame.pixel(x, y) == BACKGROUND) continue;
            (within ? painted : outside)++;
        }
    // Without this, a blank screen would pass the check for nothing outside.
    EXPECT_GT(painted, 50);
    EXPECT_EQ(outside, 0);
}

#endif
