// The menu screens drawn from the generated content through the real renderer. Each picture is
// also written to the build folder for looking over.
#include <filesystem>

#include "MenusFixture.hpp"
#include "menus/ResetScoreSubState.hpp"

using namespace menutest;

namespace {

class MenuPictures : public MenusTest {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        MenusTest::SetUp();
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
    }
    void TearDown() override {
        MenusTest::TearDown();
        Assets::reset();
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> state) {
        harness = std::make_unique<Harness>(Harness::Options{true, 1280, 720});
        EXPECT_TRUE(harness->boot(state));
        harness->setDrawing(false);
        run(1.5);  // the fade-in and the glides are over
        harness->setDrawing(true);
        harness->step(1, FRAME);
        return state;
    }
    HarnessFrame picture(const std::string& name) {
        HarnessFrame frame = harness->readFrame();
        frame.savePng((std::filesystem::path(VSQ_BUILD_DIR) / name).string());
        return frame;
    }
    // Share of the rectangle's pixels that differ from the colour of its top left pixel.
    static double varied(const HarnessFrame& f, int x0, int y0, int x1, int y1) {
        const uint32_t first = f.pixel(x0, y0);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f.pixel(x, y) != first;
        return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
    }
};

TEST_F(MenuPictures, FreePlayListOverItsTintedBackground) {
    show(std::make_shared<FreeplayState>());
    const HarnessFrame f = picture("menu-freeplay.png");
    // The selected row (Tutorial) stands near the middle on the left, with its icon beside it.
    EXPECT_GT(varied(f, 80, 300, 700, 420), 0.05);
    // The help strip at the bottom.
    EXPECT_GT(varied(f, 0, 694, 1280, 720), 0.02);
}

TEST_F(MenuPictures, ResetOverlayOverFreePlay) {
    auto menu = show(std::make_shared<FreeplayState>());
    menu->openSubState(std::make_shared<ResetScoreSubState>("Tutorial", 0, "dad"));
    run(1.0);
    const HarnessFrame f = picture("menu-reset-overlay.png");
    EXPECT_GT(varied(f, 200, 180, 1080, 340), 0.05) << "the question";
    EXPECT_GT(varied(f, 300, 420, 980, 520), 0.02) << "the answers";
}

TEST_F(MenuPictures, AchievementsListWithIconsAndDescription) {
    Achievements::achievementsMap = {{"ur_bad", true}};
    show(std::make_shared<AchievementsMenuState>());
    const HarnessFrame f = picture("menu-achievements.png");
    EXPECT_GT(varied(f, 150, 600, 1130, 640), 0.02) << "the description";
    EXPECT_GT(varied(f, 100, 300, 700, 420), 0.05) << "the selected row";
}

TEST_F(MenuPictures, StoryMenuWithItsWeeksAndDifficulty) {
    show(std::make_shared<StoryMenuState>());
    const HarnessFrame f = picture("menu-story.png");
    EXPECT_GT(varied(f, 400, 440, 880, 560), 0.05) << "the selected week's title";
    EXPECT_GT(varied(f, 410, 590, 870, 690), 0.05) << "the difficulty selector";
}

}  // namespace
