/*
 * Draws quads through the whole game loop and checks the composited pixels, the number of draw
 * calls and where a graphic keeps its pixels after the upload. A test boots a harness, adds a
 * drawer holding a list of quads to the current state, steps, and reads the frame. The drawer
 * stays in the state, so a change to its quads or their graphics shows on the next step. Draw
 * calls are compared with a baseline frame taken while the drawer was empty.
 */
#include "gfx/Renderer.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "DrawTestSupport.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphicsShader.hpp"
#include "support/TempDir.hpp"

namespace {

// Draws one quad over a camera background and returns the composited pixel under it.
uint32_t blendOver(uint32_t background, uint32_t color, BlendMode blend, double alpha = 1.0) {
    // A failed boot returns a marker that is none of the expected colours, so the comparison in
    // the caller fails.
    Harness harness({true, 64, 64});
    if (!harness.boot()) return 0xDEADBEEF;
    FlxG::camera->bgColor = background;
    auto drawer = std::make_shared<QuadDrawer>();
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(16, 16, color);
    q.blend = blend;
    // Kept apart from the alpha inside the colour: one case lowers this multiplier, another the
    // alpha of the texels.
    q.transform.alphaMultiplier = alpha;
    drawer->quads.push_back(q);
    FlxG::state()->add(drawer);
    harness.step();
    return harness.readFrame().pixel(8, 8);
}

// Adds a drawer that shows each graphic whole at (0, 0), later ones on top.
void show(std::initializer_list<std::shared_ptr<FlxGraphic>> graphics) {
    auto drawer = std::make_shared<QuadDrawer>();
    for (const auto& graphic : graphics) {
        TestQuad q;
        q.graphic = graphic;
        drawer->quads.push_back(q);
    }
    // Needs a booted harness, since it adds to the current state. The graphics are drawn again on
    // each later step.
    FlxG::state()->add(drawer);
}

}  // namespace

TEST(Renderer, BlendModesCombineWithWhatIsBelow) {
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        uint32_t background, color;
        BlendMode blend;
        double alpha;
        // Some results traced: a texel alpha of 0x80 over blue gives red 0x80 and leaves 0x7F of
        // the blue. Multiply turns 0x80 and 0x80 into 128 * 128 / 255, about 0x40. Screen adds the
        // two and takes that product off again: 0x80 + 0x80 - 0x40 = 0xC0.
        uint32_t expected;
    } cases[] = {
        {"normal opaque", 0xFF204060, 0xFF808080, BlendMode::NORMAL, 1.0, 0xFF808080},
        {"normal half alpha", 0xFF000000, 0xFFFF0000, BlendMode::NORMAL, 0.5, 0xFF800000},
        {"normal texel alpha", 0xFF0000FF, 0x80FF0000, BlendMode::NORMAL, 1.0, 0xFF80007F},
        {"add", 0xFF400000, 0xFF004020, BlendMode::ADD, 1.0, 0xFF404020},
        {"add saturates", 0xFFC0C0C0, 0xFF808080, BlendMode::ADD, 1.0, 0xFFFFFFFF},
        {"add half alpha", 0xFF000000, 0xFF80FF00, BlendMode::ADD, 0.5, 0xFF408000},
        {"multiply", 0xFF80FF40, 0xFF808080, BlendMode::MULTIPLY, 1.0, 0xFF408020},
        {"screen", 0xFF808000, 0xFF808080, BlendMode::SCREEN, 1.0, 0xFFC0C080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance leaves room for rounding in the 8-bit channels.
        EXPECT_TRUE(colorNear(blendOver(c.background, c.color, c.blend, c.alpha), c.expected, 3));
    }
}

TEST(Renderer, ColorTransformMultipliesThenOffsets) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    auto drawer = std::make_shared<QuadDrawer>();
    TestQuad q;
    q.graphic = FlxGraphic::fromColor(16, 16, 0xFF808080);
    // Red goes from 128 to 64 (0x40) and blue from 128 to 192 (0xC0), while green has neither
    // change and stays at 0x80. Offsets count in steps of 0 to 255, multipliers as factors.
    q.transform.redMultiplier = 0.5;
    q.transform.blueOffset = 64;
    drawer->quads.push_back(q);
    FlxG::state()->add(drawer);
    harness.step();
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(8, 8), 0xFF4080C0, 3));
}

