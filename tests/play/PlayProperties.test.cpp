// The names scripts see on the play screen: every entry of the table by its kind and type, the
// loose conversions of writes, refusals, and the statics of the class "PlayState".
#include "PlayFixture.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/Note.hpp"
#include "play/stages/SpookyStage.hpp"
#include "reflect/ClassInfo.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Registry.hpp"

// Failures print the value's text rather than its bytes.
void PrintTo(const Value& v, std::ostream* out) {
    *out << v.toString();
}

namespace {

// The type text picks the branch a name takes in the write test: a key of CONVERSIONS gets that
// kind's values, "array", "map" and "record" get a number, "function" must refuse, and what is
// left is taken as a class name. The same text is compared with Member::type, so its spelling has
// to match the registry exactly.
struct Entry {
    const char* name;
    const char* type;  // "function", a value kind, or the class a member holds
};

// In the order the class declares its instance names.
const std::vector<Entry> TABLE = {
    {"modchartTweens", "map"},
    {"modchartSprites", "map"},
    {"modchartTimers", "map"},
    {"modchartSounds", "map"},
    {"isCameraOnForcedPos", "Bool"},
    {"boyfriendMap", "map"},
    {"dadMap", "map"},
    {"gfMap", "map"},
    {"BF_X", "Float"},
    {"BF_Y", "Float"},
    {"DAD_X", "Float"},
    {"DAD_Y", "Float"},
    {"GF_X", "Float"},
    {"GF_Y", "Float"},
    {"boyfriendGroup", "FlxTypedSpriteGroup"},
    {"dadGroup", "FlxTypedSpriteGroup"},
    {"gfGroup", "FlxTypedSpriteGroup"},
    {"vocals", "FlxSound"},
    {"dad", "Character"},
    {"gf", "Character"},
    {"boyfriend", "Boyfriend"},
    {"notes", "FlxTypedGroup"},
    {"unspawnNotes", "array"},
    {"eventNotes", "array"},
    {"strumLine", "FlxSprite"},
    {"camFollow", "FlxPoint"},
    {"camFollowPos", "FlxObject"},
    {"strumLineNotes", "FlxTypedGroup"},
    {"opponentStrums", "FlxTypedGroup"},
    {"playerStrums", "FlxTypedGroup"},
    {"grpNoteSplashes", "FlxTypedGroup"},
    {"camZooming", "Bool"},
    {"curSong", "String"},
    {"gfSpeed", "Int"},
    {"health", "Float"},
    {"combo", "Int"},
    {"healthBarBG", "AttachedSprite"},
    {"healthBar", "FlxBar"},
    {"songPercent", "Float"},
    {"timeBarBG", "AttachedSprite"},
    {"timeBar", "FlxBar"},
    {"generatedMusic", "Bool"},
    {"endingSong", "Bool"},
    {"startingSong", "Bool"},
    {"updateTime", "Bool"},
    {"botplaySine", "Float"},
    {"botplayTxt", "FlxText"},
    {"iconP1", "HealthIcon"},
    {"iconP2", "HealthIcon"},
    {"camHUD", "FlxCamera"},
    {"camGame", "FlxCamera"},
    {"camOther", "FlxCamera"},
    {"cameraSpeed", "Float"},
    {"dialogue", "array"},
    {"dialogueJson", "record"},
    {"halloweenBG", "BGSprite"},
    {"halloweenWhite", "BGSprite"},
    {"harborCityLights", "FlxTypedGroup"},
    {"harborTrain", "BGSprite"},
    {"blackoutLightsBlack", "ModchartSprite"},
    {"blackoutLightsBlackTween", "FlxTween"},
    {"harborCityLightsEvent", "FlxTypedGroup"},
    {"harborCityLightsEventTween", "FlxTween"},
    {"trainSound", "FlxSound"},
    {"convoyKillingState", "Int"},
    {"convoy", "BGSprite"},
    {"convoyMetalPole", "BGSprite"},
    {"convoyLight", "BGSprite"},
    {"convoyCorpse", "BGSprite"},
    {"convoyCorpseTwo", "BGSprite"},
    {"bgConvoy", "BGSprite"},
    {"grpConvoyParticles", "FlxTypedGroup"},
    {"grpConvoyDancers", "FlxTypedGroup"},
    {"fastCar", "BGSprite"},
    {"upperBoppers", "BGSprite"},
    {"bottomBoppers", "BGSprite"},
    {"santa", "BGSprite"},
    {"heyTimer", "Float"},
    {"bgGirls", "BackgroundGirls"},
    {"wiggleShit", "WiggleEffect"},
    {"bgGhouls", "BGSprite"},
    {"songScore", "Int"},
    {"songHits", "Int"},
    {"songMisses", "Int"},
    {"ghostMisses", "Int"},
    {"scoreTxt", "FlxText"},
    {"timeTxt", "FlxText"},
    {"scoreTxtTween", "FlxTween"},
    {"defaultCamZoom", "Float"},
    {"inCutscene", "Bool"},
    {"songLength", "Float"},
    {"storyDifficultyText", "String"},
    {"detailsText", "String"},
    {"detailsPausedText", "String"},
    {"luaArray", "array"},
    {"keysPressed", "array"},
    {"boyfriendIdleTime", "Float"},
    {"boyfriendIdled", "Bool"},
    {"luaDebugGroup", "FlxTypedGroup"},
    {"introSoundsSuffix", "String"},
    {"create", "function"},
    {"addTextToDebug", "function"},
    {"reloadHealthBarColors", "function"},
    {"addCharacterToList", "function"},
    {"startCharacterPos", "function"},
    {"startVideo", "function"},
    {"dialogueCount", "Int"},
    {"startDialogue", "function"},
    {"schoolIntro", "function"},
    {"startTimer", "FlxTimer"},
    {"finishTimer", "FlxTimer"},
    {"countDownSprites", "array"},
    {"startCountdown", "function"},
    {"startNextDialogue", "function"},
    {"skipDialogue", "function"},
    {"previousFrameTime", "Int"},
    {"lastReportedPlayheadPosition", "Int"},
    {"songTime", "Float"},
    {"startSong", "function"},
    {"debugNum", "Int"},
    {"noteTypeMap", "map"},
    {"eventPushedMap", "map"},
    {"generateSong", "function"},
    {"eventPushed", "function"},
    {"eventNoteEarlyTrigger", "function"},
    {"sortByShit", "function"},
    {"sortByTime", "function"},
    {"generateStaticArrows", "function"},
    {"openSubState", "function"},
    {"closeSubState", "function"},
    {"onFocus", "function"},
    {"onFocusLost", "function"},
    {"resyncVocals", "function"},
    {"paused", "Bool"},
    {"startedCountdown", "Bool"},
    {"canPause", "Bool"},
    {"convoySpeed", "Float"},
    {"update", "function"},
    {"isDead", "Bool"},
    {"doDeathCheck", "function"},
    {"checkEventNote", "function"},
    {"getControl", "function"},
    {"triggerEventNote", "function"},
    {"moveCameraSection", "function"},
    {"cameraTwn", "FlxTween"},
    {"moveCamera", "function"},
    {"tweenCamIn", "function"},
    {"snapCamFollowToPos", "function"},
    {"finishSong", "function"},
    {"transitioning", "Bool"},
    {"endSong", "function"},
    {"achievementObj", "AchievementObject"},
    {"startAchievement", "function"},
    {"achievementEnd", "function"},
    {"KillNotes", "function"},
    {"popUpScore", "function"},
    {"keyShit", "function"},
    {"ghostMiss", "function"},
    {"noteMiss", "function"},
    {"noteMissPress", "function"},
    {"goodNoteHit", "function"},
    {"spawnNoteSplashOnNote", "function"},
    {"spawnNoteSplash", "function"},
    {"fastCarCanDrive", "Bool"},
    {"resetFastCar", "function"},
    {"carTimer", "FlxTimer"},
    {"fastCarDrive", "function"},
    {"trainMoving", "Bool"},
    {"trainFrameTiming", "Float"},
    {"trainCars", "Int"},
    {"trainFinishing", "Bool"},
    {"trainCooldown", "Int"},
    {"trainStart", "function"},
    {"startedMoving", "Bool"},
    {"updateTrainPos", "function"},
    {"trainReset", "function"},
    {"lightningStrikeShit", "function"},
    {"killHenchmen", "function"},
    {"resetConvoyKill", "function"},
    {"preventLuaRemove", "Bool"},
    {"destroy", "function"},
    {"cancelFadeTween", "function"},
    {"removeLua", "function"},
    {"lastStepHit", "Int"},
    {"stepHit", "function"},
    {"lightningStrikeBeat", "Int"},
    {"lightningOffset", "Int"},
    {"lastBeatHit", "Int"},
    {"beatHit", "function"},
    {"callOnLuas", "function"},
    {"setOnLuas", "function"},
    {"StrumPlayAnim", "function"},
    {"ratingString", "String"},
    {"ratingPercent", "Float"},
    {"RecalculateRating", "function"},
    {"checkForAchievement", "function"},
    {"curLight", "Int"},
    {"curLightEvent", "Int"},
};

// The statics test reads each of these from the class and writes the value straight back, so a
// name listed here has to accept its own current value. They stay out of TABLE, which holds the
// names of an instance.
const std::vector<std::string> STATICS = {"STRUM_X",          "STRUM_X_MIDDLESCROLL",
                                          "ratingStuff",      "curStage",
                                          "isPixelStage",     "SONG",
                                          "isStoryMode",      "storyWeek",
                                          "storyPlaylist",    "storyDifficulty",
                                          "prevCamFollow",    "prevCamFollowPos",
                                          "resetSpriteCache", "practiceMode",
                                          "usedPractice",     "changedDifficulty",
                                          "cpuControlled",    "campaignScore",
                                          "campaignMisses",   "seenCutscene",
                                          "deathCounter",     "daPixelZoom"};

// state_ and self_ hold the same screen, one as a typed pointer and one as a script value. A write
// through set can therefore be checked on state_, and a field changed on state_ shows up in get,
// as curStep = 12 does.
class PropertyTableTest : public PlayFixture {
protected:
    // The order matters: the content tree and the booted game come before play, and self_ wraps
    // whatever state_ holds at that moment, so it is made last. The chart's single section has no
    // notes, which keeps notes out of these tests.
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        boot();
        state_ = play(chart("Named", Json::Value::array({section(false, Json::Value::array())})));
        self_ = Value::object(state_);
    }

