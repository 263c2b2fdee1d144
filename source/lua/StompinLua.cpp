#include "lua/StompinLua.hpp"

#include <algorithm>

#include "app/ClientPrefs.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxGraphic.hpp"
#include "lua/Convert.hpp"
#include "lua/ModchartSprite.hpp"
#include "platform/Platform.hpp"
#include "platform/Window.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

extern "C" {
#include <lua.h>
}

namespace {
constexpr const char* LOAD_ERROR_TITLE = "Error on .LUA script!";
// A newly decoded or filled picture is charged a step per this many pixels.
constexpr uint64_t PIXELS_PER_STEP = 16;
// LuaJIT's text for calling a hook the script does not define; a hook that answers it is ignored.
constexpr const char* NIL_CALL = "attempt to call a nil value";

// The error value on top of the stack as text (a string or a number); none for any other value.
std::optional<std::string> errorText(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (!text) return std::nullopt;
    return std::string(text, length);
}
}  // namespace

StompinLua::StompinLua(const std::string& path, PlayState* game) {
    helper.aroundCall = [this](bool entering) { sandbox.enforceCap(!entering); };

    if (!loadScript(sandbox, path)) return;
    lua = sandbox.state();
    lua_settop(lua, 0);
    helper.bind(lua);

    scriptName = path;
    Log::trace("Lua file loaded succesfully:" + path);
    accessedProps = std::make_unique<std::map<std::string, Value>>();
    if (game) lePlayState = game->sharedAs<PlayState>();

    setGlobals(game);
    addPropertyFunctions();
    addOrderFunctions();
    addTweenFunctions();
    addScoreFunctions();
    addCharacterFunctions();
    addSpriteFunctions();
    addAppearanceFunctions();
    addSoundFunctions();
    addFlowFunctions();
    addDeprecatedFunctions();
    loading_ = true;
    call(PlayHook::onCreate, {});
    loading_ = false;
}

bool StompinLua::loadScript(LuaSandbox& sandbox, const std::string& path) {
    std::string failure;
    std::optional<std::string> source = FileSystem::getContent(path);
    if (!sandbox.open()) {
        failure = "cannot create a Lua state";
    } else if (!source) {
        failure = "cannot open " + path;
    } else if (!sandbox.load(*source, "@" + path)) {
        failure = errorText(sandbox.state()).value_or("");
    } else if (sandbox.pcall(0, LUA_MULTRET, true) != 0) {
        // An error value without text (error({}) in the main chunk) is not reported: the script
        // keeps what its chunk defined before it, as if it had loaded.
        failure = errorText(sandbox.state()).value_or("");
    }
    if (failure.empty()) return true;
    // A failed script gets no globals, no functions and no hooks.
    if (alert)
        alert(LOAD_ERROR_TITLE, failure);
    else
        Platform::showMessageBox(LOAD_ERROR_TITLE, failure);
    Log::trace(std::string(LOAD_ERROR_TITLE) + " " + failure);
    sandbox.close();
    return false;
}

StompinLua::~StompinLua() {
    if (closeTimer_) closeTimer_->destroy();
    helper.unbind();
    sandbox.close();
}

void StompinLua::install() {
    static const bool registered = [] {
        ModchartSprite::registerMembers();
        ClassBuilder<StompinLua>("StompinLua")
            .staticProperty("Function_Stop", [] { return Function_Stop; })
            .staticProperty("Function_Continue", [] { return Function_Continue; });
        return true;
    }();
    (void)registered;
    LuaSandbox::closeRequested = [] {
        // Queued in the window, or already taken by the game's loop (the screens' teardown runs
        // scripts' last hooks while the game ends).
        Window* window = Window::current();
        return (FlxG::game && FlxG::game->quitRequested()) || (window && window->quitPending());
    };
    // Every script run of a frame's update draws on one budget.
    static const bool framed = [] {
        FlxG::signals().preUpdate.push_back([] { LuaSandbox::beginFrame(); });
        FlxG::signals().postUpdate.push_back([] { LuaSandbox::endFrame(); });
        return true;
    }();
    (void)framed;
    PlayState::scriptStarter = [](const std::string& path,
                                  PlayState& game) -> std::shared_ptr<PlayScriptHost> {
        return std::make_shared<StompinLua>(path, &game);
    };
}

