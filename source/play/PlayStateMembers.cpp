// Scripts reach the play screen's members, functions and statics by name ("PlayState"). Writes
// follow the runtime's loose conversions; members the screen's own code relies on (the
// characters, groups, cameras, HUD objects, note lists) refuse to be emptied or given an object
// of the wrong class. Engine tweens, timers and script hosts are no script values: those members
// read as null (maps of them as records of nulls) and take only null.
#include <cmath>

#include "app/AttachedSprite.hpp"
#include "audio/FlxSound.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "characters/HealthIcon.hpp"
#include "characters/WiggleEffect.hpp"
#include "core/FlxObject.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "gfx/FlxText.hpp"
#include "play/AchievementObject.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "play/PlayScriptHost.hpp"
#include "play/PlayState.hpp"
#include "play/StrumNote.hpp"
#include "reflect/ClassBuilder.hpp"
#include "reflect/Registry.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxBar.hpp"

namespace {

using P = PlayState;
// Short names for the `Need` argument of `looseField`. A required member is one the screen's own
// code uses without expecting it to be empty, and the class name passed after it is the class a
// new object must have.
constexpr Need REQUIRED = Need::Required;
constexpr Need OPTIONAL = Need::Optional;

// A member holding an engine object that scripts cannot hold (a tween, a timer): null reads,
// and only null may be written.
template <class U>
Member opaque(const std::string& name, std::shared_ptr<U> P::*ptr, const std::string& type) {
    // The member is built by hand because there is no value to convert in either direction. The
    // getter ignores the instance and answers null even while a tween or timer is running, so a
    // script cannot test this member to learn whether one exists.
    Member m;
    m.name = name;
    m.type = type;
    m.get = [](void*, const Place&) { return Value(); };
    // `ptr` is a pointer to member, not an address, so one setter serves every `PlayState`; the
    // instance arrives as `self` at call time. Writing null releases only the screen's reference,
    // and an object that is also held elsewhere lives on.
    m.set = [ptr, name](void* self, const Value& v) -> std::optional<std::string> {
        if (!v.isNull()) return "cannot set " + name + ": expected null, got " + std::string(v.describe());
        (static_cast<P*>(self)->*ptr).reset();
        return std::nullopt;
    };
    return m;
}

// Map form of `opaque`. Scripts can see which keys exist but not what they hold: a map with the
// keys "a" and "b" reads as a record with "a" and "b", both null.
template <class U>
Member opaqueMap(const std::string& name, std::map<std::string, std::shared_ptr<U>> P::*ptr,
                 const std::string& type) {
    Member m;
    m.name = name;
    m.type = type;
    m.get = [ptr](void* self, const Place&) {
        // The record is built afresh on each read, so adding or removing keys on it changes
        // nothing in the screen's map.
        Value out = Value::record();
        for (const auto& entry : static_cast<P*>(self)->*ptr) out.getRecord()->set(entry.first, Value());
        return out;
    };
    // Every write is refused, null included, unlike the single-object form above. The setter
    // therefore needs neither the map pointer nor the instance.
    m.set = [name](void*, const Value& v) -> std::optional<std::string> {
        return "cannot set " + name + ": it holds engine objects, got " + std::string(v.describe());
    };
    return m;
}

// A name that a built-in stage fills in at start-up (play/stages/*Members.cpp); here it keeps its
// place in the table, the class's order.
Member stageSlot(const std::string& name) {
    // The slot has a name, a null getter and no setter or type. Until a stage supplies the real
    // member, reading the name gives null instead of failing as an unknown name.
    Member m;
    m.name = name;
    m.get = [](void*, const Place&) { return Value(); };
    return m;
}

// The array is positional, and `eventFrom` reads the same five places back. Changing the order
// here without changing it there would swap fields whenever a script reads `eventNotes` and writes
// it back.
Value eventRecord(const EventNote& e) {
    return Value::array({e.strumTime, e.lane, e.event, e.value1, e.value2});
}

// Lenient inverse of `eventRecord`. It never fails: short arrays and odd element types still give
// an event, so callers need no error path.
EventNote eventFrom(const Value& v) {
    EventNote e;
    auto a = v.getArray();
    // A value that is no array returns the struct's own defaults untouched. That differs from an
    // empty array, which runs through the conversions below and ends with lane -1.
    if (!a) return e;
    // Places past the end read as null, so the lines below treat a missing element and an explicit
    // null alike.
    auto at = [&](size_t i) { return i < a->size() ? (*a)[i] : Value(); };
    e.strumTime = LooseConvert<double>::from(at(0));
    // Null needs its own case because the loose number conversion would not keep "no lane" apart
    // from a real lane. `[500]` gives time 500 and lane -1, while `[500, 0]` gives lane 0.
    e.lane = at(1).isNull() ? -1 : LooseConvert<double>::from(at(1));
    e.event = LooseConvert<std::string>::from(at(2));
    e.value1 = LooseConvert<std::string>::from(at(3));
    e.value2 = LooseConvert<std::string>::from(at(4));
    return e;
}

// The screen's own life (building, stepping, tearing down) belongs to the game: the names read
// as functions, as every function of the table does, but a call is refused.
Result lifecycleRefused(const std::string& name) {
    // Shared by `create`, `update` and `destroy`. The failure is returned as a `Result` with the
    // function's name in the message, and the screen is not touched.
    return Result::fail("PlayState." + name + " is run by the game and cannot be called from a script");
}

// Gives null for a missing argument, a value that holds no object and an object of another class
// alike. Callers must check the result before dereferencing it; most of them skip the call when it
// is null.
template <class U>
std::shared_ptr<U> objectArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? std::dynamic_pointer_cast<U>(args[i].getObject()) : nullptr;
}

