#include "gfx/FlxCamera.hpp"

#include <gtest/gtest.h>

#include "DrawTestSupport.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/Renderer.hpp"

namespace {

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t BLACK = 0xFF000000;

struct PlacementCase {
    const char* name;
    double zoom;
    FlxPoint scroll;
    FlxPoint scrollFactor;
    double worldX, worldY;   // 10x10 quad
    int insideX, insideY;    // screen pixels expected red
    int outsideX, outsideY;  // screen pixels expected background
};

}  // namespace

TEST(FlxCamera, ZoomScrollAndScrollFactorPlaceAQuad) {
    REQUIRE_DISPLAY();
    const PlacementCase cases[] = {
        {"plain", 1.0, {0, 0}, {1, 1}, 50, 40, 55, 45, 61, 45},
        {"scrolled", 1.0, {20, 10}, {1, 1}, 50, 40, 35, 35, 41, 35},
        {"fixed to screen", 1.0, {20, 10}, {0, 0}, 50, 40, 55, 45, 35, 35},
        {"half parallax", 1.0, {20, 10}, {0.5, 0.5}, 50, 40, 45, 40, 56, 40},
        // 320x180 game: the quad at (150,80)-(160,90) doubles about the centre (160,90).
        {"zoom 2", 2.0, {0, 0}, {1, 1}, 150, 80, 145, 75, 139, 75},
        {"zoom 0.5", 0.5, {0, 0}, {1, 1}, 150, 80, 157, 87, 154, 87},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness({true, 320, 180});
        ASSERT_TRUE(harness.boot());
        auto drawer = std::make_shared<QuadDrawer>();
        TestQuad q;
        q.graphic = FlxGraphic::fromColor(10, 10, RED);
        q.x = c.worldX;
        q.y = c.worldY;
        q.scrollFactor = c.scrollFactor;
        drawer->quads.push_back(q);
        FlxG::state()->add(drawer);
        FlxG::camera->zoom = c.zoom;
        FlxG::camera->scroll = c.scroll;
        harness.step();
        auto frame = harness.readFrame();
        ASSERT_EQ(frame.width, 320);
        EXPECT_TRUE(colorNear(frame.pixel(c.insideX, c.insideY), RED));
        EXPECT_TRUE(colorNear(frame.pixel(c.outsideX, c.outsideY), BLACK));
    }
}

TEST(FlxCamera, CamerasCompositeInOrderAtTheirPositionWithAlphaAndTransparentBackground) {
    REQUIRE_DISPLAY();
    Harness harness({true, 320, 180});
    ASSERT_TRUE(harness.boot());
    FlxG::camera->bgColor = 0xFF0000FF;  // blue world
    // A half-size overlay camera at (100, 50), transparent, drawn on top, at half alpha.
    auto hud = std::make_shared<FlxCamera>(100, 50, 100, 50);
    hud->bgColor = 0x00000000;
    hud->alpha = 0.5;
    FlxG::cameras.add(hud, false);
    auto drawer = std::make_shared<QuadDrawer>();
    drawer->cameras = {hud};
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(10, 10, RED);
    drawer->quads.push_back(q);  // at the hud's own (0,0)
    FlxG::state()->add(drawer);
    harness.step();
    auto frame = harness.readFrame();
    EXPECT_TRUE(colorNear(frame.pixel(105, 55), 0xFF800080, 3));  // red at 50% over blue
    EXPECT_TRUE(colorNear(frame.pixel(150, 80), 0xFF0000FF));     // the hud's clear colour is see-through
    EXPECT_TRUE(colorNear(frame.pixel(5, 5), 0xFF0000FF));        // the quad is not on the default camera
}