void StompinLua::setGlobals(PlayState* game) {
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("luaDebugMode", false);
    set("luaDeprecatedWarnings", true);
    set("inChartEditor", false);

    setSongGlobals([this](const std::string& name, const Value& value) { set(name, value); });
    set("startedCountdown", false);

    set("isStoryMode", PlayState::isStoryMode);
    set("difficulty", PlayState::storyDifficulty);
    set("weekRaw", PlayState::storyWeek);
    const auto& weeks = WeekData::weeksList;
    const int week = PlayState::storyWeek;
    set("week", week >= 0 && week < static_cast<int>(weeks.size()) ? Value(weeks[week]) : Value());
    set("seenCutscene", PlayState::seenCutscene);

    set("cameraX", 0);
    set("cameraY", 0);

    for (const char* counter : {"curBeat", "curStep", "score", "misses", "ghostMisses", "hits", "rating"})
        set(counter, 0);
    set("ratingName", "");
    set("inGameOver", false);
    set("mustHitSection", false);
    set("botPlay", PlayState::cpuControlled);

    set("defaultBoyfriendX", game ? game->BF_X : 0.0);
    set("defaultBoyfriendY", game ? game->BF_Y : 0.0);
    set("defaultOpponentX", game ? game->DAD_X : 0.0);
    set("defaultOpponentY", game ? game->DAD_Y : 0.0);
    set("defaultGirlfriendX", game ? game->GF_X : 0.0);
    set("defaultGirlfriendY", game ? game->GF_Y : 0.0);

    set("downscroll", ClientPrefs::downScroll);
    set("middlescroll", ClientPrefs::middleScroll);
    set("framerate", ClientPrefs::framerate);
    set("ghostTapping", ClientPrefs::ghostTapping);
    set("hideHud", ClientPrefs::hideHud);
    set("hideTime", ClientPrefs::hideTime);
    set("cameraZoomOnBeat", ClientPrefs::camZooms);
    set("flashingLights", ClientPrefs::flashing);
    set("noteOffset", ClientPrefs::noteOffset);
    set("lowQuality", ClientPrefs::lowQuality);
}

void StompinLua::setSongGlobals(const std::function<void(const std::string&, const Value&)>& set) {
    auto song = PlayState::SONG;
    set("curBpm", Conductor::bpm);
    set("bpm", song ? Value(song->bpm()) : Value());
    set("scrollSpeed", song ? Value(song->speed()) : Value());
    set("crochet", Conductor::crochet);
    set("stepCrochet", Conductor::stepCrochet);
    // Still the music of the screen before; the play screen sets the song's when it starts.
    set("songLength", FlxG::sound.music ? FlxG::sound.music->length() : 0.0);
    set("songName", song ? Value(song->song()) : Value());
    set("screenWidth", FlxG::width);
    set("screenHeight", FlxG::height);
    for (int lane = 0; lane < 4; ++lane) {
        const std::string digit = std::to_string(lane);
        set("defaultPlayerStrumX" + digit, 0);
        set("defaultPlayerStrumY" + digit, 0);
        set("defaultOpponentStrumX" + digit, 0);
        set("defaultOpponentStrumY" + digit, 0);
    }
}

bool StompinLua::resultIsAllowed(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TBOOLEAN:
        case LUA_TNUMBER:
        case LUA_TSTRING:
        case LUA_TTABLE:
            return true;
        default:
            return false;
    }
}

Value StompinLua::call(const std::string& name, const std::vector<Value>& args) {
    if (!lua || stopRequested_) return Function_Continue;
    // A hook may lead the play screen to drop this host; it must outlive its own call.
    std::shared_ptr<StompinLua> keep;
    if (!weak_from_this().expired()) keep = shared_from_this();

    const int top = lua_gettop(lua);
    Value result = Function_Continue;
    if (lua_checkstack(lua, static_cast<int>(args.size()) + 2)) {
        // Raw, here and below: a metamethod on the globals would run outside any budget.
        lua_pushlstring(lua, name.data(), name.size());
        lua_rawget(lua, LUA_GLOBALSINDEX);
        // Calling a missing hook would only fail ("attempt to call a nil value") and answer
        // Function_Continue; most scripts lack most hooks, so skip building that error.
        const bool callable = lua_type(lua, -1) == LUA_TFUNCTION || lua_getmetatable(lua, -1) != 0;
        if (callable) lua_settop(lua, top + 1);
        for (const Value& arg : args)
            if (callable) Convert::toLua(lua, arg);
        const bool loading = loading_ || PlayScriptHost::building > 0;
        if (callable) {
            if (sandbox.pcall(static_cast<int>(args.size()), 1, loading) == 0) {
                if (resultIsAllowed(lua, -1)) result = hookAnswer(lua);
            }
            // An error in a hook is neither shown nor logged: the default action goes on. Running
            // too long is the exception (afterRun).
            lua_settop(lua, top);
            if (!sandbox.running()) afterRun(name, loading);
        }
    }
    if (lua) lua_settop(lua, top);
    closeWhenIdle();
    return result;
}