void registerInstanceTable() {
    // The order of the statements below is the order of the table. That is why the builder chain
    // is broken off wherever a handmade member or a stage slot has its place, and resumed after
    // it.
    ClassBuilder<PlayState> b("PlayState");
    b.parent("MusicBeatState");
    // A reference to the builder's own table, so members added through `info` and through `b` land
    // in the same list. Taking a copy here would lose every handmade member.
    auto& info = b.info();
    info.addMember(opaqueMap("modchartTweens", &P::modchartTweens, "map"));
    b.looseField("modchartSprites", &P::modchartSprites);
    info.addMember(opaqueMap("modchartTimers", &P::modchartTimers, "map"));
    b.looseField("modchartSounds", &P::modchartSounds)
        .looseField("isCameraOnForcedPos", &P::isCameraOnForcedPos)
        .looseField("boyfriendMap", &P::boyfriendMap)
        .looseField("dadMap", &P::dadMap)
        .looseField("gfMap", &P::gfMap)
        .looseField("BF_X", &P::BF_X)
        .looseField("BF_Y", &P::BF_Y)
        .looseField("DAD_X", &P::DAD_X)
        .looseField("DAD_Y", &P::DAD_Y)
        .looseField("GF_X", &P::GF_X)
        .looseField("GF_Y", &P::GF_Y)
        .looseField("boyfriendGroup", &P::boyfriendGroup, REQUIRED, "FlxTypedSpriteGroup")
        .looseField("dadGroup", &P::dadGroup, REQUIRED, "FlxTypedSpriteGroup")
        .looseField("gfGroup", &P::gfGroup, REQUIRED, "FlxTypedSpriteGroup")
        .looseField("vocals", &P::vocals, REQUIRED, "FlxSound")
        .looseField("dad", &P::dad, REQUIRED, "Character")
        .looseField("gf", &P::gf, REQUIRED, "Character")
        .looseField("boyfriend", &P::boyfriend, REQUIRED, "Boyfriend")
        .looseField("notes", &P::notes, REQUIRED, "FlxTypedGroup")
        .looseField("unspawnNotes", &P::unspawnNotes, REQUIRED);
    {
        // `EventNote` is a plain struct with no script class, so the list crosses as an array of
        // five-element arrays. Reads give a copy: a script that pushes to it must assign the array
        // back for the change to count.
        Member m;
        m.name = "eventNotes";
        m.type = "array";
        m.get = [](void* self, const Place&) {
            Value out = Value::array();
            for (const auto& e : static_cast<P*>(self)->eventNotes) out.getArray()->push_back(eventRecord(e));
            return out;
        };
        m.set = [](void* self, const Value& v) -> std::optional<std::string> {
            auto a = v.getArray();
            if (!a) return "cannot set eventNotes: " + reflect_detail::expected("an array", v);
            // The new list is built completely before it replaces the old one. Elements keep their
            // order and number, and an element that is no array becomes a default event instead of
            // being dropped. Nothing is sorted here.
            std::vector<EventNote> events;
            for (const auto& e : *a) events.push_back(eventFrom(e));
            static_cast<P*>(self)->eventNotes = std::move(events);
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    // `strumLine` is the one entry in this chain that may be empty. `camFollow` goes through a
    // getter that yields the screen's raw pointer, which is null while the screen holds no point.
    b.looseField("strumLine", &P::strumLine, OPTIONAL, "FlxSprite")
        .subVia(
            "camFollow", [](P& p) { return p.camFollow.get(); }, "FlxPoint")
        .looseField("camFollowPos", &P::camFollowPos, REQUIRED, "FlxObject")
        .looseField("strumLineNotes", &P::strumLineNotes, REQUIRED, "FlxTypedGroup")
        .looseField("opponentStrums", &P::opponentStrums, REQUIRED, "FlxTypedGroup")
        .looseField("playerStrums", &P::playerStrums, REQUIRED, "FlxTypedGroup")
        .looseField("grpNoteSplashes", &P::grpNoteSplashes, REQUIRED, "FlxTypedGroup")
        .looseField("camZooming", &P::camZooming)
        .looseField("curSong", &P::curSong)
        .looseField("gfSpeed", &P::gfSpeed)
        .looseField("health", &P::health)
        .looseField("combo", &P::combo)
        .looseField("healthBarBG", &P::healthBarBG, REQUIRED, "AttachedSprite")
        .looseField("healthBar", &P::healthBar, REQUIRED, "FlxBar")
        .looseField("songPercent", &P::songPercent)
        .looseField("timeBarBG", &P::timeBarBG, REQUIRED, "AttachedSprite")
        .looseField("timeBar", &P::timeBar, REQUIRED, "FlxBar")
        .looseField("generatedMusic", &P::generatedMusic)
        .looseField("endingSong", &P::endingSong)
        .looseField("startingSong", &P::startingSong)
        .looseField("updateTime", &P::updateTime)
        .looseField("botplaySine", &P::botplaySine)
        .looseField("botplayTxt", &P::botplayTxt, REQUIRED, "FlxText")
        .looseField("iconP1", &P::iconP1, REQUIRED, "HealthIcon")
        .looseField("iconP2", &P::iconP2, REQUIRED, "HealthIcon")
        .looseField("camHUD", &P::camHUD, REQUIRED, "FlxCamera")
        .looseField("camGame", &P::camGame, REQUIRED, "FlxCamera")
        .looseField("camOther", &P::camOther, REQUIRED, "FlxCamera")
        .looseField("cameraSpeed", &P::cameraSpeed)
        .looseField("dialogue", &P::dialogue);
    {
        // The dialogue crosses as JSON in both directions, so a script gets a detached record.
        // Editing a line in it has no effect until the whole record is assigned back.
        Member m;
        m.name = "dialogueJson";
        m.type = "record";
        m.get = [](void* self, const Place&) {
            // With no dialogue loaded the read is null, and the setter takes that null back as
            // "none", so a read followed by a write keeps the empty state.
            const auto& d = static_cast<P*>(self)->dialogueJson;
            return d ? ScriptRecord::fromJson(d->toJson()) : Value();
        };
        m.set = [](void* self, const Value& v) -> std::optional<std::string> {
            auto& slot = static_cast<P*>(self)->dialogueJson;
            if (v.isNull()) {
                slot.reset();
                return std::nullopt;
            }
            // Parsing comes before the slot is touched, so a record that cannot be parsed reports
            // an error and leaves the former dialogue in place.
            auto parsed = DialogueFile::fromJson(ScriptRecord::toJson(v), "dialogueJson");
            if (!parsed)
                return "cannot set dialogueJson: " + reflect_detail::expected("a dialogue record", v);
            // A new object is made instead of overwriting the old one. Code that already holds the
            // former shared pointer goes on with the dialogue it started with.
            slot = std::make_shared<DialogueFile>(std::move(*parsed));
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    // From here the built-in stages' names (stageSlot) stand among the screen's own.
    for (const char* name : {"halloweenBG", "halloweenWhite", "harborCityLights", "harborTrain"})
        info.addMember(stageSlot(name));
    // This sprite and its tween are the screen's own members, standing between two runs of stage
    // slots only to keep their place in the order.
    b.looseField("blackoutLightsBlack", &P::blackoutLightsBlack, REQUIRED, "ModchartSprite");
    info.addMember(opaque("blackoutLightsBlackTween", &P::blackoutLightsBlackTween, "FlxTween"));
    // These read as null until their stage registers them. A name must be spelled exactly as the
    // stage spells it, or the slot stays null and the stage's member lands elsewhere in the table.
    for (const char* name : {"harborCityLightsEvent", "harborCityLightsEventTween", "trainSound",
                             "convoyKillingState", "convoy", "convoyMetalPole", "convoyLight", "convoyCorpse",
                             "convoyCorpseTwo", "bgConvoy", "grpConvoyParticles", "grpConvoyDancers",
                             "fastCar", "upperBoppers", "bottomBoppers", "santa", "heyTimer", "bgGirls"})
        info.addMember(stageSlot(name));
    b.looseField("wiggleShit", &P::wiggleShit, REQUIRED, "WiggleEffect");
    info.addMember(stageSlot("bgGhouls"));
    b.looseField("songScore", &P::songScore)
        .looseField("songHits", &P::songHits)
        .looseField("songMisses", &P::songMisses)
        .looseField("ghostMisses", &P::ghostMisses)
        .looseField("scoreTxt", &P::scoreTxt, REQUIRED, "FlxText")
        .looseField("timeTxt", &P::timeTxt, REQUIRED, "FlxText");
    info.addMember(opaque("scoreTxtTween", &P::scoreTxtTween, "FlxTween"));
    b.looseField("defaultCamZoom", &P::defaultCamZoom)
        .looseField("inCutscene", &P::inCutscene)
        .looseField("songLength", &P::songLength)
        .looseField("storyDifficultyText", &P::storyDifficultyText)
        .looseField("detailsText", &P::detailsText)
        .looseField("detailsPausedText", &P::detailsPausedText);
    {
        // The list holds `PlayScriptHost` pointers, which have to be cast in both directions: to
        // `Reflectable` on the way out and back to the host type on the way in.
        Member m;
        m.name = "luaArray";
        m.type = "array";
        m.get = [](void* self, const Place&) {
            Value out = Value::array();
            // One element is pushed for each host, even when the cast gives a null pointer, so the
            // array's length still tells a script how many hosts are running.
            for (const auto& host : static_cast<P*>(self)->luaArray)
                out.getArray()->push_back(Value::object(std::dynamic_pointer_cast<Reflectable>(host)));
            return out;
        };
        m.set = [](void* self, const Value& v) -> std::optional<std::string> {
            auto a = v.getArray();
            if (!a) return "cannot set luaArray: " + reflect_detail::expected("an array", v);
            std::vector<std::shared_ptr<PlayScriptHost>> hosts;
            // Elements that are not script hosts are dropped, so an array of three with one null
            // leaves two. This differs from `eventNotes`, which keeps a place for every element. A
            // non-array value is refused before this point.
            for (const auto& e : *a)
                if (auto host = std::dynamic_pointer_cast<PlayScriptHost>(e.getObject()))
                    hosts.push_back(host);
            static_cast<P*>(self)->luaArray = std::move(hosts);
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    // `keysPressed` is a fixed array of four flags, so it is copied into a vector for reading.
    // Setting one element of the copy does not press a key; the list has to be written back.
    b.property(
        "keysPressed",
        [](P& p) { return std::vector<bool>(std::begin(p.keysPressed), std::end(p.keysPressed)); },
        [](P& p, std::vector<bool> lanes) {
            for (size_t i = 0; i < 4; ++i) p.keysPressed[i] = i < lanes.size() && lanes[i];
        });
    // The list form above is strict; lanes come in by the loose rule instead.
    {
        // Copies the member registered just above so that its getter is kept, then adds it again
        // under the same name with another setter. The lookup is dereferenced unchecked, so this
        // block must stay after the `property` call.
        Member m = *info.findMember("keysPressed");
        m.type = "array";
        m.set = [](void* self, const Value& v) -> std::optional<std::string> {
            const auto lanes = LooseConvert<std::vector<bool>>::from(v);
            // All four lanes are written each time. A list of `[true]` presses lane 0 and releases
            // lanes 1 to 3, an empty list releases all, and elements past the fourth are ignored.
            for (size_t i = 0; i < 4; ++i)
                static_cast<P*>(self)->keysPressed[i] = i < lanes.size() && lanes[i];
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    // Methods given as member pointers leave argument conversion to the builder. Those written as
    // lambdas take the raw argument list, because they need objects, defaults or records that are
    // handled by hand.
    b.looseField("boyfriendIdleTime", &P::boyfriendIdleTime)
        .looseField("boyfriendIdled", &P::boyfriendIdled)
        .looseField("luaDebugGroup", &P::luaDebugGroup, REQUIRED, "FlxTypedGroup")
        .looseField("introSoundsSuffix", &P::introSoundsSuffix)
        .method("create", [](P&, const std::vector<Value>&) { return lifecycleRefused("create"); })
        .method("addTextToDebug", &P::addTextToDebug)
        .method("reloadHealthBarColors", &P::reloadHealthBarColors)
        .method("addCharacterToList", &P::addCharacterToList)
        .method("startCharacterPos",
                [](P& p, const std::vector<Value>& args) {
                    // Without a `Character` as first argument the call does nothing and reports no
                    // error. The second argument counts as false when left out.
                    if (auto c = objectArg<Character>(args, 0))
                        p.startCharacterPos(*c, args.size() > 1 && LooseConvert<bool>::from(args[1]));
                })
        .method("startVideo", &P::startVideo)
        .looseField("dialogueCount", &P::dialogueCount)
        .method(
            "startDialogue",
            [](P& p, const std::vector<Value>& args) {
                // Stays null when the first argument is missing, is no record or does not parse.
                // `startDialogue` is called in each of those cases with the null pointer, so it is
                // the screen that decides what follows.
                std::shared_ptr<DialogueFile> file;
                if (!args.empty() && args[0].isRecord())
                    if (auto parsed = DialogueFile::fromJson(ScriptRecord::toJson(args[0]), "startDialogue"))
                        file = std::make_shared<DialogueFile>(std::move(*parsed));
                p.startDialogue(file, args.size() > 1 ? LooseConvert<std::string>::from(args[1]) : "");
            })
        .method("schoolIntro", &P::schoolIntro);
    // Scripts see these two timers as null at all times. Writing null drops the screen's reference
    // to the timer.
    info.addMember(opaque("startTimer", &P::startTimer, "FlxTimer"));
    info.addMember(opaque("finishTimer", &P::finishTimer, "FlxTimer"));
    b.looseField("countDownSprites", &P::countDownSprites)
        .method("startCountdown", &P::startCountdown)
        .method("startNextDialogue", &P::startNextDialogue)
        .method("skipDialogue", &P::skipDialogue)
        .looseField("previousFrameTime", &P::previousFrameTime)
        .looseField("lastReportedPlayheadPosition", &P::lastReportedPlayheadPosition)
        .looseField("songTime", &P::songTime)
        .method("startSong", &P::startSong)
        .looseField("debugNum", &P::debugNum)
        .looseField("noteTypeMap", &P::noteTypeMap)
        .looseField("eventPushedMap", &P::eventPushedMap)
        .method("generateSong", &P::generateSong)
        .method("eventPushed",
                [](P& p, const std::vector<Value>& args) {
                    // Called without an argument, this passes a default event on instead of
                    // skipping the call. The same holds for `eventNoteEarlyTrigger` and for either
                    // side of `sortByTime`.
                    p.eventPushed(eventFrom(args.empty() ? Value() : args[0]));
                })
        .method("eventNoteEarlyTrigger",
                [](P& p, const std::vector<Value>& args) {
                    return Value(p.eventNoteEarlyTrigger(eventFrom(args.empty() ? Value() : args[0])));
                })
        .method("sortByShit",
                [](P&, const std::vector<Value>& args) -> Value {
                    // Both arguments must be notes, since the comparison takes references. If
                    // either is missing or of another class the result is null, not 0, so a script
                    // can tell "not comparable" from "equal".
                    auto a = objectArg<Note>(args, 0), c = objectArg<Note>(args, 1);
                    if (!a || !c) return {};
                    return PlayState::sortByShit(*a, *c);
                })
        .method("sortByTime",
                [](P& p, const std::vector<Value>& args) {
                    // Events have no identity to lose, so both sides are rebuilt from arrays for
                    // the comparison. A side left out is compared with the default event's values.
                    return Value(p.sortByTime(eventFrom(args.empty() ? Value() : args[0]),
                                              eventFrom(args.size() > 1 ? args[1] : Value())));
                })
        .method("generateStaticArrows", &P::generateStaticArrows)
        .method("openSubState", &P::openSubState)
        .method("closeSubState", &P::closeSubState)
        .method("onFocus", &P::onFocus)
        .method("onFocusLost", &P::onFocusLost)
        .method("resyncVocals", &P::resyncVocals)
        .looseField("paused", &P::paused)
        .looseField("startedCountdown", &P::startedCountdown)
        .looseField("canPause", &P::canPause);
    info.addMember(stageSlot("convoySpeed"));
    // `update` keeps its place among the functions and can be looked up by name, but only the game
    // steps the screen.
    b.method("update", [](P&, const std::vector<Value>&) { return lifecycleRefused("update"); })
        .looseField("isDead", &P::isDead)
        .method("doDeathCheck", &P::doDeathCheck)
        .method("checkEventNote", &P::checkEventNote)
        .method("getControl", &P::getControl)
        .method("triggerEventNote", &P::triggerEventNote)
        .method("moveCameraSection", &P::moveCameraSection);
    info.addMember(opaque("cameraTwn", &P::cameraTwn, "FlxTween"));
    b.method("moveCamera", &P::moveCamera)
        .method("tweenCamIn", &P::tweenCamIn)
        .method("snapCamFollowToPos", &P::snapCamFollowToPos)
        .method("finishSong", &P::finishSong)
        .looseField("transitioning", &P::transitioning)
        .method("endSong", &P::endSong)
        .looseField("achievementObj", &P::achievementObj, OPTIONAL, "AchievementObject")
        .method("startAchievement", &P::startAchievement)
        .method("achievementEnd", &P::achievementEnd)
        .method("KillNotes", &P::KillNotes)
        .method("popUpScore",
                [](P& p, const std::vector<Value>& args) {
                    // The note handlers from here on skip the call silently when the argument is
                    // no note. Some take a reference and some the shared pointer, which is why the
                    // dereference is there in one and absent in another.
                    if (auto n = objectArg<Note>(args, 0)) p.popUpScore(*n);
                })
        .method("keyShit", &P::keyShit)
        .method("ghostMiss", &P::ghostMiss)
        .method("noteMiss",
                [](P& p, const std::vector<Value>& args) {
                    if (auto n = objectArg<Note>(args, 0)) p.noteMiss(n);
                })
        .method("noteMissPress",
                [](P& p, const std::vector<Value>& args) {
                    // A missing lane is the down lane, as when the game calls it without one.
                    const int lane = args.empty() || args[0].isNull() ? 1 : LooseConvert<int>::from(args[0]);
                    // Lane 0 is a real lane and passes through unchanged; only a missing or null
                    // one becomes 1. The second argument is false when left out.
                    p.noteMissPress(lane, args.size() > 1 && LooseConvert<bool>::from(args[1]));
                })
        .method("goodNoteHit",
                [](P& p, const std::vector<Value>& args) {
                    if (auto n = objectArg<Note>(args, 0)) p.goodNoteHit(n);
                })
        .method("spawnNoteSplashOnNote",
                [](P& p, const std::vector<Value>& args) {
                    if (auto n = objectArg<Note>(args, 0)) p.spawnNoteSplashOnNote(*n);
                })
        .method("spawnNoteSplash", [](P& p, const std::vector<Value>& args) {
            // Missing numbers are turned into null and then go through the loose conversion, so a
            // short argument list still makes a splash.
            auto arg = [&](size_t i) { return i < args.size() ? args[i] : Value(); };
            // The note is optional here, so unlike in `spawnNoteSplashOnNote` the call goes ahead
            // without one and passes a null pointer. The local shared pointer keeps a given note
            // alive while the raw pointer is in use.
            auto note = objectArg<Note>(args, 3);
            p.spawnNoteSplash(LooseConvert<double>::from(arg(0)), LooseConvert<double>::from(arg(1)),
                              LooseConvert<int>::from(arg(2)), note.get());
        });
    for (const char* name :
         {"fastCarCanDrive", "resetFastCar", "carTimer", "fastCarDrive", "trainMoving", "trainFrameTiming",
          "trainCars", "trainFinishing", "trainCooldown", "trainStart", "startedMoving", "updateTrainPos",
          "trainReset", "lightningStrikeShit", "killHenchmen", "resetConvoyKill"})
        info.addMember(stageSlot(name));
    b.looseField("preventLuaRemove", &P::preventLuaRemove)
        .method("destroy", [](P&, const std::vector<Value>&) { return lifecycleRefused("destroy"); })
        .method("cancelFadeTween", &P::cancelFadeTween)
        .method("removeLua",
                [](P& p, const std::vector<Value>& args) {
                    // `host` holds a reference for the length of the call. If `removeLua` drops
                    // the screen's own reference, the object still exists until the call has
                    // returned, which matters because only a raw pointer is passed.
                    if (auto host = objectArg<PlayScriptHost>(args, 0)) p.removeLua(host.get());
                })
        .looseField("lastStepHit", &P::lastStepHit)
        .method("stepHit", &P::stepHit);
    // Single slots, set between the step and beat members because that is where these two names
    // stand in the order.
    info.addMember(stageSlot("lightningStrikeBeat"));
    info.addMember(stageSlot("lightningOffset"));
    b.looseField("lastBeatHit", &P::lastBeatHit)
        .method("beatHit", &P::beatHit)
        .method("callOnLuas",
                [](P& p, const std::vector<Value>& args) {
                    // The arguments are copied out of the script's array, so a hook that changes
                    // that array during the call does not disturb the list being passed. A second
                    // argument that is no array counts as no arguments: a single value 5 must be
                    // given as `[5]`.
                    std::vector<Value> hookArgs;
                    if (args.size() > 1)
                        if (auto a = args[1].getArray()) hookArgs = *a;
                    return p.callOnLuas(args.empty() ? "" : LooseConvert<std::string>::from(args[0]),
                                        hookArgs);
                })
        .method("setOnLuas",
                [](P& p, const std::vector<Value>& args) {
                    // A missing value is passed on as null, so naming a variable alone sets it to
                    // null in the scripts instead of leaving it unchanged.
                    p.setOnLuas(args.empty() ? "" : LooseConvert<std::string>::from(args[0]),
                                args.size() > 1 ? args[1] : Value());
                })
        .method("StrumPlayAnim", &P::StrumPlayAnim)
        .looseField("ratingString", &P::ratingString)
        .looseField("ratingPercent", &P::ratingPercent)
        .method("RecalculateRating", &P::RecalculateRating)
        .method("checkForAchievement", [](P& p, const std::vector<Value>& args) -> Value {
            // The result is empty when no achievement was found, which scripts see as null. The
            // names to check come in as a loosely converted list, and a missing list is converted
            // from null.
            auto id = p.checkForAchievement(
                LooseConvert<std::vector<std::string>>::from(args.empty() ? Value() : args[0]));
            return id ? Value(*id) : Value();
        });
    info.addMember(stageSlot("curLight"));
    b.looseField("curLightEvent", &P::curLightEvent);
}

// Static members are registered under the same class name in a second builder. Their accessors
// ignore the instance pointer and work on `PlayStateStatics`, so they can be used when no screen
// exists.
void registerStaticTable() {
    using S = PlayStateStatics;
    ClassBuilder<PlayState> b("PlayState");
    auto& info = b.info();
    // Builds one static member from the address of a variable, with the type deduced from the
    // pointer. The lambdas keep that address for good, so it must belong to a static variable;
    // passing a local or an instance field would leave it dangling.
    auto loose = [&info](const std::string& name, auto* ptr) {
        using U = std::remove_pointer_t<decltype(ptr)>;
        Member m;
        m.name = name;
        m.isStatic = true;
        m.type = LooseConvert<U>::typeName();
        m.get = [ptr](void*, const Place&) { return ValueConvert<U>::to(*ptr); };
        // No value is refused: whatever comes in is converted and stored. Members that must reject
        // something are therefore written out by hand below instead of going through `loose`.
        m.set = [ptr](void*, const Value& v) -> std::optional<std::string> {
            *ptr = LooseConvert<U>::from(v);
            return std::nullopt;
        };
        info.addMember(std::move(m));
    };
    loose("STRUM_X", &S::STRUM_X);
    loose("STRUM_X_MIDDLESCROLL", &S::STRUM_X_MIDDLESCROLL);
    {
        // Each row crosses as `[name, bound]` in table order. The array is a copy, so a changed
        // bound takes effect only when the whole table is assigned.
        Member m;
        m.name = "ratingStuff";
        m.isStatic = true;
        m.type = "array";
        m.get = [](void*, const Place&) {
            Value rows = Value::array();
            for (const auto& row : S::ratingStuff)
                rows.getArray()->push_back(Value::array({row.name, row.bound}));
            return rows;
        };
        m.set = [](void*, const Value& v) -> std::optional<std::string> {
            auto a = v.getArray();
            if (!a)
                return "cannot set ratingStuff: " + reflect_detail::expected("an array of [name, bound]", v);
            std::vector<RatingRow> rows;
            for (const auto& e : *a) {
                auto row = e.getArray();
                // Starts from the row's defaults and fills in only what is present. From
                // `[["Good", 0.8], ["Bad"]]` the second row gets its name and keeps the default
                // bound; an element that is no array gives a fully default row and still counts.
                RatingRow r;
                if (row && !row->empty()) r.name = LooseConvert<std::string>::from((*row)[0]);
                if (row && row->size() > 1) r.bound = LooseConvert<double>::from((*row)[1]);
                rows.push_back(std::move(r));
            }
            S::ratingStuff = std::move(rows);
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    loose("curStage", &S::curStage);
    loose("isPixelStage", &S::isPixelStage);
    {
        // The chart crosses as JSON, so a script works on a copy and has to assign the record
        // back. With no chart loaded the read is null.
        Member m;
        m.name = "SONG";
        m.isStatic = true;
        m.type = "record";
        m.get = [](void*, const Place&) {
            return S::SONG ? ScriptRecord::fromJson(S::SONG->json()) : Value();
        };
        m.set = [](void*, const Value& v) -> std::optional<std::string> {
            // Null is accepted before the record test because clearing the chart is a legal write.
            // Any other value that is no record is refused and the current chart stays.
            if (v.isNull()) {
                S::SONG.reset();
                return std::nullopt;
            }
            if (!v.isRecord()) return "cannot set SONG: " + reflect_detail::expected("a chart record", v);
            // A new `SongFile` replaces the pointer and the old one is not edited, so anything
            // still holding the former chart keeps it unchanged.
            S::SONG = std::make_shared<SongFile>(ScriptRecord::toJson(v));
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    loose("isStoryMode", &S::isStoryMode);
    loose("storyWeek", &S::storyWeek);
    loose("storyPlaylist", &S::storyPlaylist);
    loose("storyDifficulty", &S::storyDifficulty);
    {
        // The point handed to the next song is the screen's own; a script can only drop it.
        Member m;
        m.name = "prevCamFollow";
        m.isStatic = true;
        m.type = "FlxPoint";
        m.get = [](void*, const Place&) { return Value(); };
        // The written value is not looked at. Assigning anything, even a point, empties the
        // pointer and reports success.
        m.set = [](void*, const Value&) -> std::optional<std::string> {
            S::prevCamFollow.reset();
            return std::nullopt;
        };
        info.addMember(std::move(m));
    }
    // In contrast to `prevCamFollow`, this object is shared with scripts as it is. Reads hand out
    // the same object, so moving it moves the one the next song gets, and a write replaces it.
    b.staticProperty(
        "prevCamFollowPos", [] { return S::prevCamFollowPos; },
        [](std::shared_ptr<FlxObject> o) { S::prevCamFollowPos = std::move(o); });
    loose("resetSpriteCache", &S::resetSpriteCache);
    loose("practiceMode", &S::practiceMode);
    loose("usedPractice", &S::usedPractice);
    loose("changedDifficulty", &S::changedDifficulty);
    loose("cpuControlled", &S::cpuControlled);
    loose("campaignScore", &S::campaignScore);
    loose("campaignMisses", &S::campaignMisses);
    loose("seenCutscene", &S::seenCutscene);
    loose("deathCounter", &S::deathCounter);
    loose("daPixelZoom", &S::daPixelZoom);
}

}  // namespace

// The function-local static makes the tables once, however often this is called, and the language
// guards its initialisation between threads. Running it again would add the null stage slots anew
// over members the stages have filled in, so stages must register after this call and the guard
// must stay.
void PlayState::registerMembers() {
    static const bool registered = [] {
        registerInstanceTable();
        registerStaticTable();
        return true;
    }();
    (void)registered;
}
