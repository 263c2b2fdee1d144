// Numbers of any size from a song script, through the real bridge into what the play screen
// draws and plays: a text's border, the cameras, a sound's time, the health. The screen keeps
// drawing, and what it holds stays within what it can draw.

#include <cmath>

#include "LuaGameFixture.hpp"
#include "audio/FlxSound.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"

namespace {

class ScriptNumbersTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        writeSound("mods/sounds/long.ogg", 2.0);
        writeAtlas("s", "s");
        host = run("");
    }
    std::shared_ptr<StompinLua> host;
};

}  // namespace

TEST_F(ScriptNumbersTest, NumbersOfAnySizeKeepTheScreenDrawingWithinItsBounds) {
    for (const char* number : {"1e300", "-1e300", "0/0", "math.huge", "-math.huge", "2^31", "-2^63"}) {
        SCOPED_TRACE(number);
        eval(*host, std::string("local v = ") + number + R"(
            setProperty('scoreTxt.borderSize', v)
            setProperty('scoreTxt.borderQuality', v)
            setProperty('scoreTxt.text', 'Score: 0')
            setProperty('camHUD.x', v)
            setProperty('camHUD.alpha', v)
            setProperty('camGame.zoom', v)
            setProperty('camGame.angle', v)
            setProperty('health', v)
            makeLuaSprite('s', 's', v, v)
            setProperty('s.angle', v)
            setProperty('s.alpha', v)
            addLuaSprite('s')
            playSound('long', 1, 'tone')
            setSoundTime('tone', v)
            setSoundVolume('tone', v)
            cameraShake('camGame', v, v)
        )");
        frames(3);
        ASSERT_EQ(FlxG::state(), game.get());
        const double border = game->scoreTxt->borderSize();
        EXPECT_TRUE(border >= 0 && border <= 1024) << border;
        EXPECT_LE(game->scoreTxt->width, 4096);
        // A sane frame after it: the screen is not left broken.
        eval(*host, R"(
            setProperty('scoreTxt.borderSize', 1)
            setProperty('camHUD.x', 0)
            setProperty('camHUD.alpha', 1)
            setProperty('camGame.zoom', 1)
            setProperty('camGame.angle', 0)
            setProperty('health', 1)
            removeLuaSprite('s')
            stopSound('tone')
        )");
        frames(2);
        ASSERT_EQ(FlxG::state(), game.get());
    }
}