TEST(FlxCamera, GameIsScaledUniformlyAndLetterboxedInALargerWindow) {
    REQUIRE_DISPLAY();
    Harness::Options options{true, 320, 180};
    options.windowWidth = 640;
    options.windowHeight = 400;  // scale 2; 20 px bars above and below
    Harness harness(options);
    ASSERT_TRUE(harness.boot());
    FlxG::camera->bgColor = 0xFFFFFFFF;
    auto drawer = std::make_shared<QuadDrawer>();
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(10, 10, RED);
    q.x = 10;
    q.y = 10;
    drawer->quads.push_back(q);
    FlxG::state()->add(drawer);
    harness.step();
    auto frame = harness.readFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 400);
    EXPECT_TRUE(colorNear(frame.pixel(5, 5), BLACK));    // bar
    EXPECT_TRUE(colorNear(frame.pixel(5, 395), BLACK));  // bar
    EXPECT_TRUE(colorNear(frame.pixel(5, 25), 0xFFFFFFFF));
    EXPECT_TRUE(colorNear(frame.pixel(21, 41), RED));  // (10,10) game -> (20, 20 + 20) window
    EXPECT_TRUE(colorNear(frame.pixel(39, 59), RED));
    EXPECT_TRUE(colorNear(frame.pixel(41, 61), 0xFFFFFFFF));
}

namespace {

// Screen pixels a 320x180 game writes in one full-screen pass.
constexpr double SCREEN = 320.0 * 180.0;

struct PassCase {
    const char* name;
    uint32_t topBg;  // background of a second full-size camera over the default one
    double topAlpha;
    bool topDraws;                    // a 10x10 quad at (40, 40) on the top camera
    int passes;                       // full-screen passes in the frame, the present included
    bool bottomSent;                  // the default camera's quad at (0, 0) reaches the renderer
    double topClears, topComposites;  // pixels
    uint32_t at5, at45;               // the picture at (5, 5) and (45, 45)
};

}  // namespace

