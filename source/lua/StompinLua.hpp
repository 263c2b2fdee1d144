#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/BlendMode.hpp"
#include "lua/LuaSandbox.hpp"
#include "lua/Lua_helper.hpp"
#include "lua/ScriptLimits.hpp"
#include "play/PlayScriptHost.hpp"
#include "reflect/Value.hpp"
#include "tween/FlxEase.hpp"

class FlxCamera;
class FlxGraphic;
class FlxTimer;
class Reflectable;
class PlayState;
struct lua_State;

// One Lua script of a song (stage, note type, event or song script) with its own sandboxed
// LuaJIT state and its own table of game functions. The play screen keeps the hosts in
// `luaArray`, raises hooks through `call` and refreshes globals through `set`.
//
// A host whose file failed to load has no state: every operation does nothing and every hook
// answers Function_Continue. Main thread only.
//
// The game functions live in one file per family (StompinLuaProperties.cpp and so on); each
// family adds its functions to `helper` from an add...Functions() member called by the
// constructor.
class StompinLua : public PlayScriptHost, public std::enable_shared_from_this<StompinLua> {
public:
    // The window alert for a script that fails to load; tests replace it.
    static inline std::function<void(const std::string& title, const std::string& message)> alert;

    // Loads and runs `path` (a content path; only what the engine's path check lets through is
    // read) for the play screen `game` (null: a host without a play screen).
    StompinLua(const std::string& path, PlayState* game);
    ~StompinLua() override;

    // Makes the play screen start its scripts with this host; called once at start-up.
    static void install();

    Value call(const std::string& name, const std::vector<Value>& args) override;
    void set(const std::string& name, const Value& value) override;
    bool getBool(const std::string& name);
    void stop() override;
    bool closed() const override { return lua == nullptr; }

    // Whether the value at `index` may be a hook's answer (nil, boolean, number, string, table).
    static bool resultIsAllowed(lua_State* L, int index);

    // Shared with the chart editor's test-play host.
    // Opens `sandbox` and runs the script at `path` in it. A script that fails is shown in the
    // load alert, logged and closed: false.
    static bool loadScript(LuaSandbox& sandbox, const std::string& path);
    // The hook answer on top of the stack (an allowed value); the nil-call text means Continue.
    static Value hookAnswer(lua_State* L);
    // The song's globals both hosts set at start: tempo, speed, lengths, name, screen size and the
    // default receptor positions (zero until the play screen has placed them).
    static void setSongGlobals(const std::function<void(const std::string&, const Value&)>& set);
    // Whether the global `name` reads as true.
    static bool globalIsTrue(lua_State* L, const std::string& name);
    // removeFromGroup on the member `name` of `owner`: a group loses its element at `index`
    // (killed and destroyed unless `keepAlive`); an array is shortened and stored back, the
    // write's result going through `report`.
    static Result removeFromGroup(const Value& owner, const std::string& name, int64_t index, bool keepAlive,
                                  const std::function<Result(const Result&)>& report);

    // Tag maps and name tables (StompinLuaTags.cpp).
    void resetSpriteTag(const std::string& tag);
    void cancelTween(const std::string& tag);
    void cancelTimer(const std::string& tag);
    // The object a tween animates: the play-screen member named by the first part of the path
    // (blanks removed), else the script sprite of that tag, then each further part. Null if none.
    Value tweenShit(const std::string& tag, const std::string& path);
    std::shared_ptr<FlxCamera> cameraFromString(const std::string& cam);
    static EaseFunction getFlxEaseByString(const std::optional<std::string>& ease);
    static BlendMode blendModeFromString(const std::optional<std::string>& blend);
    // The message route of every game function: shown on screen (and logged) while the script's
    // luaDebugMode is set, or always with ignoreCheck; deprecation notes also need
    // luaDeprecatedWarnings.
    void luaTrace(const std::string& text, bool ignoreCheck = false, bool deprecated = false);

    // A refused reflective write. A name the object does not declare ends the hook as a run-time
    // error, as every reflection error does; a value of the wrong type (or a read-only member) is
    // refused with a line on the script's debug text and the script goes on.
    Result reportWrite(const Result& write);

    // The colour-text rule of the game functions: a text without a leading "0x" (nil reads as
    // "null") gets "0xff" in front; hexadecimal digits up to the first other character,
    // saturating at 0xFFFFFFFF; no digit gives 0. ARGB as a signed 32-bit number.
    static int32_t colorFromText(const std::optional<std::string>& text);
    // Frame indices text: trimmed, split at ",", each piece read as a decimal integer (0 when it
    // has no digits).
    static std::vector<int> indicesFromText(const std::optional<std::string>& text);
    // The target of the appearance functions: the script sprite of that tag, else the play-screen
    // member of that name when it is of the class `kind` (null otherwise).
    std::shared_ptr<Reflectable> objectByName(const std::string& name, std::string_view kind);
    // A name from a script that becomes part of a content path; false (logged) when it could
    // leave the content tree.
    static bool safeName(const std::optional<std::string>& name);

    // The play screen as a reflection value (null when there is none).
    Value playValue() const;
    std::shared_ptr<PlayState> playState() const { return lePlayState.lock(); }

    // Null when loading failed and after stop.
    lua_State* lua = nullptr;
    std::weak_ptr<PlayState> lePlayState;
    std::string scriptName;
    bool gonnaClose = false;
    std::unique_ptr<std::map<std::string, Value>> accessedProps;

    Lua_helper helper;
    LuaSandbox sandbox;
    ScriptLimits limits;

    // A script whose hooks ran too long this many times is stopped for good; a loading run that
    // ran too long stops it at once (loading has ten hooks' worth of budget).
    static constexpr int MAX_OVERRUNS = 3;

    // A refused call of `function` past the script's limit of `kind`: the first refusal of each
    // kind is shown on the script text and logged.
    void refuse(ScriptLimits::Kind kind, const std::string& function);
    // Counts the picture a call took on against the script's pixels and charges the call for
    // the new pixels; false (nothing counted) when they do not fit.
    bool takePicture(const std::shared_ptr<FlxGraphic>& graphic, const std::string& function);

private:
    void setGlobals(PlayState* game);
    // One file per family of game functions.
    void addPropertyFunctions();
    void addOrderFunctions();
    void addTweenFunctions();
    void addScoreFunctions();
    void addCharacterFunctions();
    void addSpriteFunctions();
    void addAppearanceFunctions();
    void addSoundFunctions();
    void addFlowFunctions();
    void addDeprecatedFunctions();
    // The pending stop of close(); cancelled when the host stops first.
    std::shared_ptr<FlxTimer> closeTimer_;

    // A stop asked for while the script runs closes the state once the run is over.
    void closeWhenIdle();
    bool stopRequested_ = false;
    // After a run of `hook` that did not finish: counts overruns, stops the script when it keeps
    // overrunning.
    void afterRun(const std::string& hook, bool loading);
    int overruns_ = 0;
    // True while the constructor runs the script's chunk and onCreate.
    bool loading_ = false;
};
