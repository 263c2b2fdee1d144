/*
 * Exercises the graphics cache behind `FlxG::bitmap` and the pixel access of the graphics it
 * holds. Graphics are added by key, colour or file path, then released, removed or cleared, and
 * the tests check both that the key is gone and that the graphic was destroyed. The cache is
 * global, so the fixture empties it after each test.
 */
#include "gfx/FlxBitmapFrontEnd.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "support/TempDir.hpp"

class FlxBitmapFrontEndTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a `defaultPersist` left on cannot leak
    // into the next test.
    void TearDown() override {
        FlxG::bitmap.reset();
        FlxG::bitmap.defaultPersist = false;
    }
};

TEST_F(FlxBitmapFrontEndTest, ClearCacheKeepsOnlyPersistGraphics) {
    auto kept = FlxG::bitmap.add(FlxGraphic::fromColor(4, 4, 0xFF112233, "kept"));
    kept->persist = true;
    auto dropped = FlxG::bitmap.add(FlxGraphic::fromColor(4, 4, 0xFF445566, "dropped"));
    // Set only now, so `dropped` above stays without the flag while the next graphic gets it
    // without being marked itself.
    FlxG::bitmap.defaultPersist = true;
    auto persistByDefault = FlxG::bitmap.add(FlxGraphic::fromColor(4, 4, 0xFF778899, "default"));
    EXPECT_TRUE(persistByDefault->persist);

    FlxG::bitmap.clearCache();
    EXPECT_TRUE(FlxG::bitmap.checkCache("kept"));
    EXPECT_TRUE(FlxG::bitmap.checkCache("default"));
    EXPECT_FALSE(FlxG::bitmap.checkCache("dropped"));
    // The local pointer still keeps the object itself in memory; destroying a graphic is separate
    // from the end of its C++ lifetime.
    EXPECT_TRUE(dropped->isDestroyed());
    EXPECT_EQ(dropped->getPixel32(0, 0), 0u);  // a destroyed graphic reads empty, never garbage
    EXPECT_EQ(kept->getPixel32(0, 0), 0xFF112233u);
}

TEST_F(FlxBitmapFrontEndTest, AddingAnExistingKeyReturnsTheCachedGraphic) {
    auto first = FlxG::bitmap.add(FlxGraphic::fromColor(1, 1, 0xFF000000), "k");
    // The white graphic is a different object under the same key, so getting `first` back shows
    // that the earlier entry wins.
    auto second = FlxG::bitmap.add(FlxGraphic::fromColor(1, 1, 0xFFFFFFFF), "k");
    EXPECT_EQ(first, second);
    EXPECT_EQ(FlxG::bitmap.create(3, 3, 0xFFFF0000), FlxG::bitmap.create(3, 3, 0xFFFF0000));
    // With the last argument true, two calls with the same size and colour give two separate
    // graphics instead of sharing one.
    EXPECT_NE(FlxG::bitmap.create(3, 3, 0xFFFF0000, true), FlxG::bitmap.create(3, 3, 0xFFFF0000, true));
}

TEST_F(FlxBitmapFrontEndTest, RemoveDestroysOnlyItsOwnEntry) {
    auto cached = FlxG::bitmap.add(FlxGraphic::fromColor(1, 1, 0xFF000000, "x"));
    auto stranger = FlxGraphic::fromColor(1, 1, 0xFF000000, "x");  // same key, not the cached one
    // Removal goes by the graphic itself, not by its key: the cached "x" stays, and the stranger
    // is not destroyed either.
    FlxG::bitmap.remove(stranger);
    EXPECT_TRUE(FlxG::bitmap.checkCache("x"));
    EXPECT_FALSE(stranger->isDestroyed());
    FlxG::bitmap.remove(cached);
    EXPECT_FALSE(FlxG::bitmap.checkCache("x"));
    EXPECT_TRUE(cached->isDestroyed());
}

TEST_F(FlxBitmapFrontEndTest, LoadsPngFilesByPathAndReportsBadOnes) {
    TempDir dir;
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};  // 2x1: red, half-transparent green
    const std::string good = (dir.path() / "two.png").string();
    ASSERT_NE(stbi_write_png(good.c_str(), 2, 1, 4, pixels, 8), 0);
    const std::string bad = dir.write("bad.png", "not an image").string();

    auto graphic = FlxG::bitmap.add(good);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->key, good);
    EXPECT_EQ(graphic->width, 2);
    EXPECT_EQ(graphic->getPixel32(0, 0), 0xFFFF0000u);
    // The file holds bytes in R, G, B, A order while the value read has alpha on top: 0, 255, 0,
    // 128 becomes 0x8000FF00.
    EXPECT_EQ(graphic->getPixel32(1, 0), 0x8000FF00u);
    EXPECT_EQ(FlxG::bitmap.add(good), graphic);

    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(FlxG::bitmap.add(bad), nullptr);
    EXPECT_EQ(FlxG::bitmap.add((dir.path() / "missing.png").string()), nullptr);
    // The sink refers to the local `lines`, so it is taken off before they go out of scope.
    Log::setSink(nullptr);
    EXPECT_FALSE(FlxG::bitmap.checkCache(bad));
    // One line for each failed load, the unreadable file first and the missing one second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("bad.png: cannot read the image"), std::string::npos);
}