// What a frame writes for typical camera stacks: a camera drawn straight onto the screen has no
// picture to clear and composite, one seen through has one only when it shows something, and an
// opaque camera hides what is below it.
TEST(FlxCamera, AFrameWritesOnlyThePixelsThatShow) {
    REQUIRE_DISPLAY();
    constexpr uint32_t CLEAR = 0x00000000, GREEN = 0xFF00FF00;
    const PassCase cases[] = {
        // The play screen: an opaque world under a transparent HUD: one clear and the present.
        {"transparent over opaque", CLEAR, 1.0, true, 2, true, 0, 0, RED, RED},
        {"transparent and empty", CLEAR, 1.0, false, 2, true, 0, 0, RED, BLACK},
        {"seen through and empty", CLEAR, 0.5, false, 2, true, 0, 0, RED, BLACK},
        {"seen through and drawing", CLEAR, 0.5, true, 4, true, SCREEN, SCREEN, RED, 0xFF800000},
        {"invisible", CLEAR, 0.0, true, 2, true, 0, 0, RED, BLACK},
        // Opaque over everything: the world below is not drawn at all.
        {"opaque on top", 0xFF00FF00, 1.0, true, 2, false, 0, 0, GREEN, RED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness({true, 320, 180});
        ASSERT_TRUE(harness.boot());
        auto top = std::make_shared<FlxCamera>();
        top->bgColor = c.topBg;
        top->alpha = c.topAlpha;
        FlxG::cameras.add(top, false);
        auto bottomDrawer = std::make_shared<QuadDrawer>();
        bottomDrawer->cameras = {FlxG::camera};
        TestQuad q;
        q.graphic = FlxGraphic::fromColor(10, 10, RED);
        bottomDrawer->quads.push_back(q);
        FlxG::state()->add(bottomDrawer);
        if (c.topDraws) {
            auto topDrawer = std::make_shared<QuadDrawer>();
            topDrawer->cameras = {top};
            q.x = q.y = 40;
            topDrawer->quads.push_back(q);
            FlxG::state()->add(topDrawer);
        }
        harness.step();
        Renderer& renderer = *harness.game().renderer();
        renderer.present();  // as the game loop does in a window
        EXPECT_EQ(renderer.fullScreenPasses(), c.passes);
        EXPECT_EQ(renderer.pixelsWritten(FlxG::camera->renderTarget()).sprites, c.bottomSent ? 100 : 0);
        const auto topCounts = renderer.pixelsWritten(top->renderTarget());
        EXPECT_EQ(topCounts.clears, c.topClears);
        EXPECT_EQ(topCounts.composites, c.topComposites);
        const auto frame = harness.readFrame();
        EXPECT_TRUE(colorNear(frame.pixel(5, 5), c.at5, 3));
        EXPECT_TRUE(colorNear(frame.pixel(45, 45), c.at45, 3));
    }
}

// Cameras stack in list order whatever order their sprites are drawn in, and each is cut to its
// own rectangle.
TEST(FlxCamera, CamerasDrawnOntoTheScreenStackInListOrderAndStayInTheirRectangle) {
    REQUIRE_DISPLAY();
    Harness harness({true, 320, 180});
    ASSERT_TRUE(harness.boot());
    auto hud = std::make_shared<FlxCamera>(100, 50, 100, 50);
    hud->bgColor = 0x00000000;
    FlxG::cameras.add(hud, false);
    // The HUD's quad is drawn first and reaches past the HUD's right and bottom edges.
    auto hudDrawer = std::make_shared<QuadDrawer>();
    hudDrawer->cameras = {hud};
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(60, 60, RED);
    q.x = 60;
    q.y = 20;
    hudDrawer->quads.push_back(q);
    FlxG::state()->add(hudDrawer);
    auto worldDrawer = std::make_shared<QuadDrawer>();
    worldDrawer->cameras = {FlxG::camera};
    q.graphic = FlxGraphic::fromColor(320, 180, 0xFF0000FF);
    q.x = q.y = 0;
    worldDrawer->quads.push_back(q);
    FlxG::state()->add(worldDrawer);
    harness.step();
    const auto frame = harness.readFrame();
    EXPECT_TRUE(colorNear(frame.pixel(170, 80), RED));          // the HUD over the world
    EXPECT_TRUE(colorNear(frame.pixel(205, 80), 0xFF0000FF));   // right of the HUD: cut
    EXPECT_TRUE(colorNear(frame.pixel(170, 105), 0xFF0000FF));  // below the HUD: cut
}

TEST(Window, GameViewportKeepsTheAspectAndCentres) {
    struct Case {
        int windowW, windowH, gameW, gameH;
        double scale, x, y;
    } cases[] = {
        {1280, 720, 1280, 720, 1.0, 0, 0},
        {1920, 1080, 1280, 720, 1.5, 0, 0},
        {1000, 720, 1280, 720, 0.78125, 0, (720 - 562.5) / 2},
        {2560, 1080, 1280, 720, 1.5, (2560 - 1920) / 2.0, 0},
    };
    for (const auto& c : cases) {
        Window window;
        WindowAttributes a;
        a.width = c.windowW;
        a.height = c.windowH;
        ASSERT_TRUE(window.open(a, Window::Mode::HEADLESS));
        auto v = window.gameViewport(c.gameW, c.gameH);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
        EXPECT_DOUBLE_EQ(v.x, c.x);
        EXPECT_DOUBLE_EQ(v.y, c.y);
    }
}

TEST(FlxCamera, ViewRectTakesZoomIntoAccount) {
    FlxCamera camera(0, 0, 1280, 720, 1.0);
    camera.scroll.set(100, 50);
    camera.zoom = 2.0;
    EXPECT_DOUBLE_EQ(camera.viewLeft(), 100 + 320);
    EXPECT_DOUBLE_EQ(camera.viewTop(), 50 + 180);
    EXPECT_DOUBLE_EQ(camera.viewWidth(), 640);
    EXPECT_DOUBLE_EQ(camera.viewHeight(), 360);
    camera.zoom = 0.5;
    EXPECT_DOUBLE_EQ(camera.viewLeft(), 100 - 640);
    EXPECT_DOUBLE_EQ(camera.viewWidth(), 2560);
}

TEST(FlxCamera, FollowLockOnCentresTheTargetAndLerpApproachesIt) {
    FlxCamera camera(0, 0, 200, 100);
    auto target = std::make_shared<FlxObject>(500, 300, 20, 10);
    camera.follow(target, FlxCamera::FollowStyle::LOCKON, 1.0);
    camera.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(camera.scroll.x, 510 - 100);
    EXPECT_DOUBLE_EQ(camera.scroll.y, 305 - 50);

    camera.scroll.set(0, 0);
    camera.followLerp = 0.5;
    camera.update(1.0 / 60);  // half way in one 60 fps frame
    EXPECT_NEAR(camera.scroll.x, 205, 1e-9);
    camera.update(1.0 / 30);  // two frames' worth: three quarters of what is left
    EXPECT_NEAR(camera.scroll.x, 205 + 205 * 0.75, 1e-9);

    target.reset();  // the camera never keeps its target alive
    camera.update(1.0 / 60);
    EXPECT_TRUE(camera.target.expired());
}

TEST(FlxCamera, EffectsRunForTheirDurationAndCallBackOnce) {
    FlxCamera camera(0, 0, 100, 100);
    int flashes = 0, fades = 0, shakes = 0;
    camera.flash(0xFFFFFFFF, 0.5, [&] { ++flashes; });
    camera.flash(0xFFFF0000, 0.5, [&] { flashes += 100; });  // not forced: ignored while running
    camera.fade(0xFF000000, 0.25, false, [&] { ++fades; });
    camera.shake(0.1, 0.2, [&] { ++shakes; });
    for (int i = 0; i < 60; ++i) {
        camera.update(1.0 / 60);
        if (i < 11) {
            EXPECT_LE(std::abs(camera.shakeOffset().x), 0.1 * 100 + 1e-9);
        }
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(camera.shakeOffset(), FlxPoint(0, 0));
}

TEST(FlxCamera, FadeOutHoldsItsColourOnScreen) {
    REQUIRE_DISPLAY();
    Harness harness({true, 320, 180});
    ASSERT_TRUE(harness.boot());
    FlxG::camera->bgColor = 0xFF00FF00;
    FlxG::camera->fade(0xFFFF0000, 0.1);
    harness.step(12);  // past the fade's end
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(10, 10), RED));
    FlxG::camera->stopFX();
    harness.step();
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(10, 10), 0xFF00FF00));
}