    Value get(const std::string& name) { return Reflect::getField(self_, name); }
    Result set(const std::string& name, const Value& v) { return Reflect::setField(self_, name, v); }

    std::shared_ptr<PlayState> state_;
    Value self_;
};

// Each written value and what a read gives back afterwards, per value kind.
struct Conversion {
    // The rows of one kind run in order on the same live member. After 2.5 the Float row writes
    // "7" and expects 0.0, so a text that does not fit has to reset the member and not leave 2.5
    // in it.
    Value written, read;
};
// An Int cuts fractions towards zero, so 2.9 gives 2 and -2.9 gives -2. A Bool acts as if it
// looked at the whole part alone: 0.5 is false, -1.5 is true. Texts are not parsed, so "5" gives
// 0, and true counts as 1 for an Int yet as 0.0 for a Float. The keys are the type names of TABLE.
const std::map<std::string, std::vector<Conversion>> CONVERSIONS = {
    {"Float", {{3, 3.0}, {2.5, 2.5}, {"7", 0.0}, {true, 0.0}, {Value(), 0.0}}},
    {"Int", {{2.9, 2}, {-2.9, -2}, {true, 1}, {false, 0}, {"5", 0}, {Value(), 0}}},
    {"Bool", {{0.5, false}, {2, true}, {-1.5, true}, {"yes", false}, {Value(), false}, {true, true}}},
    // The game's texts are never null: null stores the empty text.
    {"String", {{"text", "text"}, {5, "5"}, {true, "true"}, {2.5, "2.5"}, {Value(), ""}}},
};

}  // namespace