TEST(Renderer, ColorTransformsBeyondTheUnitRangeSurviveTheVertexFormat) {
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        ColorTransform transform;
        uint32_t expected;
    };
    // Leaves the alpha terms at their defaults.
    auto with = [](double rm, double gm, double bm, double ro, double go, double bo) {
        ColorTransform t;
        t.redMultiplier = rm;
        t.greenMultiplier = gm;
        t.blueMultiplier = bm;
        t.redOffset = ro;
        t.greenOffset = go;
        t.blueOffset = bo;
        return t;
    };
    // All start from 0x80 per channel. 128 * 1.5 = 192 (0xC0); 128 - 64 = 64 (0x40), while 128 -
    // 200 ends at 0; 128 * 0.02 = 2.56, rounded to 3. The vertex data therefore has to carry
    // factors above 1, negative offsets and small fractions.
    const Case cases[] = {
        {"brightening multiplier", with(1.5, 1, 1, 0, 0, 0), 0xFFC08080},
        {"negative offsets", with(1, 1, 1, -64, -200, 0), 0xFF400080},
        {"tiny multiplier", with(0.02, 1, 1, 0, 0, 0), 0xFF038080},
        {"large offset saturates", with(1, 1, 1, 255, 0, -255), 0xFFFF8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness({true, 64, 64});
        ASSERT_TRUE(harness.boot());
        auto drawer = std::make_shared<QuadDrawer>();
        TestQuad q;
        q.graphic = FlxGraphic::fromColor(16, 16, 0xFF808080);
        q.transform = c.transform;
        drawer->quads.push_back(q);
        FlxG::state()->add(drawer);
        harness.step();
        // The tolerance stays below 3, or a tiny multiplier lost as 0 would pass.
        EXPECT_TRUE(colorNear(harness.readFrame().pixel(8, 8), c.expected, 2));
    }
}

TEST(Renderer, QuadsShareADrawCallUntilTheTextureChanges) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    auto a = FlxGraphic::fromColor(2, 2, 0xFFFF0000);
    auto b = FlxGraphic::fromColor(2, 2, 0xFF00FF00);
    auto drawer = std::make_shared<QuadDrawer>();
    FlxG::state()->add(drawer);

    harness.step();
    // The count is that of one frame, not a running total: later frames are compared with this
    // number directly.
    const int baseline = harness.game().renderer()->drawCalls();  // composite and overlays

    for (int i = 0; i < 200; ++i) {
        TestQuad q;
        q.graphic = a;
        // Differing positions must not break the batch; just the texture, and later the blend
        // mode, may do so.
        q.x = i % 60;
        drawer->quads.push_back(q);
    }
    harness.step();
    EXPECT_EQ(harness.game().renderer()->drawCalls(), baseline + 1);

    // Neighbours now always differ in texture, so each of the 200 quads needs its own call. They
    // may not be regrouped by texture, because later quads lie on top of earlier ones.
    for (size_t i = 0; i < drawer->quads.size(); ++i) drawer->quads[i].graphic = i % 2 ? a : b;
    harness.step();
    EXPECT_EQ(harness.game().renderer()->drawCalls(), baseline + 200);

    // With one texture again, the single change of blend mode at quad 100 splits the list into two
    // calls.
    for (size_t i = 0; i < drawer->quads.size(); ++i) {
        drawer->quads[i].graphic = a;
        drawer->quads[i].blend = i < 100 ? BlendMode::NORMAL : BlendMode::ADD;
    }
    harness.step();
    EXPECT_EQ(harness.game().renderer()->drawCalls(), baseline + 2);
}

TEST(Renderer, GraphicLoadedOnAWorkerThreadDrawsOnTheMainThread) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    std::shared_ptr<FlxGraphic> loaded;
    // The worker just builds the pixels and puts them in the cache. An OpenGL context is current
    // on one thread at a time, so the upload has to wait for the draw on the main thread.
    std::thread worker([&] {
        // The vector starts as zeros, so red and blue need no writing.
        std::vector<uint8_t> rgba(8 * 8 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i + 1] = 255;  // green
            rgba[i + 3] = 255;
        }
        loaded = FlxG::bitmap.add(FlxGraphic::fromPixels(8, 8, rgba, "worker"), "worker");
    });
    // The join makes the worker's write to loaded visible here and must come before the pointer is
    // read.
    worker.join();
    ASSERT_TRUE(loaded);
    auto drawer = std::make_shared<QuadDrawer>();
    TestQuad q;
    // Fetched by key, so the entry made on the worker must be found from this thread too.
    q.graphic = FlxG::bitmap.get("worker");
    drawer->quads.push_back(q);
    FlxG::state()->add(drawer);
    harness.step();
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(4, 4), 0xFF00FF00));
}

TEST(Renderer, PixelsChangedAfterTheFirstDrawReachTheScreen) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    auto graphic = FlxGraphic::fromColor(16, 16, 0xFFFF0000);
    show({graphic});
    harness.step();
    // The texture already exists after the first step, so the change has to cause another upload.
    // The left half is filled and the right half keeps its red, which the two probes tell apart.
    graphic->fillRect(0, 0, 8, 16, 0xFF0000FF);
    harness.step();
    auto frame = harness.readFrame();
    EXPECT_TRUE(colorNear(frame.pixel(4, 4), 0xFF0000FF));
    EXPECT_TRUE(colorNear(frame.pixel(12, 4), 0xFFFF0000));
}

