// A picture of the play screen with a song script at work, written to the build tree for a
// person to look at: the script's debug lines over the game, a tweened character and HUD.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LuaFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "lua/StompinLua.hpp"

TEST_F(PlayFixture, PictureOfASongScriptsDebugLinesAndTweens) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    PlayState::cpuControlled = true;
    StompinLua::install();
    registerPlayStateFixtureMembers();
    StompinLua::alert = [](const std::string&, const std::string&) {};

    // The content tree of the build is the game folder here; the script is taken out again.
    const std::filesystem::path script =
        std::filesystem::path(VSQ_RUNTIME_DIR) / "mods" / "picture-script.lua";
    std::filesystem::create_directories(script.parent_path());
    std::ofstream(script) << R"(
        function onCreate() luaDebugMode = true end
        function onSongStart()
            getObjectOrder('nobody')
            doTweenX('slide', 'ghost', 100, 1)
            getPropertyFromGroup('unspawnNotes', 999, 'x')
            doTweenAngle('spin', 'iconP1', 45, 0.5, 'quadOut')
            doTweenZoom('zoom', 'camHUD', 0.8, 0.5, 'sineInOut')
            doTweenX('walk', 'boyfriend', getProperty('boyfriend.x') - 200, 0.5, 'cubeOut')
        end
    )";
    Json::Value entries = Json::Value::array();
    for (int i = 0; i < 20; ++i) entries.push_back(Json::Value::array({2000 + i * 300, i % 8, 0}));
    auto state = play(chart("Picture Script", Json::Value::array({section(false, entries)})));
    auto host = std::make_shared<StompinLua>("mods/picture-script.lua", state.get());
    std::filesystem::remove(script);
    ASSERT_TRUE(host->lua);
    state->luaArray.push_back(host);
    const double startX = state->boyfriend->x;

    harness_->setDrawing(false);
    ASSERT_TRUE(harness_->stepToSongTime(1500));
    harness_->setDrawing(true);
    harness_->step(1);
    const HarnessFrame frame = harness_->readFrame();
    const std::filesystem::path out = std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / "play-script.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(frame.savePng(out.string())) << out;
    StompinLua::alert = nullptr;

    EXPECT_DOUBLE_EQ(state->boyfriend->x, startX - 200);
    EXPECT_DOUBLE_EQ(state->camHUD->zoom, 0.8);
    std::vector<double> ys;
    for (const auto& m : state->luaDebugGroup->members)
        if (auto* t = dynamic_cast<FlxText*>(m.get()); t && t->exists) ys.push_back(t->y);
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{10, 30, 50}));
    // The newest line's white text is drawn near the top left corner.
    int white = 0;
    for (int y = 10; y < 32; ++y)
        for (int x = 10; x < 300; ++x) white += (frame.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 50);
}
