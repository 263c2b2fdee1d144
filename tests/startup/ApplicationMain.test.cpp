/*
 * Exercises the start-up steps one by one: fitting the stage, building the root object,
 * registering fonts, libraries and classes, reading window options, and turning an escaping error
 * into an exit code. Each step is called directly and judged by its return value or by the static
 * state it leaves behind. The log sink, the error hook and the frame counter preference outlive a
 * single test, so the tests that change them set them again before ending.
 */
#include <sstream>
#include <stdexcept>

#include "core/Log.hpp"
#include "gfx/FontRegistry.hpp"
#include "gfx/FpsCounter.hpp"
#include "reflect/ClassInfo.hpp"
#include "reflect/Registry.hpp"
#include "screens/AppcoreFixture.hpp"
#include "startup/Main.hpp"
#include "startup/ManifestResources.hpp"
#include "startup/PreloadState.hpp"

TEST(MainTest, ZoomFitsTheGameAreaToTheStage) {
    struct Case {
        int stageWidth, stageHeight;
        double zoom;
        int gameWidth, gameHeight;
    };
    // The zoom is the smaller of width / 1280 and height / 720, and the game area grows along the
    // other axis to fill the stage. For 1000 x 720 that is min(0.78125, 1), and 720 / 0.78125 =
    // 921.6 gives a height of 922. A zero or negative side falls back to zoom 1 at 1280 x 720.
    const Case cases[] = {
        {1280, 720, 1, 1280, 720},    {1920, 1080, 1.5, 1280, 720}, {1000, 720, 0.78125, 1280, 922},
        {2560, 1080, 1.5, 1707, 720}, {0, 720, 1, 1280, 720},       {1280, 0, 1, 1280, 720},
        {0, 0, 1, 1280, 720},         {-5, 720, 1, 1280, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageWidth << "x" << c.stageHeight);
        const Main::Fit fit = Main::fit(c.stageWidth, c.stageHeight);
        EXPECT_DOUBLE_EQ(fit.zoom, c.zoom);
        EXPECT_EQ(fit.gameWidth, c.gameWidth);
        EXPECT_EQ(fit.gameHeight, c.gameHeight);
    }
}

TEST_F(AppcoreTest, SetupGameStartsWithThePreloadScreenAndTheCounterFollowsThePreference) {
    ClientPrefs::showFPS = true;
    Main root;
    root.setupGame(1000, 720);
    EXPECT_DOUBLE_EQ(root.zoom, 0.78125);
    EXPECT_EQ(FlxG::width, 1280);
    EXPECT_EQ(FlxG::height, 922);
    ASSERT_TRUE(root.initialState);
    EXPECT_NE(std::dynamic_pointer_cast<PreloadState>(root.initialState()), nullptr);
    EXPECT_TRUE(ClientPrefs::defaultKeys.has_value());  // default bindings installed
    // Compares addresses: the static must point at the game's own counter, not at a copy, or later
    // preference changes would miss the one on screen.
    ASSERT_EQ(Main::fpsVar, &root.game()->fpsCounter());
    EXPECT_DOUBLE_EQ(Main::fpsVar->x, 10);
    EXPECT_DOUBLE_EQ(Main::fpsVar->y, 3);
    EXPECT_EQ(Main::fpsVar->color, 0xFFFFFFu);
    EXPECT_TRUE(Main::fpsVar->visible);

    // The stored preference applies once the preferences are loaded.
    ASSERT_TRUE(ClientPrefs::mainSave().bind("stompin", "quillhound"));
    // Only the save changes here; the static still holds true, so a hidden counter proves that
    // loadPrefs read the value and passed it on.
    ClientPrefs::mainSave().set("showFPS", false);
    ClientPrefs::loadPrefs();
    EXPECT_FALSE(Main::fpsVar->visible);
    ClientPrefs::showFPS = true;
}

