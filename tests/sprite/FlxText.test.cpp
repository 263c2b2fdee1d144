#include "gfx/FlxText.hpp"

#include <gtest/gtest.h>

#include "SpriteFixtures.hpp"
#include "gfx/FontRegistry.hpp"

namespace {
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// The box around every pixel that is not fully transparent.
Box paintedBox(FlxText& t) {
    Box b;
    for (int y = 0; y < t.frameHeight; ++y)
        for (int x = 0; x < t.frameWidth; ++x)
            if (t.getPixel32(x, y) >> 24) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}
}  // namespace

TEST(FlxText, SizeFollowsTheText) {
    FlxText t(0, 0, 0, "Hi", 16);
    double shortWidth = t.width;
    EXPECT_GT(shortWidth, 4);
    t.setText("Hi there, a longer line");
    EXPECT_GT(t.width, shortWidth) << "auto width grows with the text at once";
    double oneLine = t.height;
    t.setText("two\nlines");
    EXPECT_EQ(t.lines().size(), 2u);
    EXPECT_GT(t.height, oneLine * 1.5);

    // A fixed field wraps at words and keeps its width.
    t.setFieldWidth(120);
    t.setText("the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(t.width, 120);
    EXPECT_GT(t.lines().size(), 2u);
    for (auto& line : t.lines()) EXPECT_FALSE(line.empty());
    EXPECT_LE(t.textWidth(), 120 - 4);
    // A word longer than the field is broken rather than overflowing.
    t.setText("Supercalifragilisticexpialidocious");
    EXPECT_GT(t.lines().size(), 1u);
    EXPECT_LE(t.textWidth(), 120 - 4);
}

TEST(FlxText, BorderIsDrawnWholeWithinTheMeasuredBounds) {
    // The letters without a border, then with each style: the painted box must grow by exactly
    // the border on the sides the style reaches (so nothing was cut off) and stay inside the graphic.
    FlxText plain(0, 0, 0, "Wg|", 32);
    Box bare = paintedBox(plain);
    ASSERT_FALSE(bare.empty());
    constexpr int BORDER = 3;
    struct Case {
        FlxTextBorderStyle style;
        int growLeftTop, growRightBottom;
    };
    for (auto c : {Case{FlxTextBorderStyle::OUTLINE, BORDER, BORDER},
                   Case{FlxTextBorderStyle::OUTLINE_FAST, BORDER, BORDER},
                   Case{FlxTextBorderStyle::SHADOW, 0, BORDER}}) {
        FlxText t(0, 0, 0, "Wg|", 32);
        t.setFormat("", 32, 0xFFFFFFFF, FlxTextAlign::LEFT, c.style, 0xFF000000);
        t.setBorderSize(BORDER);
        EXPECT_EQ(t.width, t.frameWidth);
        EXPECT_EQ(t.height, t.frameHeight);
        int shiftX = (t.frameWidth - plain.frameWidth) / 2, shiftY = (t.frameHeight - plain.frameHeight) / 2;
        Box painted = paintedBox(t);
        int style = static_cast<int>(c.style);
        EXPECT_EQ(painted.left, bare.left + shiftX - c.growLeftTop) << style;
        EXPECT_EQ(painted.top, bare.top + shiftY - c.growLeftTop) << style;
        EXPECT_EQ(painted.right, bare.right + shiftX + c.growRightBottom) << style;
        EXPECT_EQ(painted.bottom, bare.bottom + shiftY + c.growRightBottom) << style;
        EXPECT_GE(painted.left, 0);
        EXPECT_GE(painted.top, 0);
        EXPECT_LT(painted.right, t.frameWidth);
        EXPECT_LT(painted.bottom, t.frameHeight);
    }
}

TEST(FlxText, OutlineAndFillColours) {
    FlxText t(0, 0, 0, "I", 48);
    t.setFormat("", 48, 0xFFFF0000, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE, 0xFF0000FF);
    t.setBorderSize(2);
    // The middle of the stroke is the fill colour; the pixel just left of the painted box's
    // first fill pixel belongs to the outline.
    int midY = t.frameHeight / 2;
    int firstFill = -1, firstPainted = -1;
    for (int x = 0; x < t.frameWidth; ++x) {
        uint32_t p = t.getPixel32(x, midY);
        if (firstPainted < 0 && (p >> 24) == 0xFF) firstPainted = x;
        if (p == 0xFFFF0000u) {
            firstFill = x;
            break;
        }
    }
    ASSERT_GE(firstFill, 0);
    EXPECT_EQ(t.getPixel32(firstPainted, midY), 0xFF0000FFu);
    EXPECT_LT(firstPainted, firstFill);

    // A new colour re-renders the letters (color is the text colour, not a tint).
    t.color = 0xFF00FF00;
    EXPECT_EQ(t.getPixel32(firstFill, midY), 0xFF00FF00u);
}

TEST(FlxText, AlignmentInAFixedField) {
    auto leftmost = [](FlxText& t) { return paintedBox(t).left; };
    FlxText t(0, 0, 300, "mid", 20);
    int left = leftmost(t);
    t.setAlignment(FlxTextAlign::CENTER);
    int centre = leftmost(t);
    t.setAlignment(FlxTextAlign::RIGHT);
    int right = leftmost(t);
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    EXPECT_NEAR(centre - left, (right - left) / 2.0, 1.5);
    EXPECT_LT(paintedBox(t).right, 300);
}

TEST(FlxText, FontsByFamilyOrPathFallBackToTheDefault) {
    FontRegistry::registerFont("Test Sans", FontRegistry::defaultFontFile());
    EXPECT_EQ(FontRegistry::resolve("Test Sans"), FontRegistry::defaultFontFile());
    EXPECT_EQ(FontRegistry::resolve(FontRegistry::defaultFontFile()), FontRegistry::defaultFontFile());
    LogCapture log;
    EXPECT_EQ(FontRegistry::resolve("assets/fonts/none.ttf"), FontRegistry::defaultFontFile());
    EXPECT_TRUE(log.contains("assets/fonts/none.ttf: no such font"));

    FlxText t(0, 0, 0, "abc", 12);
    t.setFont("assets/fonts/none.ttf");
    EXPECT_GT(t.width, 4) << "still laid out, with the default font";
}