// The registry is compared with TABLE in two ways: the names in declaration order, which catches a
// member added, dropped or moved, and then the class and type of each name, which catches a member
// whose kind changed.
TEST_F(PropertyTableTest, EveryNameIsDeclaredInOrderWithItsKind) {
    const ClassInfo* info = Registry::find("PlayState");
    ASSERT_TRUE(info);
    std::vector<std::string> expected, listed;
    for (const Entry& e : TABLE)
        if (std::string(e.type) != "function") expected.push_back(e.name);
    std::vector<std::string> all;
    for (const Member* m : info->ownMembers()) {
        all.push_back(m->name);
        if (m->type != "function") listed.push_back(m->name);
    }
    EXPECT_EQ(listed, expected);
    // 135 fields and 63 functions make 198 names. Both totals are written out, so a new member
    // needs a row in TABLE and a change here: a field raises both numbers, a function just the
    // second.
    EXPECT_EQ(expected.size(), 135u);
    EXPECT_EQ(TABLE.size(), 198u);
    for (const Entry& e : TABLE) {
        SCOPED_TRACE(e.name);
        const Member* m = info->findMember(e.name);
        ASSERT_TRUE(m);
        // Pins the name to PlayState itself; a member of the same name declared by a base class
        // would fail here.
        EXPECT_EQ(m->declaringClass, info);
        EXPECT_EQ(m->type, e.type);
    }
    std::vector<std::string> order;
    for (const Entry& e : TABLE) order.push_back(e.name);
    EXPECT_EQ(all, order) << "functions stand among the members where the class declares them";
}

