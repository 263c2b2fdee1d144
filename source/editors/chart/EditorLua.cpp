/*
 * Runs one note-type script against the test-play screen. The constructor loads the script, finds
 * the screen, fills in the globals and callbacks, and then raises onCreate. Callbacks reach the
 * screen by name through Reflect and a weak pointer, so a script never keeps the screen alive. A
 * null lua marks a host that failed to load or has stopped, and the public calls check it before
 * touching the Lua state.
 */
#include "editors/chart/EditorLua.hpp"

#include <algorithm>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "core/FlxTypedGroup.hpp"
#include "core/Log.hpp"
#include "gfx/FlxSprite.hpp"
#include "lua/Convert.hpp"
#include "lua/StompinLua.hpp"
#include "platform/Platform.hpp"
#include "play/PlayState.hpp"
#include "reflect/ClassBuilder.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTimer.hpp"

extern "C" {
#include <lua.h>
}

namespace {
// How long a test-play script lives: its onCreate has set the notes up by then.
constexpr double LIFETIME = 0.1;  // s

// A refused write ends the call only for a name the object lacks; there is no debug text here.
Result quietWrite(const Result& write) {
    // rfind at position 0 is a starts-with test. Other refusals, such as one with a different
    // message, are turned into success so the script carries on.
    if (write.isOk() || write.error().rfind("Invalid field:", 0) != 0) return Result::ok();
    return write;
}
}  // namespace

// The order is fixed: the helper needs the loaded state, the callbacks need the helper, and
// onCreate needs the globals and callbacks in place.
EditorLua::EditorLua(const std::string& path) {
    // Lifts the sandbox's cap on entering a C++ callback and restores it on leaving.
    helper_.aroundCall = [this](bool entering) { sandbox_.enforceCap(!entering); };
    // A failed load leaves lua null, which turns the later calls on this host into no-ops.
    if (!StompinLua::loadScript(sandbox_, path)) return;
    lua = sandbox_.state();
    // Starts from an empty stack, whatever loading left behind.
    lua_settop(lua, 0);
    helper_.bind(lua);
    Log::trace("Lua file loaded succesfully:" + path);

    // lock() gives null for a state that no shared_ptr owns. In that case, or for a screen of
    // another class, lePlayState stays empty and screen() answers null.
    if (FlxState* state = FlxG::state()) {
        auto shared = std::dynamic_pointer_cast<FlxState>(state->weak_from_this().lock());
        if (shared && Reflect::isA(Value::object(shared), "EditorPlayState")) lePlayState = shared;
    }
    setGlobals();
    addFunctions();
    call("onCreate", {});
}

EditorLua::~EditorLua() {
    // The helper lets go of the Lua state before the sandbox closes it.
    helper_.unbind();
    sandbox_.close();
}

void EditorLua::registerMembers() {
    // The local static runs the registration on the first call; later calls do nothing, so callers
    // may repeat it freely.
    static const bool registered = [] {
        ClassBuilder<EditorLua>("editors.EditorLua")
            .staticProperty("Function_Stop", [] { return Function_Stop; })
            .staticProperty("Function_Continue", [] { return Function_Continue; });
        return true;
    }();
    (void)registered;
}

// Makes the hosts in the order of the names and skips a type without a script. A host whose script
// failed to load is still returned, with lua null.
std::vector<std::shared_ptr<EditorLua>> EditorLua::startNoteTypeScripts(
    const std::vector<std::string>& noteTypes) {
    registerMembers();
    std::vector<std::shared_ptr<EditorLua>> made;
    for (const std::string& type : noteTypes) {
        const std::string path = Paths::modFolders("custom_notetypes/" + type + ".lua");
        if (path.empty() || !FileSystem::exists(path)) continue;
        auto host = std::make_shared<EditorLua>(path);
        made.push_back(host);
        // The timer holds the host until it stops it.
        auto timer = std::make_shared<FlxTimer>();
        timer->start(LIFETIME, [host](FlxTimer& t) mutable {
            // Holds the timer, and so this closure, until the callback returns. Resetting host
            // then gives up the timer's share; a caller that kept the vector sees a stopped host.
            auto keep = t.shared_from_this();
            host->stop();
            host.reset();
        });
    }
    return made;
}

// Needs an open state, since set() quietly does nothing without one, and must run before onCreate.
void EditorLua::setGlobals() {
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("inChartEditor", true);
    StompinLua::setSongGlobals([this](const std::string& name, const Value& value) { set(name, value); });
    set("downscroll", ClientPrefs::downScroll);
    set("middlescroll", ClientPrefs::middleScroll);
}

// Answers null once the screen is gone, so callbacks must cope with a null object.
Value EditorLua::screen() const {
    auto state = lePlayState.lock();
    return state ? Value::object(state) : Value();
}

