// The test-play script host against a stand-in test-play screen: its globals, its nine
// functions, and what it lacks next to the song host.
#include "editors/chart/EditorLua.hpp"

#include "lua/LuaGameFixture.hpp"
#include "reflect/Reflect.hpp"
#include "tween/FlxTimer.hpp"

namespace {

// What the chart editor's test play offers its scripts by name.
class TestPlayScreen : public FlxState {
public:
    // The script functions find these members by the strings given to ClassBuilder below, so a
    // renamed member must keep its registered string or the scripts in these tests stop reaching
    // it.
    std::vector<std::shared_ptr<Note>> unspawnNotes;
    std::shared_ptr<FlxTypedGroup<Note>> notes = std::make_shared<FlxTypedGroup<Note>>();
    std::shared_ptr<FlxSprite> bar = std::make_shared<FlxSprite>();
    // Rows are arrays rather than objects, so that an integer third argument has something to
    // index: row 1, element 0 is 3.
    std::vector<Value> marks = {Value::array({1, 2}), Value::array({3, 4})};
};

void registerTestPlay() {
    ClassBuilder<TestPlayScreen>("EditorPlayState")
        .parent("FlxState")
        .field("unspawnNotes", &TestPlayScreen::unspawnNotes)
        .field("notes", &TestPlayScreen::notes)
        .field("bar", &TestPlayScreen::bar)
        .field("marks", &TestPlayScreen::marks);
    // noteType goes through a getter and setter because it is optional: an unset type reads as
    // null, and writing null clears it. mustPress is a plain field and needs no conversion.
    ClassBuilder<Note>("Note")
        .parent("FlxSprite")
        .property(
            "noteType", [](Note& n) { return n.noteType() ? Value(*n.noteType()) : Value(); },
            [](Note& n, Value v) {
                n.set_noteType(v.isNull() ? std::nullopt : std::optional<std::string>(v.toString()));
            })
        .field("mustPress", &Note::mustPress);
}

class EditorLuaTest : public LuaScriptFixture {
protected:
    // The base set-up comes first because the harness used below belongs to it. The song and the
    // screen must both be in place before a test calls host(), since a script's onCreate already
    // runs while its host is being built.
    void SetUp() override {
        LuaScriptFixture::SetUp();
        registerTestPlay();
        EditorLua::registerMembers();
        PlayState::SONG = chart("Test Song", Json::Value::array(), 150, 2.5);
        screen = std::make_shared<TestPlayScreen>();
        // Notes sit at 0, 1000 and 2000, and only the one at index 1 has a type, so a script that
        // filters by type should change exactly that note.
        for (int i = 0; i < 3; ++i) {
            auto note = std::make_shared<Note>(1000.0 * i, i);
            note->set_noteType(i == 1 ? std::optional<std::string>("Hurt Note") : std::nullopt);
            screen->unspawnNotes.push_back(note);
        }
        // The 10 by 4 size is the base for the width and height expected in the size test.
        screen->bar->makeGraphic(10, 4);
        harness_->pushState(screen);
    }
    void TearDown() override {
        screen.reset();
        LuaScriptFixture::TearDown();
    }
    // The script is written to disk before the host is constructed from the same path. Tests can
    // read the script's globals as soon as this returns.
    std::shared_ptr<EditorLua> host(const std::string& code, const std::string& type = "test") {
        dir_.write("mods/custom_notetypes/" + type + ".lua", code);
        return std::make_shared<EditorLua>("mods/custom_notetypes/" + type + ".lua");
    }
    // Pushes the global, converts it and pops it again, leaving the Lua stack as it was. A nil
    // global comes back as a null Value. The host must have a live Lua state.
    static Value global(EditorLua& h, const std::string& name) {
        lua_getfield(h.lua, LUA_GLOBALSINDEX, name.c_str());
        Value v = Convert::fromLua(h.lua, -1);
        lua_settop(h.lua, -2);
        return v;
    }
    std::shared_ptr<TestPlayScreen> screen;
};

TEST_F(EditorLuaTest, ThirtyGlobalsAndOnlyThose) {
    auto h = host("");
    // A fatal check, because the lookups below would otherwise use a null Lua state.
    ASSERT_TRUE(h->lua);
    EXPECT_EQ(global(*h, "inChartEditor"), Value(true));
    EXPECT_EQ(global(*h, "Function_Stop"), Value(1));
    EXPECT_EQ(global(*h, "Function_Continue"), Value(0));
    EXPECT_EQ(global(*h, "bpm").toNumber(), 150);
    EXPECT_EQ(global(*h, "scrollSpeed").toNumber(), 2.5);
    EXPECT_EQ(global(*h, "songName"), Value("Test Song"));
    EXPECT_EQ(global(*h, "screenWidth").toNumber(), FlxG::width);
    EXPECT_EQ(global(*h, "defaultOpponentStrumY3"), Value(0));
    EXPECT_EQ(global(*h, "downscroll"), Value(ClientPrefs::downScroll));
    for (const char* absent :
         {"luaDebugMode", "luaDeprecatedWarnings", "isStoryMode", "score", "defaultBoyfriendX", "framerate",
          "makeLuaSprite", "runTimer", "doTweenX", "debugPrint", "close"})
        EXPECT_TRUE(global(*h, absent).isNull()) << absent;
    EXPECT_EQ(Reflect::getStatic("editors.EditorLua", "Function_Stop"), Value(1));
}

TEST_F(EditorLuaTest, TheSongHostIsNotInTheChartEditor) {
    auto game = play(chart("Song", Json::Value::array()));
    dir_.write("mods/song.lua", "");
    StompinLua song("mods/song.lua", game.get());
    lua_getfield(song.lua, LUA_GLOBALSINDEX, "inChartEditor");
    // lua_toboolean gives false for nil as well as for false, so this holds whether the global is
    // unset or set to false.
    EXPECT_FALSE(lua_toboolean(song.lua, -1));
    lua_settop(song.lua, 0);
}

TEST_F(EditorLuaTest, OnCreateSetsUpTheWaitingNotesByTheGroupFunctions) {
    auto h = host(R"(
        function onCreate()
            for i = 0, 2 do
                if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Hurt Note' then
                    setPropertyFromGroup('unspawnNotes', i, 'alpha', 0.5)
                    setPropertyFromGroup('unspawnNotes', i, 'mustPress', true)
                end
            end
            dotted = getPropertyFromGroup('unspawnNotes', 0, 'scale.x')
            past = getPropertyFromGroup('unspawnNotes', 9, 'alpha')
            second = getPropertyFromGroup('marks', 1, 0)
            colour = getColorFromHex('FF0000')
            setProperty('bar.alpha', 0.25)
            barAlpha = getProperty('bar.alpha')
            setPropertyFromGroup('unspawnNotes', 9, 'alpha', 0)
            removeFromGroup('unspawnNotes', 2)
        end
    )");
    EXPECT_EQ(screen->unspawnNotes[1]->alpha, 0.5);
    EXPECT_TRUE(screen->unspawnNotes[1]->mustPress);
    EXPECT_EQ(screen->unspawnNotes[0]->alpha, 1);
    EXPECT_TRUE(global(*h, "dotted").isNull()) << "the third argument is one name, never a path";
    // Index 9 is past the three notes: the read gives nil and the later write is ignored. Neither
    // raises an error, or removeFromGroup at the end of the script would not have run.
    EXPECT_TRUE(global(*h, "past").isNull());
    EXPECT_EQ(global(*h, "second"), Value(3)) << "an integer third argument indexes the element";
    // FF0000 gains a full alpha byte, giving 0xFFFF0000, which as a signed 32-bit number is
    // -65536.
    EXPECT_EQ(global(*h, "colour"), Value(-65536));
    EXPECT_EQ(global(*h, "barAlpha"), Value(0.25));
    EXPECT_EQ(screen->unspawnNotes.size(), 2u);
}

TEST_F(EditorLuaTest, SizeFunctionsAreSilentAndSongHostFunctionsAreNilCalls) {
    auto h = host(R"(
        function onCreate()
            setGraphicSize('bar', 20)
            barWidth = getProperty('bar.width')
            scaleObject('bar', 1, 3)
            updateHitbox('bar')
            setGraphicSize('nobody', 5) scaleObject('nobody', 1, 1) updateHitbox('unspawnNotes')
            reached = true
            makeLuaSprite('s', '', 0, 0)
            after = true
        end
    )");
    // The script saves the width before scaleObject changes the scale again, so this shows the
    // effect of setGraphicSize alone.
    EXPECT_EQ(global(*h, "barWidth").toNumber(), 20);
    // The graphic is 4 high and scaleObject sets a vertical scale of 3, hence 12.
    EXPECT_EQ(screen->bar->height, 12);
    // Unknown names, and a target that is an array rather than a sprite, must not stop the script.
    EXPECT_EQ(global(*h, "reached"), Value(true));
    EXPECT_TRUE(global(*h, "after").isNull()) << "makeLuaSprite is a nil value here";
    // onCreate fails again at makeLuaSprite, yet the caller still gets Function_Continue, the same
    // answer as for a hook the script does not define.
    EXPECT_EQ(h->call("onCreate", {}), Value(EditorLua::Function_Continue));
    EXPECT_EQ(h->call("noSuchHook", {}), Value(EditorLua::Function_Continue));
}

TEST_F(EditorLuaTest, OutsideATestPlayTheFunctionsReachNothing) {
    // This plain state goes on top of the one pushed in SetUp, so the current state is no longer a
    // test play.
    harness_->pushState(std::make_shared<FlxState>());
    auto h = host("function onCreate() v = getProperty('bar.alpha') setProperty('bar', 1) end");
    EXPECT_TRUE(h->lePlayState.expired());
    EXPECT_TRUE(global(*h, "v").isNull());
}

TEST_F(EditorLuaTest, ABrokenScriptAlertsAndGetsNothing) {
    auto h = host("this is not lua");
    EXPECT_FALSE(h->lua);
    ASSERT_EQ(alerts.size(), 1u);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(alerts[0].rfind("Error on .LUA script!|", 0), 0u);
    // With no Lua state, call still answers Function_Continue, and stop must be harmless too.
    EXPECT_EQ(h->call("onCreate", {}), Value(EditorLua::Function_Continue));
    h->stop();
}

TEST_F(EditorLuaTest, NoteTypeScriptsUnderModsLiveATenthOfASecond) {
    dir_.write("mods/custom_notetypes/First.lua",
               "order = (order or '') .. 'first' function onCreate() created = true end");
    dir_.write("mods/custom_notetypes/Second.lua", "");
    dir_.write("assets/custom_notetypes/AssetsOnly.lua", "");
    // Two of the four names yield hosts: AssetsOnly exists only under assets, and the name that
    // climbs out of the folder gives none. Hosts keep the order of the names, so index 0 is First.
    auto hosts = EditorLua::startNoteTypeScripts({"First", "AssetsOnly", "Second", "../First"});
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(global(*hosts[0], "created"), Value(true));
    // A weak pointer lets the test watch the host's lifetime without prolonging it.
    std::weak_ptr<EditorLua> first = hosts[0];
    hosts.clear();
    EXPECT_FALSE(first.expired()) << "the stop timer holds it";
    // Three frames must stay below the 0.1 s limit, and the five that follow must carry the total
    // past it.
    harness_->step(3, FRAME);
    EXPECT_TRUE(first.lock() && first.lock()->lua);
    harness_->step(5, FRAME);
    EXPECT_TRUE(first.expired()) << "stopped and dropped after 0.1 s";
}

}  // namespace