// Each name is given values that do not fit it. A bad write may end in an error, a converted value
// or an empty member, but a wrong object must never stay in the field, where later code would use
// it as the declared class.
TEST_F(PropertyTableTest, WritesConvertByTheMembersKindAndObjectsMustBeOfItsClass) {
    auto wrongFor = [](const std::string& type) -> Value {
        // An object of some other class: a note is no camera, a camera is nothing else here.
        if (type == "FlxCamera") return Value::ownedObject(std::make_shared<Note>(0, 0));
        return Value::ownedObject(std::make_shared<FlxCamera>());
    };
    for (const Entry& e : TABLE) {
        const std::string type = e.type;
        SCOPED_TRACE(e.name);
        // Read before any write, because it serves two ends: a function is compared with a second
        // read, and other members are put back from it at the end of the loop. An object member
        // that was null needs no restoring, since the write either fails or leaves it null.
        const Value before = get(e.name);
        if (type == "function") {
            EXPECT_TRUE(before.isFunction());
            EXPECT_FALSE(get(e.name) == before) << "a new function value on every read";
            Result r = set(e.name, 1);
            ASSERT_FALSE(r.isOk());
            // Writing to a function gives the same text as writing to an unknown name such as
            // "camhud", so the message does not tell a script which of the two it hit.
            EXPECT_EQ(r.error(), std::string("Invalid field:") + e.name);
            continue;
        }
        if (auto it = CONVERSIONS.find(type); it != CONVERSIONS.end()) {
            for (const Conversion& c : it->second) {
                EXPECT_TRUE(set(e.name, c.written).isOk()) << c.written.toString();
                // A text that may be unset (the rating's name) stores null as null.
                if (type == "String" && c.written.isNull() && get(e.name).isNull()) continue;
                EXPECT_EQ(get(e.name), c.read) << "written " << c.written.toString();
            }
        } else if (type == "array" || type == "map" || type == "record") {
            // A number is no list: refused, or stored as nothing; never half a list.
            Result r = set(e.name, 4);
            const Value after = get(e.name);
            EXPECT_TRUE(after.isNull() || after.isArray() || after.isRecord()) << after.toString();
            if (!r.isOk()) {
                // rfind with position 0 can match at the very start and nowhere else, so a result
                // of 0 means "begins with". The reason that follows the name is left open here.
                EXPECT_EQ(r.error().rfind("cannot set " + std::string(e.name), 0), 0u) << r.error();
            }
        } else {
            // An object member takes an object of its class only.
            Result r = set(e.name, wrongFor(type));
            const Value after = get(e.name);
            // Success is allowed on one condition: the member reads null afterwards. So the write
            // may drop the unfitting object, but it may not report success and keep it.
            if (r.isOk()) {
                EXPECT_TRUE(after.isNull());
            } else {
                EXPECT_EQ(r.error().rfind("cannot set " + std::string(e.name), 0), 0u) << r.error();
            }
        }
        // Back as it was, so that the screen can still be torn down.
        if (!before.isNull() || type == "String") set(e.name, before);
    }
}

