/*
 * Lets a test paint a graphic pixel by pixel, place it on a small black screen and read back what
 * was drawn. pictureOf makes the graphic, spriteAt adds it to the state, and draw steps one frame
 * before reading, so sprites added since the last draw are included.
 */
#pragma once

// A hidden window with one state, for drawing through the real renderer (run under xvfb-run).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/FlxState.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "harness/Harness.hpp"

namespace dialoguetest {

inline constexpr uint32_t BACKGROUND = 0xFF000000;

// A w x h graphic whose pixels come from argbAt(x, y).
template <class F>
std::shared_ptr<FlxGraphic> pictureOf(int w, int h, F argbAt) {
    // The cast comes first so that the product is worked out in size_t rather than int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = argbAt(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The colour is one ARGB number but the graphic takes bytes in the order R, G, B, A:
            // 0xFF336699 becomes 33, 66, 99, FF.
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = c >> 24;
        }
    return FlxGraphic::fromPixels(w, h, std::move(rgba));
}

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves harness and state null, and gtest does not run the test body.
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        harness = std::make_unique<Harness>(Harness::Options{true, 160, 90});
        state = std::make_shared<FlxState>();
        state->bgColor = BACKGROUND;
        ASSERT_TRUE(harness->boot(state));
    }

    std::shared_ptr<FlxSprite> spriteAt(double x, double y, std::shared_ptr<FlxGraphic> graphic) {
        auto s = std::make_shared<FlxSprite>(x, y, std::move(graphic));
        state->add(s);
        return s;
    }

    HarnessFrame draw() {
        harness->step();
        return harness->readFrame();
    }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<FlxState> state;
};

}  // namespace dialoguetest
