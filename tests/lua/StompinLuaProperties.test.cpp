// Property paths from scripts: play-screen members, script sprites, groups, arrays and classes.
#include "LuaFixture.hpp"

namespace {

// The helpers in the script pass their arguments straight to the property functions, so a test
// drives the same calls a script would make. `set` raises `reached` only after the write returns,
// which separates a write that was refused or swallowed from one that ended the hook.
class PropertiesTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        host = script(R"(
            function onCreate() luaDebugMode = true end
            function get(path) return getProperty(path) end
            function set(path, value) setProperty(path, value) reached = true end
            function group(obj, i, var) return getPropertyFromGroup(obj, i, var) end
            function setGroup(obj, i, var, value) setPropertyFromGroup(obj, i, var, value) end
            function class(name, path) return getPropertyFromClass(name, path) end
            function setClass(name, path, value) setPropertyFromClass(name, path, value) end
        )");
        ASSERT_TRUE(host->lua);
    }

    Value get(const std::string& path) { return host->call("get", {Value(path)}); }

    std::shared_ptr<StompinLua> host;
};

TEST_F(PropertiesTest, PathsReadMembersAndSpritesByTag) {
    game->boyfriend->x = 321;
    game->dad->scale.set(2, 3);
    auto mySprite = sprite("mySprite", 55);
    // This sprite takes the name of a play-screen member on purpose. While the tag exists,
    // `boyfriend.x` reads 77 from the sprite; it has to be erased before the table runs, or the
    // first row would not see the member's 321.
    sprite("boyfriend", 77);

    EXPECT_EQ(get("boyfriend.x"), Value(77.0)) << "a tag wins over a member when the path has two parts";
    game->modchartSprites.erase("boyfriend");
    // Null stands for every way a path can fail here: an unknown first part, an unknown middle
    // part, or a bare tag. `dad.scale.y` walks two levels and gives the second value of
    // `scale.set(2, 3)`.
    const std::vector<std::pair<std::string, Value>> table = {
        {"boyfriend.x", 321.0},
        {"mySprite.x", 55.0},
        {"dad.scale.y", 3.0},
        {"camGame.zoom", game->camGame->getZoom()},
        {"songScore", 0},
        {"mySprite", Value()},  // a bare tag is looked up on the play screen only
        {"dad.nothing.x", Value()},
        {"nobody", Value()},
        {"strumLineNotes.length", 8},
    };
    for (const auto& [path, value] : table) EXPECT_EQ(get(path), value) << path;
    EXPECT_TRUE(debugLines().empty()) << "missing objects are not reported by paths";
    (void)mySprite;
}

TEST_F(PropertiesTest, WritesGoThroughSettersAndAreTypeChecked) {
    auto mySprite = sprite("mySprite");
    host->call("set", {Value("camGame.zoom"), Value(1.5)});
    EXPECT_DOUBLE_EQ(game->camGame->getZoom(), 1.5);
    host->call("set", {Value("mySprite.alpha"), Value(0.25)});
    EXPECT_DOUBLE_EQ(mySprite->alpha, 0.25);
    host->call("set", {Value("mySprite.wasAdded"), Value(true)});
    EXPECT_TRUE(mySprite->wasAdded);
    // A path whose object is missing is no error: the call returns and the script gets as far as
    // its next statement.
    host->call("set", {Value("nobody.x"), Value(3)});
    EXPECT_EQ(global(*host, "reached"), Value(true)) << "a missing object swallows the write";

    // `reached` is still true from the writes above, so it is cleared before each case that looks
    // at it again.
    host->set("reached", false);
    game->boyfriend->x = 10;
    host->call("set", {Value("boyfriend.x"), Value("far")});
    EXPECT_EQ(game->boyfriend->x, 10);
    EXPECT_EQ(global(*host, "reached"), Value(true)) << "a wrong type is refused, the script goes on";
    ASSERT_FALSE(debugLines().empty());
    EXPECT_EQ(debugLines()[0], "cannot set x: expected a number, got a string");

    // Here the object exists but the name does not, which is stricter than a missing object: the
    // error leaves `set` before its second statement, so `reached` stays false.
    host->set("reached", false);
    host->call("set", {Value("boyfriend.nothing"), Value(1)});
    EXPECT_EQ(global(*host, "reached"), Value(false)) << "an undeclared name ends the hook";
}