// These members have to stay filled while the screen runs, so null is refused and the old value
// must survive the refusal. halloweenBG at the end is the contrast: it takes a prop and then null.
TEST_F(PropertyTableTest, RequiredMembersRefuseToBeEmptiedAndSubclassesAreWelcome) {
    for (const char* name :
         {"boyfriend", "dad", "gf", "notes", "camHUD", "camGame", "playerStrums", "luaArray"}) {
        SCOPED_TRACE(name);
        const Value before = get(name);
        Result r = set(name, Value());
        EXPECT_FALSE(r.isOk());
        EXPECT_EQ(r.error().rfind("cannot set " + std::string(name), 0), 0u) << r.error();
        // An array is compared by its length, which shows that the refused write did not empty it;
        // the other members are compared as values.
        if (before.isArray())
            EXPECT_EQ(get(name).getArray()->size(), before.getArray()->size());
        else
            EXPECT_EQ(get(name), before);
    }
    // A stage prop is no player character; a player character is a character.
    auto prop = std::make_shared<BGSprite>("prop");
    // The prop is not null, so this refusal comes from the class check and not from the rule
    // against emptying.
    EXPECT_FALSE(set("boyfriend", Value::ownedObject(prop)).isOk());
    // Kept to undo the next write. Without the restore one character would stand in both the dad
    // and the boyfriend role for the rest of the screen's life.
    auto dad = state_->dad;
    EXPECT_TRUE(set("dad", Value::object(state_->boyfriend)).isOk());
    // The cast brings both pointers to one type; equality then shows that the same object was
    // stored and not a copy.
    EXPECT_EQ(state_->dad, std::static_pointer_cast<Character>(state_->boyfriend));
    state_->dad = dad;
    EXPECT_TRUE(set("halloweenBG", Value::ownedObject(prop)).isOk());
    // The name is listed for PlayState, but the object sits in the SpookyStage, so the check reads
    // it there. A write that stopped at the screen would never reach the stage's code.
    EXPECT_EQ(state_->builtInStage<SpookyStage>().halloweenBG, prop);
    EXPECT_TRUE(set("halloweenBG", Value()).isOk());
}

