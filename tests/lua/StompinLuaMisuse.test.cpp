// The whole function table, and a script that misuses every function in every way it can: the
// game must go on unharmed (this test is also run under AddressSanitizer).
#include <set>

#include "LuaGameFixture.hpp"

namespace {

// The song host's 92 game functions, in the order they are registered.
const std::vector<std::string> FUNCTIONS = {
    "getProperty",
    "setProperty",
    "getPropertyFromGroup",
    "setPropertyFromGroup",
    "getPropertyFromClass",
    "setPropertyFromClass",
    "getObjectOrder",
    "setObjectOrder",
    "removeFromGroup",
    "doTweenX",
    "doTweenY",
    "doTweenAngle",
    "doTweenAlpha",
    "doTweenZoom",
    "doTweenColor",
    "noteTweenX",
    "noteTweenY",
    "noteTweenAngle",
    "noteTweenAlpha",
    "cancelTween",
    "runTimer",
    "cancelTimer",
    "addScore",
    "addMisses",
    "addHits",
    "setScore",
    "setMisses",
    "setHits",
    "getColorFromHex",
    "keyJustPressed",
    "keyPressed",
    "keyReleased",
    "addCharacterToList",
    "precacheImage",
    "precacheSound",
    "triggerEvent",
    "startCountdown",
    "endSong",
    "getSongPosition",
    "getCharacterX",
    "setCharacterX",
    "getCharacterY",
    "setCharacterY",
    "cameraSetTarget",
    "cameraShake",
    "setRatingPercent",
    "setRatingString",
    "getMouseX",
    "getMouseY",
    "characterPlayAnim",
    "characterDance",
    "makeLuaSprite",
    "makeAnimatedLuaSprite",
    "makeGraphic",
    "addAnimationByPrefix",
    "addAnimationByIndices",
    "objectPlayAnimation",
    "setScrollFactor",
    "addLuaSprite",
    "setGraphicSize",
    "scaleObject",
    "updateHitbox",
    "removeLuaSprite",
    "setObjectCamera",
    "setBlendMode",
    "startDialogue",
    "startVideo",
    "playMusic",
    "playSound",
    "stopSound",
    "pauseSound",
    "resumeSound",
    "soundFadeIn",
    "soundFadeOut",
    "soundFadeCancel",
    "getSoundVolume",
    "setSoundVolume",
    "getSoundTime",
    "setSoundTime",
    "debugPrint",
    "close",
    "luaSpriteMakeGraphic",
    "luaSpriteAddAnimationByPrefix",
    "luaSpriteAddAnimationByIndices",
    "luaSpritePlayAnimation",
    "setLuaSpriteCamera",
    "setLuaSpriteScrollFactor",
    "scaleLuaSprite",
    "getPropertyLuaSprite",
    "setPropertyLuaSprite",
    "musicFadeIn",
    "musicFadeOut",
};

// Argument lists no function expects (Lua source, spliced into a call).
const std::vector<std::string> BAD_ARGUMENTS = {
    "",
    "nil, nil, nil, nil, nil",
    "{}, {}, {}, {}, {}",
    "{1, {2}}, {a = {b = {}}}, {}, {}, {}",
    "print, print, print, print, print",
    "coroutine.create(print), 1, 2",
    "0/0, 1/0, -1/0, 1e308, -1e308",
    "'', '', '', '', ''",
    "'..', '../../x', '/etc/passwd', 'C:\\\\x', 'a\\\\..\\\\b'",
    "true, false, true, false, true",
    "'boyfriend', 'dad', 'gf', 'camFollowPos', 'notes'",
    "'unspawnNotes', -1, 'x', 1, 2",
    "'notes', 1e9, 1e9, 1e9, 1e9",
    "'strumLineNotes', 9, 'scale.x.y.z', 'quadin', 'x'",
    "'s', 's', 's', 's', 's'",
    "'s', -2147483649, 2147483648, 'FFFFFFFFFFFFFFFFFFFF', 0",
    "string.rep('a', 100000), 1, 1",
    "'boyfriend.scale.x', 'Invalid', 3",
};

// Holds the registered functions to a fixed list of names, then calls each with arguments that do
// not fit and checks that the game carries on. The names and argument lists are C++ strings
// spliced into Lua source, so the loops run inside the script. Calls go through pcall, so a raised
// Lua error ends that call and not the loop. The misuse runs first in one eval, then from the
// hooks of a second script while frames are stepped. For much of it, passing simply means that the
// process is still running and a state is still there.
class MisuseTest : public LuaGameFixture {};

TEST_F(MisuseTest, TheHostOffersExactlyTheNinetyTwoFunctions) {
    auto host = run("");
    std::set<std::string> registered;
    for (const auto& [name, callback] : host->helper.callbacks) registered.insert(name);
    // Comparing sets ignores the order but fails on a name that is missing on either side.
    EXPECT_EQ(registered, std::set<std::string>(FUNCTIONS.begin(), FUNCTIONS.end()));
    // A set swallows duplicates, so the length is checked as well: a name listed twice would make
    // it 93.
    EXPECT_EQ(FUNCTIONS.size(), 92u);
    // Being in the callback table is not enough; the script must also see the name as a global
    // function.
    for (const auto& name : FUNCTIONS)
        EXPECT_EQ(eval(*host, "type(" + name + ")"), Value("function")) << name;
}

TEST_F(MisuseTest, EveryFunctionWithEveryBadArgumentLeavesTheGameUnharmed) {
    writeSound("mods/sounds/s.ogg", 0.2);
    // The atlas and the sound share the name 's' with the tags made below, so the 's' arguments
    // meet files and live objects alike.
    writeAtlas("s", "s");
    auto host = run("function onCreate() luaDebugMode = true end");
    // A sprite, a sound, a tween and a timer under the tag 's', so misuse also meets live objects.
    eval(*host,
         "makeAnimatedLuaSprite('s', 's') addLuaSprite('s') playSound('s', 1, 's') "
         "doTweenX('s', 's', 10, 1) runTimer('s', 0.05, 3)");
    std::string names = "{";
    // Builds a Lua table such as {'getProperty','setProperty',}; Lua allows the comma after the
    // last entry.
    for (const auto& name : FUNCTIONS) names += "'" + name + "',";
    names += "}";
    // Kept as a global, because the loop runs in a later eval and could not see a local of this
    // one.
    eval(*host, "__names = " + names);
    std::string argLists = "{";
    // Wraps each list in its own function, for example function(f) return pcall(f, {}, {}, {}, {},
    // {}) end. The empty list must leave out the comma, since "pcall(f, )" would not parse and
    // would spoil the whole table.
    for (const auto& args : BAD_ARGUMENTS)
        argLists += "function(f) return pcall(f" + (args.empty() ? "" : ", " + args) + ") end,";
    argLists += "}";
    eval(*host, "__argLists = " + argLists);
    // The loops sit in a function that is called at once, so eval gets an expression with a value.
    // "close" is among the names, but its shutdown waits on a timer and no frames pass here, so
    // the remaining calls still run.
    const Value calls = eval(*host, R"((function()
        local n = 0
        for _, name in ipairs(__names) do
            for _, call in ipairs(__argLists) do
                call(_G[name])
                n = n + 1
            end
        end
        return n
    end)())");
    // The count proves that the loops ran to their end: 92 names times 18 lists is 1656 calls.
    EXPECT_EQ(calls.toInt(), static_cast<int64_t>(FUNCTIONS.size() * BAD_ARGUMENTS.size()));

