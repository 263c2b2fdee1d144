/*
 * Checks how the shared FlxG::mouse turns window pixels into game screen positions and then into
 * world positions, and how buttons, wheel and movement behave per frame. The window transform
 * removes the letterbox offset and scale, and a camera view then applies position, zoom and
 * scroll. Overlap tests build on the same camera mapping. Both transforms are global settings, so
 * the fixture puts them back to a 1:1 window without a main camera.
 */
#include "input/FlxMouse.hpp"

#include <gtest/gtest.h>

#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "core/FlxTypedGroup.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxInput.hpp"

namespace {

class FlxMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedInput::clearDevices();
        FlxG::mouse.setWindowTransform(1.0, 0.0, 0.0);
        FlxG::mouse.setMainCameraView(nullptr);
    }
    // Restoring the same starting state matters for tests in other suites too, since a main camera
    // or scale left behind would shift their mouse positions.
    void TearDown() override { SetUp(); }
};

FlxMouse::CameraView view(double x, double y, double w, double h, double zoom, double scrollX,
                          double scrollY) {
    FlxMouse::CameraView v;
    v.x = x;
    v.y = y;
    v.width = w;
    v.height = h;
    v.zoom = zoom;
    v.scrollX = scrollX;
    v.scrollY = scrollY;
    return v;
}

TEST_F(FlxMouseTest, WorldPositionThroughZoomedScrolledCameras) {
    struct Case {
        const char* what;
        FlxMouse::CameraView camera;
        double worldX, worldY;
    };
    // The mouse sits at (100, 50) on a 1280 x 720 game screen.
    const Case cases[] = {
        {"plain camera", view(0, 0, 1280, 720, 1, 0, 0), 100, 50},
        {"scrolled", view(0, 0, 1280, 720, 1, 100, -50), 200, 0},
        // Zoom 2 about the centre shows world 320..960 x 180..540.
        {"zoomed in", view(0, 0, 1280, 720, 2, 0, 0), 370, 205},
        {"zoomed in and scrolled", view(0, 0, 1280, 720, 2, -30, 40), 340, 245},
        // Zoom 0.5 shows world -640..1920 x -360..1080.
        {"zoomed out and scrolled", view(0, 0, 1280, 720, 0.5, 10, 20), -430, -240},
        {"camera placed at (100, 0)", view(100, 0, 640, 360, 1, 0, 0), 0, 50},
    };
    ScriptedInput script;
    script.mouseMove(0, 100, 50);
    script.step();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Zoom works about the camera's centre. For zoom 2 without scroll, x is (100 - 640) / 2 +
        // 640 = 370 and y is (50 - 360) / 2 + 360 = 205; scroll is then added, so -30 and 40 give
        // 340 and 245.
        auto p = FlxG::mouse.getWorldPosition(c.camera);
        EXPECT_DOUBLE_EQ(p.x, c.worldX);
        EXPECT_DOUBLE_EQ(p.y, c.worldY);
    }
}

TEST_F(FlxMouseTest, WindowPixelsMapThroughTheLetterbox) {
    struct Case {
        const char* what;
        double scale, offsetX, offsetY;
        int windowX, windowY;
        int gameX, gameY;
    };
    // The game position is (window - offset) / scale, rounded down. With bars, (135 - 60) / 1.5 =
    // 50, and 151 / 1.5 = 100.67 becomes 100. A pointer in the left bar gives (20 - 40) / 0.5 =
    // -40, which is kept and not clamped to the screen.
    const Case cases[] = {
        {"1:1 window", 1.0, 0, 0, 100, 50, 100, 50},
        {"1920 x 1080 window", 1.5, 0, 0, 150, 75, 100, 50},
        {"1920 x 1200, bars top and bottom", 1.5, 0, 60, 150, 135, 100, 50},
        {"in the left bar", 0.5, 40, 0, 20, 10, -40, 20},
        {"between pixels rounds down", 1.5, 0, 0, 151, 76, 100, 50},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlxG::mouse.setWindowTransform(c.scale, c.offsetX, c.offsetY);
        ScriptedInput::send([&] {
            InputEvent e;
            e.type = InputEvent::Type::MouseMove;
            e.x = c.windowX;
            e.y = c.windowY;
            return e;
        }());
        FlxInput::update();
        EXPECT_EQ(FlxG::mouse.screenX, c.gameX);
        EXPECT_EQ(FlxG::mouse.screenY, c.gameY);
    }
    FlxG::mouse.setWindowTransform(0.0, 0, 0);  // minimised window: keeps the last transform
    FlxInput::update();
    // The last valid scale of 1.5 still applies to window x 151, which gives 100 again.
    EXPECT_EQ(FlxG::mouse.screenX, 100);
}