TEST_F(AppcoreTest, StartUpRegistersFontsAndAllNineLibrariesAndAppliesWindowOverrides) {
    ManifestResources::init();
    EXPECT_EQ(ManifestResources::rootPath, "./");
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames,
              (std::vector<std::string>{"videos", "songs", "shared", "week2", "week3", "week4", "week5",
                                        "week6", "default"}));
    EXPECT_EQ(ManifestResources::manifestPath("videos"), "./manifest/videos.json");
    for (const char* family : {"Pixel Arial 11 Bold", "VCR OSD Mono", "nokiafc22", "monsterrat"})
        EXPECT_TRUE(FontRegistry::isRegistered(family)) << family;
    // The first init only queued the names; a library can be found under its name once this call
    // has run.
    ManifestResources::loadLibraries();
    EXPECT_TRUE(Assets::hasLibrary("shared"));
    ManifestResources::init();  // registered libraries are not loaded again
    EXPECT_EQ(ManifestResources::preloadLibraries.size(), 9u);

    const auto plain = ApplicationMain::windowAttributes({});
    EXPECT_EQ(plain.width, 1280);
    EXPECT_EQ(plain.height, 720);
    EXPECT_TRUE(plain.resizable);
    EXPECT_EQ(plain.title, "Midweek Groove Stompin' Vs Quelmor");
    // Size and fullscreen options override the defaults, while an argument without the window
    // prefix is split at "=" into a parameter, here "level" with "3".
    const auto big =
        ApplicationMain::windowAttributes({"--window-width=1920", "--window-height=1080",
                                           "--window-fullscreen=true", "level=3", "--window-title=Another"});
    EXPECT_EQ(big.width, 1920);
    EXPECT_EQ(big.height, 1080);
    EXPECT_TRUE(big.fullscreen);
    EXPECT_EQ(big.parameters.at("level"), "3");
    EXPECT_EQ(big.title, "Midweek Groove Stompin' Vs Quelmor");  // the title is no window option
}

TEST(ApplicationMainTest, EscapingErrorIsLoggedShownAsErrorAndEndsWithMinusOne) {
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    std::string caption, message;
    ApplicationMain::showError = [&](const std::string& c, const std::string& m) {
        caption = c;
        message = m;
    };
    // The lambda needs its explicit int return type: a body that only throws would be deduced as
    // void.
    const int code =
        ApplicationMain::guard([]() -> int { throw std::runtime_error("the stage is on fire"); });
    const int unknown = ApplicationMain::guard([]() -> int { throw 42; });
    const int fine = ApplicationMain::guard([] { return 0; });
    // Both hooks capture locals by reference, so they are cleared before the checks, where a
    // failing ASSERT would leave the test early.
    Log::setSink(nullptr);
    ApplicationMain::showError = nullptr;

    EXPECT_EQ(code, -1);
    EXPECT_EQ(unknown, -1);
    EXPECT_EQ(fine, 0);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(message, "null");  // the last one: a value that is no exception
    ASSERT_FALSE(logged.empty());
    // The sink keeps every line, so the first error is still found here, whereas caption and
    // message hold only the latest call's values.
    EXPECT_NE(logged.front().find("the stage is on fire"), std::string::npos);
}

TEST_F(AppcoreTest, EveryGameClassScriptsReachByNameIsRegisteredWithItsParents) {
    ApplicationMain::registerClasses();
    // The adjacent literals join into one string that is split at whitespace, so the space ending
    // each piece keeps two names from merging.
    std::istringstream classes(
        "Character Boyfriend HealthIcon BGSprite BackgroundDancer BackgroundGirls WiggleEffect ColorSwap "
        "Alphabet DialogueBox DialogueCharacter DialogueBoxNimbus Controls PlayerSettings Highscore "
        "Conductor Paths Song StageData WeekData ClientPrefs MusicBeatState MusicBeatSubstate "
        "CustomFadeTransition FlxTransitionableState");
    for (std::string name; classes >> name;) EXPECT_NE(Registry::find(name), nullptr) << name;
    // Sprites, texts and screens inherit the engine's members (x, alpha, members...) by name.
    for (const char* name : {"Boyfriend", "HealthIcon", "BGSprite", "BackgroundDancer", "BackgroundGirls",
                             "Alphabet", "DialogueBox", "DialogueCharacter", "DialogueBoxNimbus",
                             "MusicBeatState", "CustomFadeTransition"}) {
        SCOPED_TRACE(name);
        const ClassInfo* info = Registry::find(name);
        ASSERT_NE(info, nullptr);
        // Climbs to the root class, whose parent name is empty. A name with a null parent means
        // the parent was never registered, which would cut off the members inherited through it.
        for (const ClassInfo* c = info; c; c = c->parent()) {
            if (!c->parentName().empty()) {
                EXPECT_NE(c->parent(), nullptr) << c->parentName();
            }
        }
    }
}