void StompinLua::afterRun(const std::string& hook, bool loading) {
    if (stopRequested_ || sandbox.lastEnd() != LuaSandbox::RunEnd::OVERRAN) return;
    ++overruns_;
    if (!loading && overruns_ < MAX_OVERRUNS) return;
    // One message on the script text and one line in the log, then the script is gone as if it
    // had called close. On screen the message takes two lines, so it fits the screen's width.
    const std::string where = "Lua script stopped: " + scriptName + " in " + hook + ":";
    std::string why = sandbox.lastReason();
    if (!loading) why += ", " + std::to_string(overruns_) + " times";
    if (auto game = playState()) {
        game->addTextToDebug(why);
        game->addTextToDebug(where);
    }
    Log::trace(where + " " + why);
    gonnaClose = true;
    stop();
}

void StompinLua::refuse(ScriptLimits::Kind kind, const std::string& function) {
    const std::string text = limits.refusal(kind, function);
    if (text.empty()) return;
    if (auto game = playState()) game->addTextToDebug(text);
    Log::trace(scriptName + ": " + text);
}

bool StompinLua::takePicture(const std::shared_ptr<FlxGraphic>& graphic, const std::string& function) {
    // A picture counted already always fits again.
    if (!graphic || limits.counts(*graphic)) return true;
    const uint64_t pixels = static_cast<uint64_t>(std::max(graphic->width, 0)) * std::max(graphic->height, 0);
    if (!limits.roomForPixels(pixels)) {
        refuse(ScriptLimits::Kind::PICTURE, function);
        return false;
    }
    helper.addCost(limits.keepPicture(graphic) / PIXELS_PER_STEP);
    return true;
}

void StompinLua::set(const std::string& name, const Value& value) {
    if (!lua || stopRequested_) return;
    lua_pushlstring(lua, name.data(), name.size());
    Convert::toLua(lua, value);
    lua_rawset(lua, LUA_GLOBALSINDEX);
}

bool StompinLua::getBool(const std::string& name) {
    return lua && globalIsTrue(lua, name);
}

Value StompinLua::hookAnswer(lua_State* L) {
    if (lua_type(L, -1) != LUA_TSTRING) return Convert::fromLua(L, -1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string answer(text, length);
    return answer == NIL_CALL ? Value(Function_Continue) : Value(answer);
}

bool StompinLua::globalIsTrue(lua_State* L, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    Value value = Convert::fromLua(L, -1);
    lua_settop(L, -2);
    return !value.isNull() && value.toString() == "true";
}

void StompinLua::stop() {
    if (!lua || stopRequested_) return;
    if (accessedProps) accessedProps->clear();
    if (closeTimer_) {
        closeTimer_->destroy();
        closeTimer_.reset();
    }
    auto game = lePlayState.lock();
    if (game) {
        // The screen is going: what the scripts started goes with it.
        if (game->preventLuaRemove) {
            for (auto& [tag, tween] : game->modchartTweens)
                if (tween) tween->cancel();
            for (auto& [tag, timer] : game->modchartTimers)
                if (timer) timer->cancel();
        }
        game->removeLua(this);
    }
    stopRequested_ = true;
    closeWhenIdle();
}

void StompinLua::closeWhenIdle() {
    if (!stopRequested_ || sandbox.running() || !lua) return;
    helper.unbind();
    sandbox.close();
    lua = nullptr;
}

Value StompinLua::playValue() const {
    auto game = lePlayState.lock();
    return game ? Value::object(game) : Value();
}