TEST(FlxGraphic, PixelEditsAreClippedAndSizeChecked) {
    auto g = FlxGraphic::fromColor(4, 4, 0xFF000000);
    // Only columns and rows 2 and 3 exist past the corner, so the 10x10 fill is cut to 2x2.
    g->fillRect(2, 2, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(g->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(g->getPixel32(3, 3), 0xFFFFFFFFu);
    // Column 4 is outside a width of 4: reading there gives 0, which differs from the opaque black
    // inside.
    EXPECT_EQ(g->getPixel32(4, 0), 0u);
    // The 16 bytes are right for 2x2 pixels, but from (3, 3) the block would reach column 4.
    // Unlike a fill, it is refused, not clipped.
    EXPECT_FALSE(g->setPixels(3, 3, 2, 2, std::vector<uint8_t>(16)));  // out of bounds
    EXPECT_TRUE(g->setPixels(0, 0, 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(g->getPixel32(0, 0), 0x04010203u);
    // 2x2 pixels need 2 * 2 * 4 = 16 bytes; one too few gives null, as does a width of zero below.
    EXPECT_EQ(FlxGraphic::fromPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_EQ(FlxGraphic::fromColor(0, 5, 0xFFFFFFFF), nullptr);
}

namespace {

// A picture file of w x h pixels of noise, which does not pack: it holds its full size.
std::string noisePng(TempDir& dir, const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 12345;
    // The fixed seed makes the same bytes on every run; the unsigned arithmetic wraps by
    // definition, and the top byte of each value is used.
    for (auto& p : pixels) p = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    const std::string path = (dir.path() / name).string();
    // An ASSERT cannot be used in a function that returns a value, so a failed write is recorded
    // here and the path is returned all the same.
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0);
    return path;
}

}  // namespace

TEST_F(FlxBitmapFrontEndTest, AFilePictureLetGoByItsLastSpriteStaysUntilTheScreenEnds) {
    TempDir dir;
    const std::string path = noisePng(dir, "letters.png", 8, 8);
    auto picture = FlxG::bitmap.add(path);
    ASSERT_TRUE(picture);
    const uint32_t corner = picture->getPixel32(7, 7);
    // Counted after the first load, so any later decode on this thread shows up as a difference.
    const auto decodes = FlxGraphic::decodesOnThisThread();
    for (int shown = 0; shown < 3; ++shown) {
        auto sprite = std::make_shared<FlxSprite>();
        sprite->loadGraphic(FlxG::bitmap.add(path));
        EXPECT_EQ(sprite->graphic(), picture);
        sprite->destroy();
        // No sprite uses the picture now, yet its key must stay in the cache; the test's own
        // pointer does not count as a use.
        EXPECT_EQ(picture->useCount, 0);
        EXPECT_TRUE(FlxG::bitmap.checkCache(path)) << "released " << shown + 1 << " times";
    }
    EXPECT_EQ(FlxGraphic::decodesOnThisThread(), decodes) << "shown again without reading the file";
    EXPECT_EQ(picture->getPixel32(7, 7), corner) << "its pixels are the same";

    FlxG::bitmap.clearCache();
    EXPECT_FALSE(FlxG::bitmap.checkCache(path));
    EXPECT_TRUE(picture->isDestroyed());
}

TEST_F(FlxBitmapFrontEndTest, PastTheirRoomTheLongestUnusedReleasedPicturesLeave) {
    TempDir dir;
    constexpr int SIDE = 1024;  // 4 MiB a picture
    const std::size_t bytes = std::size_t{SIDE} * SIDE * 4;
    const std::string first = noisePng(dir, "0.png", SIDE, SIDE);
    // Two more than fit in the room. If the room held 4 pictures, count would be 6: releasing 5 is
    // one too many, and the sixth is kept for the last step.
    const int count = static_cast<int>(FlxBitmapFrontEnd::KEPT_RELEASED_BYTES / bytes) + 2;
    std::vector<std::string> paths{first};
    for (int i = 1; i < count; ++i) {
        paths.push_back((dir.path() / (std::to_string(i) + ".png")).string());
        // The same bytes under another path count as another picture, since files are cached by
        // path; copying spares encoding the noise again.
        std::filesystem::copy_file(first, paths.back());
    }
    std::vector<std::shared_ptr<FlxSprite>> sprites;
    for (const auto& path : paths) {
        sprites.push_back(std::make_shared<FlxSprite>());
        sprites.back()->loadGraphic(FlxG::bitmap.add(path));
    }
    auto oldest = sprites[0]->graphic();
    auto taken = sprites[1]->graphic();
    // Stops before the last sprite, so count - 1 pictures are released, one more than the room
    // holds, and the first released has to leave.
    for (int i = 0; i + 1 < count; ++i) sprites[i]->destroy();
    EXPECT_FALSE(FlxG::bitmap.checkCache(paths[0])) << "past the room at once";
    // The second is shown again before the last is let go: one in use never leaves.
    auto again = std::make_shared<FlxSprite>();
    again->loadGraphic(FlxG::bitmap.add(paths[1]));
    ASSERT_EQ(again->graphic(), taken);
    // With the second in use again, the released ones are numbers 2 to count - 1. That is count -
    // 2 pictures, just what the room holds, so nothing more leaves.
    sprites.back()->destroy();

    // What stays: all but the oldest, which alone takes them past their room.
    EXPECT_FALSE(FlxG::bitmap.checkCache(paths[0]));
    EXPECT_TRUE(oldest->isDestroyed());
    for (int i = 1; i < count; ++i) EXPECT_TRUE(FlxG::bitmap.checkCache(paths[i])) << i;
    EXPECT_FALSE(taken->isDestroyed());
}
