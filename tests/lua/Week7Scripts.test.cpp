// The shipped week-7 scripts: the cave's glow-worms and the stalactite's drips run in a real
// song from the generated content without a hook error or a function complaint.
#include <filesystem>

#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayFixture.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTween.hpp"

extern "C" {
#include <lauxlib.h>
}

namespace {

class Week7ScriptsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useGameContent();
        boot();
        StompinLua::install();
        StompinLua::alert = [this](const std::string& title, const std::string& message) {
            alerts.push_back(title + "|" + message);
        };
        PlayState::cpuControlled = true;
    }
    void TearDown() override {
        StompinLua::alert = nullptr;
        PlayFixture::TearDown();
    }
    std::vector<std::string> alerts;
};

// Hook errors end silently in the game; here every hook of the script is wrapped so that an
// error is kept in `__errors`, and debug mode is on so that a function's complaint shows too.
const char* WATCH = R"(
    luaDebugMode = true
    __errors = {}
    for _, name in ipairs({'onUpdate', 'onStepHit', 'onBeatHit', 'onEvent', 'onTweenCompleted',
                           'onTimerCompleted', 'onSoundFinished'}) do
        local hook = _G[name]
        if type(hook) == 'function' then
            _G[name] = function(...)
                local ok, answer = pcall(hook, ...)
                if not ok then __errors[#__errors + 1] = name .. ': ' .. tostring(answer) end
                return answer
            end
        end
    end
)";

std::string errorsOf(StompinLua& host) {
    if (!host.lua || luaL_dostring(host.lua, "return table.concat(__errors, '; ')") != 0) return "(no state)";
    std::string out = lua_tostring(host.lua, -1) ? lua_tostring(host.lua, -1) : "";
    lua_settop(host.lua, 0);
    return out;
}

TEST_F(Week7ScriptsTest, TheCaveAndTheStalactiteScriptsRun) {
    auto state = play(Song::loadFromJson("stalactite-hard", "stalactite"));
    ASSERT_EQ(state->curStage, "cave");
    ASSERT_EQ(state->luaArray.size(), 2u) << "the stage script and the song script";
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    for (int i = 1; i <= 7; ++i) {
        const std::string tag = "glowWorm" + std::to_string(i);
        ASSERT_TRUE(state->modchartSprites.count(tag)) << tag;
    }
    for (auto& script : state->luaArray) {
        auto host = std::dynamic_pointer_cast<StompinLua>(script);
        ASSERT_TRUE(host && host->lua);
        ASSERT_EQ(luaL_dostring(host->lua, WATCH), 0);
    }
    auto drip = state->modchartSprites.at("drip");
    harness_->setDrawing(false);
    // Eight beats in, the first drip falls; a little later it has landed and been heard.
    bool fell = false, breathed = false, heard = false;
    EXPECT_TRUE(harness_->runUntil(
        [&] {
            fell |= state->modchartTweens.count("dripFall") > 0;
            breathed |= state->modchartTweens.count("glowWorm1Breath") > 0;
            heard |= state->modchartSounds.count("drip") > 0;
            return fell && breathed && heard;
        },
        60 * 40));
    // A hook that fails ends silently: the effects of every step are the proof they ran.
    EXPECT_EQ(drip->alpha, 0) << "hidden once it landed";
    EXPECT_TRUE(state->modchartSprites.at("glowWorm1")->blend == BlendMode::ADD);
    for (auto& script : state->luaArray) {
        auto host = std::dynamic_pointer_cast<StompinLua>(script);
        EXPECT_EQ(errorsOf(*host), "") << host->scriptName;
    }
    std::vector<std::string> complaints;
    for (const auto& line : state->luaDebugGroup->members)
        if (auto* text = dynamic_cast<FlxText*>(line.get()); text && text->exists)
            complaints.push_back(text->text());
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace

namespace {

// A picture of the cave mid-drip, written to the build tree for a person to look at.
TEST_F(Week7ScriptsTest, PictureOfTheCaveWithItsScriptSprites) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    harness_.reset();
    boot(true);
    StompinLua::install();
    auto state = play(Song::loadFromJson("stalactite-hard", "stalactite"));
    harness_->setDrawing(false);
    ASSERT_TRUE(harness_->runUntil([&] { return state->modchartTweens.count("dripFall") > 0; }, 60 * 40));
    harness_->step(12);
    harness_->setDrawing(true);
    harness_->step(1);
    const HarnessFrame frame = harness_->readFrame();
    const std::filesystem::path out =
        std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / "week7-cave-scripts.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(frame.savePng(out.string())) << out;
    auto drip = state->modchartSprites.at("drip");
    EXPECT_GT(drip->alpha, 0.5);
    EXPECT_TRUE(drip->isOnScreen(*state->camGame)) << "the falling drip is in view";
}

}  // namespace