// The callbacks capture this or a lambda that does, so they must not outlive the host; stop() and
// the destructor unbind them.
void EditorLua::addFunctions() {
    // The object named by every part of the path but the last, walked from the test-play screen.
    auto parentOf = [this](const std::vector<std::string>& parts) {
        Value current = screen();
        // The parts notes, members and length give the members object, leaving length for the
        // caller. A single name gives the screen itself, and a null on the way ends the walk.
        for (size_t i = 0; i + 1 < parts.size() && !current.isNull(); ++i)
            current = Reflect::getField(current, parts[i]);
        return current;
    };

    helper_.add_callback("getProperty", [parentOf](const LuaArgs& a) -> Result {
        std::vector<std::string> parts = Reflect::splitPath(a.str(0));
        return Result::ok(Reflect::getField(parentOf(parts), parts.back()));
    });

    helper_.add_callback("setProperty", [parentOf](const LuaArgs& a) -> Result {
        std::vector<std::string> parts = Reflect::splitPath(a.str(0));
        // raw(1) hands over the script's value unconverted, leaving the setter to accept or refuse
        // it by type.
        return quietWrite(Reflect::setField(parentOf(parts), parts.back(), a.raw(1)));
    });

    // The element of a group member (or of an array member) at an index; null when missing.
    auto elementOf = [this](const LuaArgs& a) {
        // A group is indexed through its members list, any other value directly. The flag tells
        // the callers which it was, because an integer third argument counts as an index just for
        // plain arrays.
        Value member = Reflect::getField(screen(), a.str(0));
        if (Reflect::isA(member, "FlxTypedGroup"))
            return std::pair{Reflect::getIndex(Reflect::getField(member, "members"), a.integer(1)), true};
        return std::pair{Reflect::getIndex(member, a.integer(1)), false};
    };

    // The third argument is one name, never a path.
    helper_.add_callback("getPropertyFromGroup", [elementOf](const LuaArgs& a) -> Result {
        auto [element, fromGroup] = elementOf(a);
        if (element.isNull()) return Result::ok();
        // For an array of arrays: a third argument of 2 reads slot 2 of the element. Otherwise the
        // argument is taken as a field name.
        if (!fromGroup && a.raw(2).isInt()) return Result::ok(Reflect::getIndex(element, *a.raw(2).getInt()));
        return Result::ok(Reflect::getField(element, a.str(2)));
    });

    helper_.add_callback("setPropertyFromGroup", [elementOf](const LuaArgs& a) -> Result {
        auto [element, fromGroup] = elementOf(a);
        // Writing to a missing element is reported as success and changes nothing.
        if (element.isNull()) return Result::ok();
        if (!fromGroup && a.raw(2).isInt())
            return quietWrite(Reflect::setIndex(element, *a.raw(2).getInt(), a.raw(3)));
        return quietWrite(Reflect::setField(element, a.str(2), a.raw(3)));
    });

    helper_.add_callback("removeFromGroup", [this](const LuaArgs& a) -> Result {
        return StompinLua::removeFromGroup(screen(), a.str(0), a.integer(1), a.raw(2).toBool(), quietWrite);
    });

    helper_.add_callback("getColorFromHex", [](const LuaArgs& a) -> Result {
        return Result::ok(static_cast<int>(StompinLua::colorFromText(a.text(0))));
    });

    // The size functions: a sprite member of the test play, silently nothing otherwise.
    auto sprite = [this](const LuaArgs& a) -> std::shared_ptr<FlxSprite> {
        // Looks up one name directly on the screen, so a dotted path is not walked here.
        Value member = Reflect::getField(screen(), a.str(0));
        return Reflect::isA(member, "FlxSprite") ? std::dynamic_pointer_cast<FlxSprite>(member.getObject())
                                                 : nullptr;
    };
    helper_.add_callback("setGraphicSize", [sprite](const LuaArgs& a) -> Result {
        if (auto target = sprite(a)) {
            target->setGraphicSize(static_cast<double>(a.integer(1)), static_cast<double>(a.integer(2)));
            // The hitbox follows the new scale only when it is recomputed, so the resizing
            // callbacks end with this.
            target->updateHitbox();
        }
        return Result::ok();
    });
    helper_.add_callback("scaleObject", [sprite](const LuaArgs& a) -> Result {
        if (auto target = sprite(a)) {
            target->scale.set(a.number(1), a.number(2));
            target->updateHitbox();
        }
        return Result::ok();
    });
    helper_.add_callback("updateHitbox", [sprite](const LuaArgs& a) -> Result {
        if (auto target = sprite(a)) target->updateHitbox();
        return Result::ok();
    });
}

bool EditorLua::resultIsAllowed(lua_State* L, int index) {
    return StompinLua::resultIsAllowed(L, index);
}

// Raises a global function and answers its result, or Function_Continue when the host is closed,
// the stack cannot grow, the call fails or the result is not allowed. A function the script lacks
// is nil, so it takes the failed-call path.
Value EditorLua::call(const std::string& name, const std::vector<Value>& args) {
    if (!lua) return Function_Continue;
    const int top = lua_gettop(lua);
    Value result = Function_Continue;
    // Room for the function, its arguments and one spare: two arguments ask for four slots and
    // push three.
    if (lua_checkstack(lua, static_cast<int>(args.size()) + 2)) {
        lua_getfield(lua, LUA_GLOBALSINDEX, name.c_str());
        for (const Value& arg : args) Convert::toLua(lua, arg);
        if (sandbox_.pcall(static_cast<int>(args.size()), 1) == 0 && resultIsAllowed(lua, -1))
            result = StompinLua::hookAnswer(lua);
    }
    // Drops the result or the error message, so repeated calls do not grow the stack.
    lua_settop(lua, top);
    return result;
}

void EditorLua::set(const std::string& name, const Value& value) {
    if (!lua) return;
    // Leaves one value on the stack, which lua_setfield pops; the name is a plain global, not a
    // path.
    Convert::toLua(lua, value);
    lua_setfield(lua, LUA_GLOBALSINDEX, name.c_str());
}

bool EditorLua::getBool(const std::string& name) {
    return lua && StompinLua::globalIsTrue(lua, name);
}

// May be called more than once. Setting lua to null afterwards is what makes call, set and getBool
// harmless on a stopped host.
void EditorLua::stop() {
    if (!lua) return;
    helper_.unbind();
    sandbox_.close();
    lua = nullptr;
}