TEST_F(PropertiesTest, GroupsTakeTheThirdArgumentWholeAndArraysWalkIt) {
    // This copies the list, but its entries point at the live strums, so changing `strums[1]`
    // changes what the script reads.
    auto strums = game->strumLineNotes->members;
    ASSERT_EQ(strums.size(), 8u);
    strums[1]->x = 123;
    ASSERT_GE(game->unspawnNotes.size(), 2u);
    game->unspawnNotes[1]->scale.set(4, 5);

    struct Case {
        const char* obj;
        int index;
        Value var;
        Value expected;
    };
    // The same dotted name behaves differently by container: `scale.x` on the group
    // `strumLineNotes` is looked up as one name and gives null, while `scale.y` on the array
    // `unspawnNotes` is walked and gives 5. For `eventNotes` the third argument is a number that
    // picks an entry of the row, counted from 0.
    const std::vector<Case> table = {
        {"strumLineNotes", 1, "x", 123.0},
        {"strumLineNotes", 1, "scale.x", Value()},  // one name on a group
        {"strumLineNotes", 40, "x", Value()},
        {"unspawnNotes", 1, "scale.y", 5.0},
        {"unspawnNotes", 0, "x", game->unspawnNotes[0]->x},
        {"eventNotes", 0, 2, "Hey!"},
        {"eventNotes", 0, 4, "0.6"},
    };
    for (const Case& c : table)
        EXPECT_EQ(host->call("group", {Value(c.obj), Value(c.index), c.var}), c.expected)
            << c.obj << " " << c.index << " " << c.var.toString();
    // Index 40 of the group was out of range too, yet left no line. Only the array reports a
    // missing index, as the next call shows.
    EXPECT_TRUE(debugLines().empty());

    EXPECT_TRUE(host->call("group", {Value("unspawnNotes"), Value(99), Value("x")}).isNull());
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Object #99 from group: unspawnNotes doesn't exist!"}));
    // The count stays at the one line left by the read above, so a failed write to the same index
    // adds nothing.
    host->call("setGroup", {Value("unspawnNotes"), Value(99), Value("x"), Value(1)});
    EXPECT_EQ(debugLines().size(), 1u) << "the write shows nothing";

    host->call("setGroup", {Value("strumLineNotes"), Value(2), Value("alpha"), Value(0.5)});
    EXPECT_DOUBLE_EQ(strums[2]->alpha, 0.5);
    host->call("setGroup", {Value("unspawnNotes"), Value(0), Value("scale.x"), Value(7)});
    EXPECT_DOUBLE_EQ(game->unspawnNotes[0]->scale.x, 7);
}

// Reads return null both for an unknown class and for a real one that scripts may not reach, so a
// script cannot tell the two apart.
TEST_F(PropertiesTest, ClassesAreReachedByNameFromAnAllowList) {
    ClientPrefs::downScroll = true;
    EXPECT_EQ(host->call("class", {Value("ClientPrefs"), Value("downScroll")}), Value(true));
    EXPECT_EQ(host->call("class", {Value("StompinLua"), Value("Function_Stop")}), Value(1));
    EXPECT_EQ(host->call("class", {Value("flixel.FlxG"), Value("width")}), Value(1280));
    EXPECT_TRUE(host->call("class", {Value("No.Such.Class"), Value("x")}).isNull());
    EXPECT_TRUE(host->call("class", {Value("FlxSprite"), Value("x")}).isNull()) << "not on the list";

    host->call("setClass", {Value("Conductor"), Value("songPosition"), Value(1234)});
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 1234);
    host->call("setClass", {Value("No.Such.Class"), Value("x"), Value(1)});
    // The preference is put to false first so that a write of true that got through would be
    // visible.
    ClientPrefs::downScroll = false;
    host->call("setClass", {Value("ClientPrefs"), Value("downScroll"), Value(true)});
    EXPECT_FALSE(ClientPrefs::downScroll) << "saved preferences are read-only for scripts";
}

}  // namespace

namespace {

TEST_F(PropertiesTest, TheKeyboardMouseAndGamepadsAreReachableThroughFlxG) {
    // The key goes down before the step, because `justPressed` is read in the frame that follows
    // the press. ENTER is left alone to give the opposite answer.
    FlxG::keys.onKeyDown(FlxKey::SPACE, false);
    harness_->step(1);
    EXPECT_EQ(host->call("class", {Value("flixel.FlxG"), Value("keys.justPressed.SPACE")}), Value(true));
    EXPECT_EQ(host->call("class", {Value("flixel.FlxG"), Value("keys.pressed.ENTER")}), Value(false));
    EXPECT_TRUE(host->call("class", {Value("flixel.FlxG"), Value("mouse.x")}).isNumber());
    EXPECT_EQ(host->call("class", {Value("flixel.FlxG"), Value("mouse.justPressed")}), Value(false));
    EXPECT_EQ(host->call("class", {Value("flixel.FlxG"), Value("gamepads.numActiveGamepads")}), Value(0));
    // With no gamepad connected `lastActive` has nothing to walk into, so the rest of the path
    // gives null instead of an error.
    EXPECT_TRUE(host->call("class", {Value("flixel.FlxG"), Value("gamepads.lastActive.pressed.A")}).isNull());
}

}  // namespace
