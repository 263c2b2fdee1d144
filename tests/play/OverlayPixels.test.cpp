// The pause and game-over overlays drawn from the generated content through the real renderer.
// Each picture is also written to the build folder for looking over.
#include <filesystem>

#include "GameplayFixture.hpp"
#include "app/Paths.hpp"
#include "characters/Boyfriend.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxSprite.hpp"
#include "play/AchievementObject.hpp"

using namespace gameplaytest;

namespace {

// Opaque ARGB with red 48, green 128 and blue 192: three different values, so swapped channels
// would show up in the comparisons.
constexpr uint32_t SCENE = 0xFF3080C0;  // the song's scene under the overlay

class OverlayPixels : public GameplayTest {
protected:
    void SetUp() override {
        // The skip returns before the base SetUp() has run. GoogleTest still calls TearDown()
        // after it.
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        GameplayTest::SetUp();
        // The base SetUp() works on a temp folder; from here the generated content is used
        // instead. The base directory has to change before Assets::init(), and the reset drops
        // what was set up for the temp folder.
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        // Set before the boot, so that no fade-in lies over the pictures.
        FlxTransitionableState::skipNextTransOut = true;
        play = std::make_shared<PlayStandIn>();
        harness = std::make_unique<Harness>(Harness::Options{true, 1280, 720});
        ASSERT_TRUE(harness->boot(play));
        harness->step(1, 0.0);
        // An opaque sprite over the whole screen gives each pixel a known colour before an overlay
        // is drawn on it.
        auto scene = std::make_shared<FlxSprite>();
        scene->makeGraphic(1280, 720, SCENE);
        play->add(scene);
    }
    void TearDown() override {
        GameplayTest::TearDown();
        // Bitmaps and assets from the runtime folder are dropped once the base has torn down, so
        // they do not carry over into the next test.
        FlxG::bitmap.reset();
        Assets::reset();
    }
    // Saves the same frame that it returns, so the file shows exactly the pixels the test checks.
    HarnessFrame picture(const std::string& name) {
        HarnessFrame frame = harness->readFrame();
        frame.savePng((std::filesystem::path(VSQ_BUILD_DIR) / name).string());
        return frame;
    }
    // Pixels in the rectangle that are not `colour`.
    static int painted(const HarnessFrame& f, int x0, int y0, int x1, int y1, uint32_t colour) {
        // The right and bottom edges are excluded, and the match is exact with alpha included: a
        // pixel one step off in one channel counts as painted.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f.pixel(x, y) != colour;
        return n;
    }
    // The colour left when black is laid over `argb` at `alpha`: each channel keeps 1 - alpha of
    // its value, rounded to nearest. At 0.5, SCENE's 48, 128 and 192 become 24, 64 and 96, giving
    // 0xFF184060.
    static uint32_t dimmed(uint32_t argb, double alpha) {
        auto channel = [&](int shift) {
            return static_cast<uint32_t>(((argb >> shift) & 0xFF) * (1 - alpha) + 0.5) << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
    // Leaves room for rounding in the blend: channels may differ by 2, so 24 matches 26 but not
    // 27. Alpha is not compared.
    static bool near(uint32_t a, uint32_t b) {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    }

    std::shared_ptr<PlayStandIn> play;
};

}  // namespace

TEST_F(OverlayPixels, PauseDimsTheSceneUnderTheMenuAndTheSongInfo) {
    // The statics are filled before the overlay is made, since its info texts show them.
    PlayStateStatics::SONG = std::make_shared<SongFile>();
    PlayStateStatics::SONG->setSong("Tin Roof");
    PlayStateStatics::storyDifficulty = 0;
    PlayStateStatics::deathCounter = 2;
    PlayStateStatics::practiceMode = true;
    play->openSubState(std::make_shared<PauseSubState>(0, 0));
    run(1.5);  // the tweens and the menu's glide are over
    const HarnessFrame f = picture("pause-overlay.png");
    const uint32_t dim = dimmed(SCENE, PauseSubState::DIM_ALPHA);
    // This point lies above the highlighted label's rows and left of the info texts, so only the
    // dimmed scene is there.
    EXPECT_TRUE(near(f.pixel(640, 200), dim)) << std::hex << f.pixel(640, 200);
    EXPECT_GT(painted(f, 0, 300, 900, 420, dim), 500) << "the highlighted label sits mid-screen";
    EXPECT_GT(painted(f, 900, 15, 1280, 110, dim), 200) << "song, difficulty and fails, right-aligned";
    EXPECT_GT(painted(f, 900, 116, 1280, 150, dim), 100) << "the practice marker";
    // Zero needs the dimmed scene to equal `dim` exactly, as painted() has no tolerance like that
    // of near().
    EXPECT_EQ(painted(f, 0, 15, 300, 150, dim), 0) << "nothing on the left of the info";
}

TEST_F(OverlayPixels, GameOverShowsOnlyTheDeadCharacterOnBlack) {
    play->persistentDraw = false;  // the play screen hides its scene while the overlay is open
    play->openSubState(std::make_shared<GameOverSubstate>(500, 200, 0, 0));
    run(0.4);
    const HarnessFrame f = picture("game-over-overlay.png");
    // Gives null if the open overlay is not the game-over one, which the assert catches before
    // `bf` is read.
    auto over = std::dynamic_pointer_cast<GameOverSubstate>(play->subState);
    ASSERT_TRUE(over);
    const auto& bf = *over->bf;
    // The search area is the character's own box, so it follows the position the overlay gave it.
    EXPECT_GT(painted(f, static_cast<int>(bf.x), static_cast<int>(bf.y), static_cast<int>(bf.x + bf.width),
                      static_cast<int>(bf.y + bf.height), 0xFF000000),
              1000);
    EXPECT_EQ(painted(f, 0, 0, 300, 720, 0xFF000000), 0);
}

TEST_F(OverlayPixels, TheBannerShowsItsIconAndTextsInItsBox) {
    play->add(std::make_shared<AchievementObject>("toastie"));
    run(1.0);
    const HarnessFrame f = picture("achievement-banner.png");
    // Exact black means the box is fully opaque by now; any of the scene showing through would
    // tint it.
    EXPECT_EQ(f.pixel(65, 55), 0xFF000000u) << "the box";
    EXPECT_GT(painted(f, 70, 60, 170, 160, 0xFF000000), 2000) << "the icon";
    EXPECT_GT(painted(f, 190, 76, 470, 124, 0xFF000000), 300) << "name and description";
    EXPECT_EQ(f.pixel(40, 40), SCENE) << "outside the box";
}
