#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaSandbox.hpp"
#include "lua/Lua_helper.hpp"
#include "reflect/Value.hpp"

class FlxState;
struct lua_State;

// A note-type script in the chart editor's test play: a reduced song host with 30 globals, nine
// game functions acting on the test-play screen, no debug text and no hook but onCreate. The
// test play stops it 0.1 s after creation. Main thread only.
class EditorLua {
public:
    static constexpr int Function_Stop = 1;
    static constexpr int Function_Continue = 0;

    // Loads and runs `path`, sets the globals, adds the functions and raises onCreate. The
    // test-play screen is the engine's current state when it is of the class EditorPlayState.
    explicit EditorLua(const std::string& path);
    ~EditorLua();
    EditorLua(const EditorLua&) = delete;
    EditorLua& operator=(const EditorLua&) = delete;

    Value call(const std::string& name, const std::vector<Value>& args);
    void set(const std::string& name, const Value& value);
    bool getBool(const std::string& name);
    void stop();
    static bool resultIsAllowed(lua_State* L, int index);

    // What the test play does when it starts: a host for each used note type with a script under
    // `mods` (in the order given), each stopped and dropped 0.1 s later. Answers the hosts made.
    static std::vector<std::shared_ptr<EditorLua>> startNoteTypeScripts(
        const std::vector<std::string>& noteTypes);
    static void registerMembers();

    // Null when loading failed and after stop.
    lua_State* lua = nullptr;
    std::weak_ptr<FlxState> lePlayState;

private:
    void setGlobals();
    void addFunctions();
    Value screen() const;

    Lua_helper helper_;
    LuaSandbox sandbox_;
};