TEST(Renderer, AFilesPixelsLeaveOnceUploadedAndComeBackWhenAsked) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    TempDir dir;
    HarnessFrame picture;
    picture.width = 16;
    picture.height = 16;
    for (int i = 0; i < 16 * 16; ++i) picture.rgba.insert(picture.rgba.end(), {0, 0, 255, 255});
    // Byte (3 * 16 + 5) * 4 = 212 is the red channel of that pixel; added to full blue it gives
    // magenta.
    picture.rgba[(3 * 16 + 5) * 4] = 255;  // one magenta pixel at (5, 3)
    const std::string path = (dir.path() / "blue.png").string();
    ASSERT_TRUE(picture.savePng(path));

    auto graphic = FlxGraphic::fromFile(path);
    ASSERT_TRUE(graphic);
    show({graphic});
    harness.step();
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(8, 8), 0xFF0000FF));

    // Read back from the file: the same pixels as before the upload.
    EXPECT_EQ(graphic->getPixel32(5, 3), 0xFFFF00FFu);
    // The neighbour is still blue, so the pixel came back in its exact place.
    EXPECT_EQ(graphic->getPixel32(6, 3), 0xFF0000FFu);
    harness.step();
    // A change makes the pixels the graphic's own: kept from then on, whatever the file does.
    graphic->fillRect(0, 0, 8, 16, 0xFF00FF00);
    harness.step();
    // The file goes after the change has been drawn. From here a reload is impossible, so the
    // untouched half must also come from memory.
    std::filesystem::remove(path);
    harness.step();
    EXPECT_EQ(graphic->getPixel32(2, 2), 0xFF00FF00u);
    // Outside the filled area: the change must keep the whole picture, not just the part it wrote.
    EXPECT_EQ(graphic->getPixel32(12, 2), 0xFF0000FFu);
    auto frame = harness.readFrame();
    EXPECT_TRUE(colorNear(frame.pixel(4, 4), 0xFF00FF00));
    EXPECT_TRUE(colorNear(frame.pixel(12, 4), 0xFF0000FF));
}

TEST(Renderer, APackedFileUploadsBandByBandAndKeepsNoPixelsAfter) {
    REQUIRE_DISPLAY();
    // 1024 px rows: the upload goes in bands of 64 rows, so this picture takes three, the last
    // one short. Each band has its own colour, the last a half-transparent one.
    Harness harness({true, 1024, 160});
    ASSERT_TRUE(harness.boot());
    FlxG::camera->bgColor = 0xFF000000;
    TempDir dir;
    HarnessFrame picture;
    picture.width = 1024;
    // 64 + 64 + 2 rows, so the last band has two.
    picture.height = 130;
    for (int row = 0; row < picture.height; ++row)
        for (int col = 0; col < picture.width; ++col) {
            static constexpr uint8_t RED[4] = {255, 0, 0, 255}, GREEN[4] = {0, 255, 0, 255},
                                     HALF_BLUE[4] = {0, 0, 255, 128}, WHITE[4] = {255, 255, 255, 255};
            // Row 100 lies inside the second band and breaks its run of green, so an error in
            // unpacking or in a band's offset would move this pixel.
            const bool marked = col == 700 && row == 100;  // one pixel off its band's colour
            const uint8_t* px = marked ? WHITE : row < 64 ? RED : row < 128 ? GREEN : HALF_BLUE;
            picture.rgba.insert(picture.rgba.end(), px, px + 4);
        }
    const std::string path = (dir.path() / "bands.png").string();
    ASSERT_TRUE(picture.savePng(path));

    auto graphic = FlxGraphic::fromFile(path);
    ASSERT_TRUE(graphic);
    graphic->pack();
    // Plain, the picture takes 1024 * 130 * 4 = 532480 bytes; its few long runs pack into a tiny
    // part of that.
    EXPECT_LT(graphic->cpuBytes(), 1024u);
    show({graphic});
    harness.step();
    EXPECT_EQ(graphic->cpuBytes(), 0u);  // neither packed nor plain: the file has them

    auto frame = harness.readFrame();
    // The points sit on both sides of the band edges, at rows 63 and 64 and rows 127 and 128, and
    // around the marked pixel. Row 130 is just below the picture and shows the background.
    struct Probe {
        int x, y;
        uint32_t expected;
    } probes[] = {{0, 0, 0xFFFF0000},     {1023, 63, 0xFFFF0000},  {0, 64, 0xFF00FF00},
                  {700, 100, 0xFFFFFFFF}, {701, 100, 0xFF00FF00},  {1023, 127, 0xFF00FF00},
                  {5, 128, 0xFF000080},   {1023, 129, 0xFF000080}, {5, 130, 0xFF000000}};
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_TRUE(colorNear(frame.pixel(p.x, p.y), p.expected));
    }
    EXPECT_EQ(graphic->getPixel32(700, 100), 0xFFFFFFFFu);
    // This is the stored texel with its own alpha of 0x80. On screen the same band reads
    // 0xFF000080, because there it is blended over black.
    EXPECT_EQ(graphic->getPixel32(3, 129), 0x800000FFu);
}