    // The same, from inside the screen's own frames, while it plays and after it has left.
    auto inHooks = run(R"(
        local frame = 0
        function onUpdate()
            frame = frame + 1
            local name = __names and __names[frame % #__names + 1]
            if name and name ~= 'close' and name ~= 'endSong' then pcall(_G[name], 's', nil, 's', {}, 0/0) end
        end
        function onTweenCompleted(tag) pcall(cancelTween, tag) pcall(removeLuaSprite, tag) end
        function onTimerCompleted(tag) pcall(cancelTimer, tag) pcall(stopSound, tag) end
        function onSoundFinished(tag) pcall(playSound, 's', 1, tag) end
    )",
                       "hooks");
    // Set only after run has returned, which is why the onUpdate hook tests __names before using
    // it.
    eval(*inHooks, "__names = " + names);
    // The hook picks entry frame % 92 + 1, so frame 1 takes the second name and frame 92 the
    // first. 300 frames leave room for three full rounds. The hook passes over "close" and
    // "endSong", which would end the script or the song early.
    harness_->step(300, FRAME);
    ASSERT_TRUE(FlxG::state());
    // The song host that closed itself is gone; the game answers new scripts as before.
    game.reset();
    // The fixture has just given up its own pointer to the screen, so these frames must run
    // without the test keeping it alive.
    harness_->step(10, FRAME);
    EXPECT_TRUE(FlxG::state());
}

TEST_F(MisuseTest, ErrorsInsideAFunctionEndOnlyTheCall) {
    auto host = run("function onCreate() luaDebugMode = true end");
    // pcall returns false first when the call raised an error, and that is the value read here.
    EXPECT_FALSE(eval(*host, "pcall(setProperty, 'boyfriend.noSuchMember', 1)").toBool());
    EXPECT_FALSE(eval(*host, "pcall(debugPrint, 1, 2, 3, 4, 5, 6)").toBool());
    // The expected number is FF put directly before the given FF, which makes 0xFFFF; two digits
    // are not widened to a full colour.
    EXPECT_EQ(eval(*host, "getColorFromHex('FF')"), Value(0xFFFF)) << "the host goes on after both";
}

}  // namespace
