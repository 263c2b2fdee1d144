#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpriteFixtures.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// Records what the sprite hands to each camera instead of drawing it.
struct RecordingSprite : FlxSprite {
    struct Call {
        FlxCamera* camera;
        FlxFrame frame;
        FlxMatrix matrix;
        ColorTransform transform;
    };
    std::vector<Call> calls;
    void drawComplex(FlxCamera& camera, const FlxFrame& frame) override {
        calls.push_back({&camera, frame, drawMatrix(camera, frame), colorTransform()});
    }
    // Where a stored pixel corner of the last frame drawn lands in the view.
    FlxPoint at(double sx, double sy) const {
        const auto& m = calls.back().matrix;
        return {m.transformX(sx, sy), m.transformY(sx, sy)};
    }
};

void expectNear(FlxPoint got, FlxPoint want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

std::shared_ptr<FlxAtlasFrames> testAtlas() {
    return FlxAtlasFrames::parseSparrow(
        solidGraphic(64, 64),
        sparrowXml(
            {R"(name="trim" x="0" y="0" width="4" height="3" frameX="-1" frameY="-2" frameWidth="6" frameHeight="5")",
             R"(name="turn" x="8" y="0" width="3" height="4" rotated="true")"}),
        "draw.xml");
}
}  // namespace

TEST(FlxSpriteDraw, MatrixPlacesTrimmedAndRotatedFrames) {
    auto camera = std::make_shared<FlxCamera>(0, 0, 320, 240);
    RecordingSprite s;
    s.cameras = {camera};
    s.setFrames(testAtlas());
    s.animation.addByNames("trim", {"trim"});
    s.animation.addByNames("turn", {"turn"});
    s.setPosition(100, 50);

    s.animation.play("trim");
    s.draw();
    ASSERT_EQ(s.calls.size(), 1u);
    expectNear(s.at(0, 0), {101, 52}, "trim offset");
    expectNear(s.at(4, 3), {105, 55}, "trim far corner");

    s.animation.play("turn");
    s.draw();
    // Stored 3 x 4, turned back a quarter counter-clockwise: the stored top-right corner is the
    // upright top-left, the stored top-left the upright bottom-left.
    expectNear(s.at(3, 0), {100, 50}, "upright top-left");
    expectNear(s.at(0, 0), {100, 53}, "upright bottom-left");
    expectNear(s.at(3, 4), {104, 50}, "upright top-right");

    // flipX mirrors inside the untrimmed box (6 wide for "trim").
    s.animation.play("trim");
    s.flipX = true;
    s.draw();
    expectNear(s.at(0, 0), {105, 52}, "flipped trim");
    s.flipX = false;

    // Scale and angle act about the origin (the box centre by default); offset shifts the picture.
    s.scale.set(2, 2);
    s.offset.set(10, 0);
    s.draw();
    expectNear(s.at(0, 0), {100 - 10 + 3 + (1 - 3) * 2, 50 + 2.5 + (2 - 2.5) * 2}, "scaled");
    s.scale.set(1, 1);
    s.offset.set(0, 0);
    s.angle = 90;  // clockwise: the box's top-left goes to its top-right
    s.draw();
    expectNear(s.at(0, 0), {100 + 3 + 0.5, 50 + 2.5 - 2}, "rotated 90");

    // Scroll moves by scrollFactor.
    s.angle = 0;
    camera->scroll.set(40, 20);
    s.scrollFactor.set(0.5, 0);
    s.draw();
    expectNear(s.at(0, 0), {101 - 20, 52}, "scrolled");
}

