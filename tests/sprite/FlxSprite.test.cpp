/*
 * Checks a sprite's scale, hitbox, alpha, graphic sharing and pixel reads directly on the object,
 * with no camera involved. Pictures come from makeGraphic, the FlxG::bitmap cache or a small test
 * atlas. That cache is global and outlives each test, so a graphic marked persistent has to be
 * removed by the test that made it.
 */
#include "gfx/FlxSprite.hpp"

#include <gtest/gtest.h>

#include "SpriteFixtures.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"

namespace {
// A distinct colour for each pixel of a small picture.
uint32_t label(int x, int y) {
    // Opaque, with x in the green byte and y in the blue one: (3, 2) gives 0xFF000302. Full alpha
    // keeps even label(0, 0) different from the 0 read where a frame was trimmed.
    return 0xFF000000u | (uint32_t(x) << 8) | uint32_t(y);
}
}  // namespace

TEST(FlxSprite, SetGraphicSizeThenUpdateHitbox) {
    struct Case {
        double w, h;
        double scaleX, scaleY;
    };
    // Frame 100 x 50. Sizes are truncated to whole pixels; below 1 counts as "keep the aspect".
    const Case cases[] = {
        {200, 0, 2, 2}, {0, 25, 0.5, 0.5}, {300, 150, 3, 3}, {50, 100, 0.5, 2}, {150.9, 0, 1.5, 1.5},
        {0.5, 0, 1, 1}, {0, 0, 1, 1},      {-20, 0, 1, 1},   {0.9, 100, 2, 2},
    };
    for (const auto& c : cases) {
        FlxSprite s(10, 20);
        s.makeGraphic(100, 50, 0xFFFF0000);
        // A side left out copies the other side's scale: {200, 0} gives 200 / 100 = 2 for both. In
        // {0.9, 100} the width truncates to 0, so 100 / 50 = 2 applies to both.
        s.setGraphicSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.scale.x, c.scaleX) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.scale.y, c.scaleY) << c.w << "x" << c.h;
        // Has to follow setGraphicSize, since the hitbox is derived from the scale. For {200, 0}
        // the width becomes 200 and offset.x becomes -50.
        s.updateHitbox();
        EXPECT_DOUBLE_EQ(s.width, 100 * c.scaleX);
        EXPECT_DOUBLE_EQ(s.height, 50 * c.scaleY);
        // The scaled picture's top-left stays at (x, y): offset undoes the scale about the centre.
        EXPECT_DOUBLE_EQ(s.offset.x, -0.5 * (s.width - 100));
        EXPECT_DOUBLE_EQ(s.offset.y, -0.5 * (s.height - 50));
        EXPECT_EQ(s.origin, FlxPoint(50, 25));
        EXPECT_EQ(s.x, 10);
    }

    FlxSprite empty;
    empty.setGraphicSize(100, 100);  // no frame: nothing to scale by
    EXPECT_EQ(empty.scale, FlxPoint(1, 1));
}

TEST(FlxSprite, CenterOffsetsAlphaAndMidpoints) {
    FlxSprite s(0, 0);
    s.makeGraphic(40, 20);
    // A hitbox smaller than the 40 x 20 frame leaves (40 - 30) / 2 = 5 and (20 - 10) / 2 = 5 on
    // each side, which is the offset expected below.
    s.width = 30;
    s.height = 10;
    s.centerOffsets();
    EXPECT_EQ(s.offset, FlxPoint(5, 5));
    // Passing true also moves the position by the offset, so x goes from 0 to 5 and the picture
    // stays where it was.
    s.centerOffsets(true);
    EXPECT_EQ(s.x, 5);
    // Position plus half the frame, 5 + 20 and 5 + 10; the offset is not subtracted.
    EXPECT_EQ(s.getGraphicMidpoint(), FlxPoint(25, 15));

    // Assignment clamps to 0..1 and turns NaN into 0. The compound += further down clamps as well,
    // 1.25 becoming 1.
    for (auto [in, out] : {std::pair{1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}, {std::nan(""), 0.0}}) {
        s.alpha = in;
        EXPECT_EQ(double(s.alpha), out) << in;
    }
    s.alpha = 0.5;
    s.alpha += 0.75;
    EXPECT_EQ(double(s.alpha), 1.0);
}

TEST(FlxSprite, GraphicUseCountsFollowTheSpritesShowingIt) {
    auto a = std::make_shared<FlxSprite>();
    auto b = std::make_shared<FlxSprite>();
    a->makeGraphic(7, 9, 0xFF123456);
    b->makeGraphic(7, 9, 0xFF123456);
    // This pointer keeps the graphic alive after the cache drops it, so useCount can still be read
    // at the end. It is not counted itself: the 2 below are the two sprites.
    auto graphic = a->graphic();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(b->graphic(), graphic) << "solid graphics of one size and colour are shared";
    EXPECT_EQ(graphic->useCount, 2);
    std::string key = graphic->key;

    b->makeGraphic(3, 3);
    EXPECT_EQ(graphic->useCount, 1);
    a->destroy();
    a->destroy();  // twice is harmless
    EXPECT_EQ(graphic->useCount, 0);
    EXPECT_EQ(FlxG::bitmap.get(key), nullptr) << "the last user let go of an unpersisted graphic";

    // A persistent graphic stays cached.
    auto kept = FlxG::bitmap.create(5, 5, 0xFF00FF00, false, "kept");
    kept->persist = true;
    {
        FlxSprite c;
        c.loadGraphic(kept);
        EXPECT_EQ(kept->useCount, 1);
    }
    EXPECT_EQ(kept->useCount, 0) << "a sprite dropped without destroy() releases too";
    EXPECT_EQ(FlxG::bitmap.get("kept"), kept);
    FlxG::bitmap.removeByKey("kept");
}

TEST(FlxSprite, PixelsOfTrimmedAndRotatedFrames) {
    auto atlas = trimmedAndTurnedAtlas(label);
    ASSERT_TRUE(atlas);
    FlxSprite s;
    s.setFrames(atlas);
    s.animation.addByNames("trim", {"trim"});
    s.animation.addByNames("turn", {"turn"});

    s.animation.play("trim");
    EXPECT_EQ(s.frameWidth, 6);
    EXPECT_EQ(s.frameHeight, 5);
    // The 4 x 3 picture sits at (1, 2) in the 6 x 5 box, so box pixel (1, 2) is picture pixel (0,
    // 0) and (4, 4) is (3, 2).
    EXPECT_EQ(s.getPixel32(1, 2), label(0, 0));
    EXPECT_EQ(s.getPixel32(4, 4), label(3, 2));
    EXPECT_EQ(s.getPixel32(0, 0), 0u) << "trimmed away";
    EXPECT_EQ(s.getPixel32(5, 4), 0u);

    s.animation.play("turn");
    EXPECT_EQ(s.frameWidth, 4);
    EXPECT_EQ(s.frameHeight, 3);
    // Reads use upright coordinates, so the quarter turn in storage must not show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.getPixel32(x, y), label(x, y)) << x << "," << y;
}