TEST(FlxCameraFrontEnd, DefaultDrawTargetsAndFirstCameraFollowTheList) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    auto first = FlxG::camera;
    ASSERT_TRUE(first);
    auto hud = std::make_shared<FlxCamera>();
    FlxG::cameras.add(hud, false);
    ASSERT_NE(FlxBasic::defaultCameras, nullptr);
    EXPECT_EQ(*FlxBasic::defaultCameras, std::vector<std::shared_ptr<FlxCamera>>{first});
    FlxG::cameras.setDefaultDrawTarget(hud, true);
    EXPECT_EQ(*FlxBasic::defaultCameras, (std::vector<std::shared_ptr<FlxCamera>>{first, hud}));
    FlxG::cameras.remove(first, true);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_EQ(FlxG::camera, hud);
    EXPECT_EQ(*FlxBasic::defaultCameras, std::vector<std::shared_ptr<FlxCamera>>{hud});

    auto fresh = std::make_shared<FlxCamera>();
    FlxG::cameras.reset(fresh);
    EXPECT_TRUE(hud->isDestroyed());
    EXPECT_EQ(FlxG::cameras.list, std::vector<std::shared_ptr<FlxCamera>>{fresh});
    EXPECT_EQ(FlxG::camera, fresh);
}

// A group's cameras are where its members without cameras of their own draw (the HUD groups of
// the play screen on camHUD); members with their own cameras and objects outside keep theirs.
TEST(FlxCameraFrontEnd, GroupMembersDrawToTheGroupsCameras) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    struct Probe : FlxBasic {
        std::vector<std::shared_ptr<FlxCamera>> seen;
        void draw() override { seen = getCameras(); }
    };
    auto hud = std::make_shared<FlxCamera>();
    auto other = std::make_shared<FlxCamera>();
    FlxG::cameras.add(hud, false);
    FlxG::cameras.add(other, false);
    const auto defaults = *FlxBasic::defaultCameras;

    FlxTypedGroup<FlxBasic> outer;
    auto inner = std::make_shared<FlxTypedGroup<FlxBasic>>();
    auto plain = std::make_shared<Probe>();
    auto own = std::make_shared<Probe>();
    own->cameras = {other};
    auto nested = std::make_shared<Probe>();
    auto outside = std::make_shared<Probe>();
    outer.cameras = {hud};
    outer.add(plain);
    outer.add(own);
    outer.add(inner);
    inner->add(nested);
    outer.draw();
    outside->draw();

    using List = std::vector<std::shared_ptr<FlxCamera>>;
    EXPECT_EQ(plain->seen, List{hud});
    EXPECT_EQ(own->seen, List{other});
    EXPECT_EQ(nested->seen, List{hud}) << "a group inside takes the cameras of the group around it";
    EXPECT_EQ(outside->seen, defaults);
    EXPECT_EQ(*FlxBasic::defaultCameras, defaults);
}
