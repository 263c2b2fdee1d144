#include "startup/PreloadState.hpp"

#include <cmath>
#include <fstream>

#include "app/Paths.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxMouse.hpp"
#include "menus/TitleState.hpp"
#include "screens/AppcoreFixture.hpp"

class PreloadStateTest : public AppcoreTest {
protected:
    void writePng(const std::string& relative, int w, int h) {
        HarnessFrame picture;
        picture.width = w;
        picture.height = h;
        picture.rgba.assign(static_cast<size_t>(w) * h * 4, 0xFF);
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        ASSERT_TRUE(picture.savePng((dir.path() / relative).string()));
    }
    void SetUp() override {
        AppcoreTest::SetUp();
        // One key replaced by a mod, one from the shared library, one that does not decode;
        // the other five do not exist.
        writePng("mods/images/cave.png", 4, 4);
        writePng("assets/shared/images/sky.png", 2, 2);
        dir.write("assets/shared/images/midmevent.png", "not a picture");
        writePng("assets/shared/images/quelmor/intro/loadingBG.png", 300, 150);
        Assets::init("manifest");  // no manifests: the folders are listed

        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound"));
        save.set("silverUnlock", true);
        ASSERT_TRUE(save.flush());
        PreloadState::unlockedSongs = {false, false};
    }
    void TearDown() override {
        Paths::destroyLoadedImages(true);
        AppcoreTest::TearDown();
    }
};

TEST_F(PreloadStateTest, FadesInLoadsEveryImageFadesOutAndSwitchesToTheTitleEvenWithFailures) {
    auto preload = std::make_shared<PreloadState>();
    boot(preload).step(1, 0.0);
    ASSERT_EQ(FlxG::state(), preload.get());
    EXPECT_DOUBLE_EQ(FlxG::camera->alpha, 0.0);
    EXPECT_FALSE(FlxG::mouse.visible);
    EXPECT_EQ(preload->maxCount, 8);
    EXPECT_EQ(preload->loadText->text(), "Loading...");
    EXPECT_DOUBLE_EQ(preload->loadText->x, 5);
    EXPECT_DOUBLE_EQ(preload->loadText->y, 720 - 37);
    EXPECT_DOUBLE_EQ(preload->bg->width, 200);  // two thirds of its width, height in proportion
    EXPECT_DOUBLE_EQ(preload->bg->height, 100);

    harness->step(15, FRAME);
    EXPECT_NEAR(FlxG::camera->alpha, 0.5, 0.05);
    // The loading thread decodes during the fade-in, but what it loaded is shown only from the
    // frame after the fade-in's end (the 30th frame), however fast the thread is.
    preload->waitForLoader();
    harness->step(1, FRAME);
    EXPECT_EQ(preload->loadText->text(), "Loading...");
    EXPECT_TRUE(PreloadState::preloadedAssets.empty());
    harness->step(14, FRAME);
    ASSERT_DOUBLE_EQ(FlxG::camera->alpha, 1.0);
    EXPECT_EQ(preload->loadText->text(), "Loading...");  // results wait for the main thread

    harness->step(1, FRAME);
    EXPECT_EQ(preload->loadText->text(), "Loading... Progress at 100%");
    EXPECT_DOUBLE_EQ(preload->storedPercentage, 1.0);
    ASSERT_EQ(PreloadState::preloadedAssets.size(), 8u);
    auto cave = PreloadState::preloadedAssets["cave"];
    auto sky = PreloadState::preloadedAssets["sky"];
    ASSERT_NE(cave, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(cave->width, 4);                // the mod's copy
    EXPECT_LT(cave->cpuBytes(), 4u * 4 * 4);  // kept packed until drawn
    EXPECT_EQ(cave->getPixel32(3, 3), 0xFFFFFFFFu);
    EXPECT_TRUE(cave->persist);
    EXPECT_TRUE(sky->persist);
    EXPECT_EQ(FlxG::bitmap.get("cave"), cave);
    EXPECT_TRUE(Paths::customImagesLoaded.count("cave"));
    EXPECT_EQ(PreloadState::preloadedAssets["midmevent"], nullptr);
    EXPECT_EQ(PreloadState::preloadedAssets["characters/bf"], nullptr);

    // The 0.5 s fade-out, then the title screen, directly.
    // (the fade-out started in the frame above, before the tweens advanced)
    harness->step(28, FRAME);
    EXPECT_EQ(FlxG::state(), preload.get());
    EXPECT_GT(FlxG::camera->alpha, 0.0);
    harness->step(3, FRAME);
    ASSERT_NE(current<TitleState>(), nullptr);
    EXPECT_DOUBLE_EQ(FlxG::camera->alpha, 1.0);
    // Cached for the rest of the run.
    EXPECT_EQ(FlxG::bitmap.get(sky->key), sky);
    EXPECT_FALSE(sky->isDestroyed());
}

TEST_F(PreloadStateTest, ReadsTheUnlockFlagsAndStoresTheThirdWhenAbsent) {
    boot(std::make_shared<PreloadState>()).step(1, 0.0);
    EXPECT_EQ(PreloadState::unlockedSongs, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(ClientPrefs::mainSave().getBool("hasUnlockedFuck"), false);
    // Not written to disk by this screen.
    FlxSave onDisk;
    ASSERT_TRUE(onDisk.bind("stompin", "quillhound"));
    EXPECT_EQ(onDisk.get("hasUnlockedFuck"), nullptr);
}