TEST(FlxSpriteDraw, OnlyVisibleCamerasThatSeeTheSpriteGetIt) {
    auto a = std::make_shared<FlxCamera>(0, 0, 320, 240);
    auto b = std::make_shared<FlxCamera>(0, 0, 320, 240);
    auto hidden = std::make_shared<FlxCamera>(0, 0, 320, 240);
    hidden->visible = false;
    RecordingSprite s;
    s.makeGraphic(20, 20);
    s.cameras = {a, b, hidden};
    s.setPosition(310, 10);
    b->scroll.set(400, 0);  // b looks further right: the sprite is off its view
    s.draw();
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].camera, a.get());

    struct Case {
        double x, y, angle, zoom;
        bool drawn;
        const char* what;
    };
    const Case cases[] = {
        {-19, 100, 0, 1, true, "one pixel inside the left edge"},
        {-20, 100, 0, 1, false, "touching the left edge from outside"},
        {-24, 100, 45, 1, true, "rotated corner reaches in"},
        {330, 100, 0, 2, false, "right of the zoomed-in view"},
        {230, 100, 0, 2, true, "inside the zoomed-in view"},
        {230, 0, 0, 2, false, "above the zoomed-in view"},
        {-100, 100, 0, 0.5, true, "zoomed out, the view is wider"},
    };
    for (const auto& c : cases) {
        s.calls.clear();
        s.cameras = {a};
        a->zoom = c.zoom;
        s.setPosition(c.x, c.y);
        s.angle = c.angle;
        s.draw();
        EXPECT_EQ(!s.calls.empty(), c.drawn) << c.what;
    }

    s.calls.clear();
    a->zoom = 1;
    s.setPosition(0, 0);
    s.angle = 0;
    s.alpha = 0;
    s.draw();
    EXPECT_TRUE(s.calls.empty()) << "fully transparent sprites are skipped";
    s.alpha = 0.5;
    s.color = 0xFF8000FF;
    s.draw();
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(s.calls[0].transform.alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(s.calls[0].transform.redMultiplier, 128 / 255.0);
    EXPECT_DOUBLE_EQ(s.calls[0].transform.greenMultiplier, 0.0);
}

TEST(FlxSpriteDraw, ATurnedOrShakingCameraDrawsWhatItBringsIntoView) {
    // 320 x 240 about (160, 120): turned a quarter it shows x 40..280 and y -40..280 of the view.
    auto camera = std::make_shared<FlxCamera>(0, 0, 320, 240);
    RecordingSprite s;
    s.makeGraphic(20, 20);
    s.cameras = {camera};
    struct Case {
        double x, y, cameraAngle;
        bool drawn;
        const char* what;
    };
    const Case cases[] = {
        {150, 250, 0, false, "below the upright view"},
        {150, 250, 90, true, "below the upright view, inside the turned one"},
        {150, 250, 270, true, "turned the other way"},
        {150, 250, 45, true, "turned an eighth"},
        {10, 120, 0, true, "left part of the upright view"},
        {10, 120, 90, false, "outside the turned view"},
    };
    for (const auto& c : cases) {
        s.calls.clear();
        camera->angle = c.cameraAngle;
        s.setPosition(c.x, c.y);
        s.draw();
        EXPECT_EQ(!s.calls.empty(), c.drawn) << c.what;
    }

    camera->angle = 0;
    camera->shake(0.05, 10);
    for (int i = 0; i < 100 && std::abs(camera->shakeOffset().x) < 2; ++i) camera->update(1.0 / 60);
    const double shift = camera->shakeOffset().x;
    ASSERT_GE(std::abs(shift), 2);
    // The shake moves the picture by `shift`: a sprite that far beyond the opposite edge shows.
    s.calls.clear();
    s.setPosition(shift > 0 ? -20 - shift / 2 : 320 - shift / 2, 100);
    s.draw();
    EXPECT_FALSE(s.calls.empty()) << "shaken into view by " << shift;
}

TEST(FlxSpriteDraw, ClipRectCutsTheFrameInFramePixels) {
    auto camera = std::make_shared<FlxCamera>(0, 0, 320, 240);
    RecordingSprite s;
    s.cameras = {camera};
    s.setFrames(testAtlas());
    s.animation.addByNames("trim", {"trim"});
    s.animation.addByNames("turn", {"turn"});

    s.animation.play("trim");
    s.clipRect = FlxRect(0, 3, 6, 2);  // the bottom two rows of the 6 x 5 box
    s.draw();
    ASSERT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(s.calls[0].frame.frame, FlxRect(0, 1, 4, 2));
    expectNear(s.at(0, 0), {1, 3}, "clipped trim");

    s.animation.play("turn");
    s.clipRect = FlxRect(0, 0, 2, 3);  // the left half of the upright 4 x 3 picture
    s.draw();
    // Upright columns 0-1 are the bottom two stored rows.
    EXPECT_EQ(s.calls.back().frame.frame, FlxRect(8, 0, 3, 2));
    expectNear(s.at(3, 0), {0, 0}, "clipped turn top-left");
    expectNear(s.at(0, 2), {2, 3}, "clipped turn bottom-right");

    s.calls.clear();
    s.clipRect = FlxRect(10, 10, 5, 5);  // outside the picture
    s.draw();
    EXPECT_TRUE(s.calls.empty());
}
