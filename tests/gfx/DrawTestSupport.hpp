/*
 * Lets a test describe a picture as data and check the pixels that come out. TestQuad records go
 * into a QuadDrawer, which is added to the state; on each draw it sends every quad to each of its
 * cameras, already shifted by that camera's scroll. colorNear then judges a pixel read back from
 * the frame.
 */
#pragma once

// Minimal drawing for renderer tests: an object that draws solid quads straight through
// FlxCamera::drawPixels, so the tests do not depend on the sprite classes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxBasic.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxShader.hpp"
#include "harness/Harness.hpp"

struct TestQuad {
    // Must be set before drawing: `draw()` reads its size without a null check.
    std::shared_ptr<FlxGraphic> graphic;
    double x = 0, y = 0;  // world position of the top-left corner
    FlxPoint scrollFactor{1, 1};
    ColorTransform transform;
    BlendMode blend = BlendMode::NORMAL;
    std::shared_ptr<FlxShader> shader;
    double scale = 1.0;
};

class QuadDrawer : public FlxBasic {
public:
    std::vector<TestQuad> quads;

    void draw() override {
        for (auto& camera : getCameras()) {
            for (auto& q : quads) {
                FlxFrame frame;
                frame.parent = q.graphic;
                frame.frame = FlxRect(0, 0, q.graphic->width, q.graphic->height);
                FlxMatrix m;
                m.scale(q.scale, q.scale);
                // Scaling comes first so that it does not stretch the position. With x 50 and
                // scroll 20, a factor of 1 gives 30, 0.5 gives 40 and 0 leaves 50, fixed to the
                // screen.
                m.translate(q.x - camera->scroll.x * q.scrollFactor.x,
                            q.y - camera->scroll.y * q.scrollFactor.y);
                camera->drawPixels(frame, m, q.transform, q.blend, false, q.shader);
            }
        }
    }
};

// Channel-wise comparison with a tolerance for rounding in the blend stages.
inline ::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    // Red, green and blue only; a difference in alpha goes unnoticed.
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "got 0x%06X, expected 0x%06X", actual & 0xFFFFFF,
                          expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << buffer;
        }
    }
    return ::testing::AssertionSuccess();
}

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself,
// before anything that needs a window.
#define REQUIRE_DISPLAY()                                                                         \
    do {                                                                                          \
        if (!Harness::displayAvailable()) GTEST_SKIP() << "needs a display (run under xvfb-run)"; \
    } while (0)
