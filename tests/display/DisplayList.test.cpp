/*
 * Exercises the display side in layers: event dispatch, the parent and stage links of containers,
 * pixel storage, and finally real drawing in a window. The first tests work on plain objects and
 * need no display. The drawing test boots a harness game, puts a bitmap above a green backdrop,
 * and reads single pixels back after each step, so each change has to be followed by a step before
 * it can be seen. Pixel input for these tests comes from one helper that repeats a single colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "display/Bitmap.hpp"
#include "display/Stage.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "harness/Harness.hpp"

namespace {

// Written as 0xAARRGGBB, the same order getPixel32() and the frame's pixel() are compared in.
constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF;

// Fills a w by h block with one colour, lowest byte first: 0x80FF0000 becomes the bytes 00 00 FF
// 80. Rows are packed, so a 4x4 block is 64 bytes.
std::vector<uint8_t> bgra(int w, int h, uint32_t argb) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = argb & 0xFF;
        out[i + 1] = (argb >> 8) & 0xFF;
        out[i + 2] = (argb >> 16) & 0xFF;
        out[i + 3] = argb >> 24;
    }
    return out;
}

TEST(EventDispatcher, ListenersRunInOrderAndOneRemovedMidDispatchDoesNotRun) {
    EventDispatcher d;
    std::vector<int> calls;
    EventDispatcher::ListenerId second = 0;
    // The lambda takes second by reference because that id exists only after the next listener is
    // registered; it is read when the event fires.
    const auto first = d.addEventListener("enterFrame", [&](const Event&) {
        calls.push_back(1);
        d.removeEventListener("enterFrame", second);
    });
    second = d.addEventListener("enterFrame", [&](const Event&) { calls.push_back(2); });
    d.addEventListener("resize", [&](const Event&) { calls.push_back(3); });
    EventDispatcher::ListenerId self = 0;
    self = d.addEventListener("enterFrame", [&](const Event&) {
        calls.push_back(4);
        d.removeEventListener("enterFrame", self);  // removing itself while it runs
        calls.push_back(5);
    });
    d.dispatchEvent({"enterFrame"});
    d.dispatchEvent({"enterFrame"});
    // First dispatch: 1 removes the second listener, so 2 is missing, then 4 and 5 come from the
    // listener that removes itself. The second dispatch finds only the first listener, which gives
    // the last 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 5, 1}));
    d.removeEventListener("enterFrame", first);
    EXPECT_FALSE(d.hasEventListener("enterFrame"));
    EXPECT_TRUE(d.hasEventListener("resize"));
}

TEST(DisplayObjectContainer, ChildrenHearOfTheStageWhenTheyOrTheirParentJoinIt) {
    auto stage = std::make_shared<Stage>();
    auto layer = std::make_shared<DisplayObjectContainer>();
    auto a = std::make_shared<Bitmap>(), b = std::make_shared<Bitmap>();
    int aAdded = 0, bAdded = 0;
    a->addEventListener(Event::ADDED_TO_STAGE, [&](const Event&) { ++aAdded; });
    b->addEventListener(Event::ADDED_TO_STAGE, [&](const Event&) { ++bAdded; });
    layer->addChild(a);
    EXPECT_EQ(aAdded, 0);
    EXPECT_EQ(a->stage(), nullptr);
    stage->addChild(layer);
    EXPECT_EQ(aAdded, 1);
    EXPECT_EQ(a->stage(), stage.get());
    layer->addChildAt(b, -5);  // clamped to the front
    // The layer is already on the stage, so b hears of it as soon as it is added, unlike a, which
    // had to wait for its parent.
    EXPECT_EQ(bAdded, 1);
    EXPECT_EQ(layer->getChildIndex(b.get()), 0);
    EXPECT_TRUE(stage->contains(a.get()));
    EXPECT_TRUE(layer->contains(layer.get()));
    stage->addChild(a);  // moves out of the layer
    EXPECT_EQ(layer->numChildren(), 1);
    EXPECT_EQ(a->parent(), stage.get());
    // a now belongs to the stage, so the layer refuses to remove it and leaves its parent alone.
    EXPECT_FALSE(layer->removeChild(a.get()));
    EXPECT_TRUE(stage->removeChild(a.get()));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(stage->contains(a.get()));
}

TEST(BitmapData, SetPixelsTakesOnlyRectanglesAndBytesThatFit) {
    BitmapData data(4, 4, true, 0);
    const auto pixels = bgra(4, 4, RED);
    struct Case {
        Rectangle rect;
        size_t length, stride;
        bool ok;
    };
    // Without a stride a 2x2 block takes 16 bytes. With a stride of 16 the last row needs only its
    // own 8 bytes, so 16 + 8 = 24 is enough and 23 is not. A stride of 4 is shorter than a row.
    // The rectangle at x 2 with width 3 ends at 5, past the width of 4.
    const std::vector<Case> cases = {
        {{0, 0, 4, 4}, 64, 0, true},   {{1, 1, 2, 2}, 16, 0, true},   {{2, 2, 3, 2}, 64, 0, false},
        {{-1, 0, 2, 2}, 64, 0, false}, {{0, 0, 4, 4}, 63, 0, false},  {{0, 0, 0, 4}, 64, 0, false},
        {{0, 0, 2, 2}, 24, 16, true},  {{0, 0, 2, 2}, 23, 16, false}, {{0, 0, 2, 2}, 64, 4, false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(data.setPixels(c.rect, pixels.data(), c.length, PixelFormat::BGRA, &error, c.stride), c.ok)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " " << c.length;
        // The error text has to be filled on each refusal and left empty on success.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

TEST(BitmapData, PaddedPixelsReadOpaqueAndTranslucentOnesRoundTrip) {
    BitmapData data(2, 2, true, 0);
    auto padded = bgra(2, 2, 0x00112233);
    ASSERT_TRUE(data.setPixels({0, 0, 2, 2}, padded.data(), padded.size(), PixelFormat::BGRX));
    // The source alpha is 00, but BGRX treats that byte as padding, so the pixel reads back
    // opaque.
    EXPECT_EQ(data.getPixel32(1, 1), 0xFF112233u);
    // Part of a picture next to the padded one: its pixels get their own alpha, the rest stays opaque.
    const auto half = bgra(1, 1, 0x80FF0000);
    ASSERT_TRUE(data.setPixels({0, 0, 1, 1}, half.data(), half.size()));
    const uint32_t px = data.getPixel32(0, 0);
    EXPECT_EQ(px >> 24, 0x80u);
    // At half alpha the red channel may come back up to 2 away from 255, so an exact comparison
    // would be too strict.
    EXPECT_NEAR(int((px >> 16) & 0xFF), 255, 2);
    EXPECT_EQ(data.getPixel32(1, 0), 0xFF112233u);
    // The rectangle reaches far past the 2x2 picture; the part inside is filled and reading
    // outside gives 0.
    data.fillRect({1, 1, 5, 5}, BLUE);
    EXPECT_EQ(data.getPixel32(1, 1), BLUE);
    EXPECT_EQ(data.getPixel32(5, 5), 0u);
    data.dispose();
    EXPECT_EQ(data.getPixel32(1, 1), 0u);
    EXPECT_FALSE(data.setPixels({0, 0, 1, 1}, half.data(), half.size()));
}

TEST(BitmapData, ASpriteShowingItFollowsItsChanges) {
    auto data = std::make_shared<BitmapData>(3, 3, true, 0);
    // Taken before the pixels are written, so the check below proves that an existing graphic sees
    // later changes.
    auto graphic = data->graphic();
    ASSERT_NE(graphic, nullptr);
    const auto pixels = bgra(3, 3, GREEN);
    data->setPixels({0, 0, 3, 3}, pixels.data(), pixels.size(), PixelFormat::BGRX);
    EXPECT_EQ(graphic->getPixel32(2, 2), GREEN);
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// end the test itself. The do-while makes it a single statement.
#define REQUIRE_WINDOW()                                                           \
    do {                                                                           \
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display to draw on"; \
    } while (0)

TEST(DisplayList, BitmapsDrawOverTheCamerasAtTheirPlaceAndSize) {
    REQUIRE_WINDOW();
    Harness harness({true, 320, 180});
    ASSERT_TRUE(harness.boot());
    auto backdrop = std::make_shared<FlxSprite>();
    backdrop->makeGraphic(320, 180, GREEN);
    FlxG::state()->add(backdrop);
    auto picture = std::make_shared<BitmapData>(4, 2, true, 0);
    const auto red = bgra(4, 2, RED);
    picture->setPixels({0, 0, 4, 2}, red.data(), red.size(), PixelFormat::BGRX);
    auto bitmap = std::make_shared<Bitmap>(picture);
    bitmap->x = 100;
    bitmap->y = 50;
    bitmap->setWidth(40);
    bitmap->setHeight(20);
    FlxG::addChildBelowMouse(bitmap);
    harness.step();
    HarnessFrame frame = harness.readFrame();
    // At 100,50 with size 40x20 the bitmap covers x 100 to 139 and y 50 to 69. The samples lie
    // just inside two opposite corners and just outside the left and right edges.
    EXPECT_EQ(frame.pixel(101, 51), RED);
    EXPECT_EQ(frame.pixel(139, 69), RED);
    EXPECT_EQ(frame.pixel(141, 60), GREEN);
    EXPECT_EQ(frame.pixel(99, 60), GREEN);
    // A new picture of the same size refills the texture in place.
    const auto blue = bgra(4, 2, BLUE);
    picture->setPixels({0, 0, 4, 2}, blue.data(), blue.size(), PixelFormat::BGRX);
    harness.step();
    EXPECT_EQ(harness.readFrame().pixel(120, 60), BLUE);
    bitmap->alpha = 0;
    harness.step();
    EXPECT_EQ(harness.readFrame().pixel(120, 60), GREEN);
    // Made visible again first, so that the green pixel below can only come from the removal.
    bitmap->alpha = 1;
    harness.game().displayList().removeChild(bitmap.get());
    harness.step();
    EXPECT_EQ(harness.readFrame().pixel(120, 60), GREEN);
}

}  // namespace