TEST_F(FlxMouseTest, ButtonsWheelAndMovementPerFrame) {
    ScriptedInput script;
    script.mouseDown(1, 10, 10).mouseUp(3, 10, 10);
    // Both right button events fall on frame 1. The press shows on that frame and the release is
    // held back to frame 2.
    script.mouseDown(1, 10, 10, InputEvent::MOUSE_RIGHT).mouseUp(1, 10, 10, InputEvent::MOUSE_RIGHT);
    script.wheel(2, 1).wheel(2, 2).wheel(3, -1);
    auto& m = FlxG::mouse;
    script.step();
    EXPECT_FALSE(m.pressed());
    script.step();
    EXPECT_TRUE(m.justPressed());
    // The click carries its own position, so the pointer moves to (10, 10) without a separate move
    // event.
    EXPECT_TRUE(m.justMoved());
    EXPECT_TRUE(m.justPressedRight());
    EXPECT_EQ(m.wheel, 0);
    script.step();
    EXPECT_TRUE(m.pressed());
    EXPECT_FALSE(m.justPressed());
    EXPECT_FALSE(m.justMoved());
    EXPECT_TRUE(m.justReleasedRight());  // the quick right click still shows both edges
    // Wheel steps within a frame add up, 1 + 2 = 3, and the sum starts again from 0 on the next
    // frame.
    EXPECT_EQ(m.wheel, 3);
    script.step();
    EXPECT_TRUE(m.justReleased());
    EXPECT_EQ(m.wheel, -1);
    script.step();
    EXPECT_EQ(m.wheel, 0);
    EXPECT_FALSE(m.pressedMiddle());
}

// Any camera type with the engine camera's public fields can be passed as it is.
TEST_F(FlxMouseTest, ReadsACamerasPublicFields) {
    // The int sizes and the nested scroll point differ in shape from CameraView. The numbers
    // repeat the zoomed and scrolled case, so both ways of passing a camera must agree.
    struct Camera {
        double x = 0, y = 0;
        int width = 1280, height = 720;
        double zoom = 2;
        FlxPoint scroll{-30, 40};
    } camera;
    ScriptedInput script;
    script.mouseMove(0, 100, 50);
    script.step();
    auto p = FlxG::mouse.getWorldPosition(camera);
    EXPECT_DOUBLE_EQ(p.x, 340);
    EXPECT_DOUBLE_EQ(p.y, 245);
}

TEST_F(FlxMouseTest, MainCameraGivesXAndY) {
    // The camera is supplied as a callback, and its view decides the x and y that the mouse
    // publishes after an update.
    FlxG::mouse.setMainCameraView([] { return view(0, 0, 1280, 720, 2, 0, 0); });
    ScriptedInput script;
    script.mouseMove(0, 100, 50);
    script.step();
    EXPECT_DOUBLE_EQ(FlxG::mouse.x, 370);
    EXPECT_DOUBLE_EQ(FlxG::mouse.y, 205);
}

TEST_F(FlxMouseTest, OverlapsHitboxesAsTheCameraDrawsThem) {
    auto sprite = std::make_shared<FlxObject>(200, 100, 50, 50);
    auto hud = std::make_shared<FlxObject>(0, 0, 50, 50);
    hud->scrollFactor.set(0, 0);  // fixed to the screen
    auto group = std::make_shared<FlxTypedGroup<FlxObject>>();
    group->add(sprite);

    ScriptedInput script;
    script.mouseMove(0, 20, 20);
    script.step();
    auto scrolled = view(0, 0, 1280, 720, 1, 190, 90);  // the mouse is over world (210, 110)
    EXPECT_TRUE(FlxG::mouse.overlaps(*sprite, scrolled));
    // With a scroll factor of 0 the hud stays at screen 0..50 whatever the camera scroll, so it is
    // hit by the pointer at (20, 20) and not by the world position (210, 110).
    EXPECT_TRUE(FlxG::mouse.overlaps(*hud, scrolled));
    EXPECT_TRUE(FlxG::mouse.overlaps(*group, scrolled));
    // Without scroll the pointer is over world (20, 20), well outside the sprite at 200..250 by
    // 100..150.
    EXPECT_FALSE(FlxG::mouse.overlaps(*sprite, view(0, 0, 1280, 720, 1, 0, 0)));

    // The right and bottom edges are outside, as for any half-open pixel box.
    auto edge = view(0, 0, 1280, 720, 1, 230, 130);
    // Here the pointer is over world (250, 150), exactly the sprite's x + width and y + height.
    EXPECT_FALSE(FlxG::mouse.overlaps(*sprite, edge));
    sprite->exists = false;
    // A group skips members that do not exist, so the same view that hit the sprite before now
    // misses.
    EXPECT_FALSE(FlxG::mouse.overlaps(*group, scrolled));
}

}  // namespace