TEST_F(PropertyTableTest, UnknownNamesFallThroughTheBaseClassesAndStaticsLiveOnTheClass) {
    EXPECT_TRUE(get("camhud").isNull()) << "names match case and all";
    Result r = set("camhud", 1);
    ASSERT_FALSE(r.isOk());
    EXPECT_EQ(r.error(), "Invalid field:camhud");
    r = set("controls", 1);
    ASSERT_FALSE(r.isOk());
    // The message has to mention the name, while its wording is left open, unlike the exact text
    // asked for "camhud".
    EXPECT_NE(r.error().find("controls"), std::string::npos) << r.error();
    state_->curStep = 12;
    // curStep and members are not in TABLE, so these two reads succeed only if the lookup goes on
    // past PlayState's own names.
    EXPECT_EQ(get("curStep"), Value(12));
    EXPECT_TRUE(get("members").isArray());

    // Set to true so that the null read through the instance below cannot be put down to an empty
    // static. SONG is filled too, by the chart played in SetUp.
    PlayState::isStoryMode = true;
    EXPECT_TRUE(get("SONG").isNull());
    EXPECT_TRUE(get("isStoryMode").isNull());
    EXPECT_EQ(Reflect::getStatic("PlayState", "isStoryMode"), Value(true));
    // The path goes on past the static: SONG is found on the class, then song on the chart it
    // holds.
    EXPECT_EQ(Reflect::getStatic("PlayState", "SONG.song"), Value("Named"));
    for (const auto& name : STATICS) {
        SCOPED_TRACE(name);
        const Value before = Reflect::getStatic("PlayState", name);
        Result r = Reflect::setStatic("PlayState", name, before);
        EXPECT_TRUE(r.isOk()) << r.error();
    }
    // Statics convert like instance members: 2.9 is cut to 2, 0.5 becomes false and 7 becomes the
    // text "7".
    EXPECT_TRUE(Reflect::setStatic("PlayState", "storyWeek", 2.9).isOk());
    EXPECT_EQ(PlayState::storyWeek, 2);
    EXPECT_TRUE(Reflect::setStatic("PlayState", "cpuControlled", 0.5).isOk());
    EXPECT_FALSE(PlayState::cpuControlled);
    EXPECT_TRUE(Reflect::setStatic("PlayState", "curStage", 7).isOk());
    EXPECT_EQ(PlayState::curStage, "7");
    EXPECT_TRUE(Reflect::getStatic("PlayState", "noSuchStatic").isNull());
}

TEST_F(PropertyTableTest, FunctionValuesCallTheScreenButNeverItsLifecycle) {
    // Reading endSong twice gives two values; either one ends the song.
    Value first = get("endSong"), second = get("endSong");
    ASSERT_TRUE(first.isFunction());
    first.call({});
    EXPECT_TRUE(state_->endingSong);
    EXPECT_TRUE(Reflect::callMethod(self_, "snapCamFollowToPos", {10, 20.5}).isOk());
    EXPECT_DOUBLE_EQ(state_->camFollow->x, 10);
    // One coordinate is read from each object, 10 as x on camFollow and 20.5 as y on camFollowPos.
    // Both therefore have to move, and the two arguments must not be swapped.
    EXPECT_DOUBLE_EQ(state_->camFollowPos->y, 20.5);
    // An unknown control is answered with false inside a successful Result, not with an error.
    EXPECT_EQ(Reflect::callMethod(self_, "getControl", {"NOT_A_CONTROL"}).value(), Value(false));
    // The screen's own life belongs to the game: a script cannot rebuild, step or tear it down.
    const size_t members = state_->members.size();
    for (const char* name : {"create", "update", "destroy"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(get(name).isFunction());
        // The two ways in refuse differently: callMethod reports a failure in its Result, while
        // calling the function value just gives null.
        EXPECT_FALSE(Reflect::callMethod(self_, name, {0.5}).isOk());
        EXPECT_TRUE(get(name).call({0.5}).isNull());
    }
    // A refusal alone would not prove that nothing ran. The member count and the exists flag are
    // compared as well, as traces that a rebuild or a teardown could leave.
    EXPECT_EQ(state_->members.size(), members);
    EXPECT_TRUE(state_->exists);
}