// A generated picture has no file to come back from: once drawn, a large one nobody drew on waits
// packed; a small one, and one that was drawn on, stay plain (they may change every frame).
TEST(Renderer, AnUntouchedLargeGeneratedPictureWaitsPackedOnceDrawn) {
    REQUIRE_DISPLAY();
    Harness harness({true, 640, 480});
    ASSERT_TRUE(harness.boot());
    FlxG::camera->bgColor = 0xFF000000;
    auto cover = FlxGraphic::fromColor(1280, 720, 0xFF204060);
    auto small = FlxGraphic::fromColor(64, 64, 0xFF204060);
    auto drawnOn = FlxGraphic::fromColor(1280, 720, 0xFF204060);
    // The colour barely changes, but one write is enough to count as drawn on, and so this graphic
    // stays plain although it is as large as the cover.
    drawnOn->setPixel32(10, 10, 0xFFFFFFFF);
    show({drawnOn, small, cover});  // the cover on top
    harness.step();
    EXPECT_LT(cover->cpuBytes(), 1024u);
    // Plain size, 64 * 64 * 4 = 16384 bytes: too small to be packed.
    EXPECT_EQ(small->cpuBytes(), 64u * 64 * 4);
    EXPECT_EQ(drawnOn->cpuBytes(), 1280u * 720 * 4);
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(5, 5), 0xFF204060));
    // Read and changed, it is plain again and the change reaches the screen.
    EXPECT_EQ(cover->getPixel32(1279, 719), 0xFF204060u);
    cover->fillRect(0, 0, 1280, 720, 0xFF00FF00);
    harness.step();
    // Drawn once more, yet still plain, as the fill has made it a picture that was drawn on.
    EXPECT_EQ(cover->cpuBytes(), 1280u * 720 * 4);
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(5, 5), 0xFF00FF00));
}

TEST(Renderer, EqualShadersOfOneSourceShareAProgramAndADrawCall) {
    REQUIRE_DISPLAY();
    Harness harness({true, 64, 64});
    ASSERT_TRUE(harness.boot());
    const char* body =
        "uniform float red;\nvoid main() { vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);"
        " gl_FragColor = vec4(red, c.g, c.b, c.a); }";
    // Blue, so the red uniform alone decides between magenta (1.0) and blue (0.0).
    auto graphic = FlxGraphic::fromColor(2, 2, 0xFF0000FF);
    auto drawer = std::make_shared<QuadDrawer>();
    FlxG::state()->add(drawer);
    harness.step();
    const int baseline = harness.game().renderer()->drawCalls();

    // One shader per quad, as notes have; all with the same value.
    std::vector<std::shared_ptr<FlxGraphicsShader>> shaders;
    for (int i = 0; i < 50; ++i) {
        auto shader = std::make_shared<FlxGraphicsShader>(body);
        shader->setFloat("red", 1.0f);
        shaders.push_back(shader);
        TestQuad q;
        q.graphic = graphic;
        q.shader = shader;
        q.x = i % 60;
        drawer->quads.push_back(q);
    }
    harness.step();
    harness.step();
    // Fifty separate shader objects still need one call, so batches are compared by source and
    // uniform values, not by object.
    EXPECT_EQ(harness.game().renderer()->drawCalls(), baseline + 1);
    EXPECT_EQ(shaders[0]->program(), shaders[49]->program()) << "one program for the source";
    EXPECT_TRUE(colorNear(harness.readFrame().pixel(1, 1), 0xFFFF00FF));

    // A different value breaks the batch and still reaches its own quads.
    shaders[49]->setFloat("red", 0.0f);
    // Moved clear of the others, which end before x = 50, so the probe at 61 sees this quad alone.
    // It is also the last in the list, so its new value splits off exactly one more call.
    drawer->quads[49].x = 60;
    harness.step();
    EXPECT_EQ(harness.game().renderer()->drawCalls(), baseline + 2);
    const auto frame = harness.readFrame();
    EXPECT_TRUE(colorNear(frame.pixel(61, 1), 0xFF0000FF));
    EXPECT_TRUE(colorNear(frame.pixel(1, 1), 0xFFFF00FF));
}
