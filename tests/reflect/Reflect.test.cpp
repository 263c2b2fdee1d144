/*
 * Drives Reflect over a small set of registered classes and checks both what it returns and what
 * it does to the C++ fields behind it. A Screen owns a Dancer, a group of Dancers, a script array
 * and a script record, so dotted paths can cross each kind of step. The classes are registered
 * once per process, while each fixture test gets its own Screen with three notes. Three outcomes
 * recur: a value or accepted write, an error text for a refused write, and a silent success when
 * the target is null.
 */
#include "reflect/Reflect.hpp"

#include <gtest/gtest.h>

#include "core/FlxObject.hpp"
#include "core/FlxObjectMembers.hpp"
#include "core/FlxState.hpp"
#include "core/FlxTypedGroup.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {

// Reached through a pointer that may be null, as a sprite's current animation is.
struct Clip {
    std::string name;
    int curFrame = 0;
};

// Holds one member of each kind the conversions have to handle: an int, a string, an unsigned
// color, a raw pointer and a getter and setter pair.
class Dancer : public FlxObject {
public:
    int misses = 0;
    std::string songName;
    uint32_t color = 0xFFFFFFFF;
    // Does not own the Clip. Whoever sets it must clear it before the Clip goes away.
    Clip* curClip = nullptr;

    double zoom() const { return zoom_; }
    void setZoom(double z) {
        zoom_ = z;
        ++zoomWrites;
    }
    // Counts calls to setZoom, which lets a test tell a write through the setter from one that
    // only changes the stored number.
    int zoomWrites = 0;

private:
    double zoom_ = 1.0;
};

class Screen : public FlxState {
public:
    std::shared_ptr<Dancer> boyfriend = std::make_shared<Dancer>();
    std::shared_ptr<FlxTypedGroup<Dancer>> notes = std::make_shared<FlxTypedGroup<Dancer>>();
    // Each entry: [time, lane, name], as chart events are kept.
    Value eventNotes = Value::array({Value::array({100, 0, "Hey!"}), Value::array({200, 1, "Flash"})});
    Value extra = Value::record();
};

// Static members keep their values from one test to the next, so a test that depends on one sets
// it first.
struct Prefs {
    static inline bool downScroll = false;
    static inline int framerate = 60;
};

// The static initializer runs the lambda on the first call only, so SetUp can call this for each
// test without registering a class twice. FlxObject goes first because Dancer names it as its
// parent.
void registerFixture() {
    static const bool once = [] {
        registerFlxObjectMembers();
        ClassBuilder<Clip>("Clip").field("name", &Clip::name).field("curFrame", &Clip::curFrame);
        // curClip is reached through a function that is given the Dancer and returns the pointer
        // it holds at that moment, so a later change of the pointer is seen without registering
        // again.
        ClassBuilder<Dancer>("Dancer")
            .parent("FlxObject")
            .field("misses", &Dancer::misses)
            .field("songName", &Dancer::songName)
            .field("color", &Dancer::color)
            .property("zoom", &Dancer::zoom, &Dancer::setZoom)
            .subVia(
                "curClip", [](Dancer& d) { return d.curClip; }, "Clip");
        ClassBuilder<Screen>("Screen")
            .parent("FlxState")
            .field("boyfriend", &Screen::boyfriend)
            .field("notes", &Screen::notes, Access::ReadOnly)
            .field("eventNotes", &Screen::eventNotes)
            .field("extra", &Screen::extra);
        // Read-only binds scripts alone; C++ code can still assign downScroll directly, as the
        // statics test does.
        ClassBuilder<Prefs>("game.Prefs")
            .staticField("downScroll", &Prefs::downScroll, Access::ReadOnly)
            .staticField("framerate", &Prefs::framerate);
        return true;
    }();
    (void)once;
}

class ReflectTest : public ::testing::Test {
protected:
    // The screen is already built by its member initializer when this runs. The three notes get x
    // = 0, 10 and 20, which makes notes.members.2.x read 20.
    void SetUp() override {
        registerFixture();
        for (int i = 0; i < 3; ++i) {
            auto note = std::make_shared<Dancer>();
            note->x = 10.0 * i;
            screen->notes->add(note);
        }
    }
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

}  // namespace

TEST_F(ReflectTest, ReadsDottedPathsThroughObjectsSubObjectsGroupsAndArrays) {
    screen->boyfriend->x = 42;
    screen->boyfriend->scrollFactor.set(0.5, 0.25);
    struct Case {
        const char* path;
        Value expected;
    };
    // An expected Value() means null: an index past the end, an unknown member, a null pointer on
    // the way and the empty segment in "boyfriend..x" all read as null instead of failing.
    // eventNotes.1.2 is the third item of the second entry, "Flash".
    for (const Case& c :
         {Case{"boyfriend.x", 42.0}, Case{"boyfriend.scrollFactor.y", 0.25}, Case{"boyfriend.visible", true},
          Case{"notes.length", 3}, Case{"notes.members.2.x", 20.0}, Case{"notes.members.9.x", Value()},
          Case{"eventNotes.1.2", "Flash"}, Case{"eventNotes.length", 2}, Case{"boyfriend.nothing.x", Value()},
          Case{"nothing", Value()}, Case{"boyfriend.curClip.name", Value()}, Case{"boyfriend..x", Value()},
          Case{"persistentDraw", true}}) {
        EXPECT_EQ(Reflect::getProperty(screen, c.path), c.expected) << c.path;
    }
}

TEST_F(ReflectTest, WritesReachTheOwnersRealFields) {
    EXPECT_TRUE(Reflect::setProperty(screen, "boyfriend.scrollFactor.x", 0.0));
    EXPECT_EQ(screen->boyfriend->scrollFactor.x, 0.0);

    // The integer 7 is converted on its way into the double member y.
    EXPECT_TRUE(Reflect::setProperty(screen, "notes.members.1.y", 7));
    EXPECT_EQ(screen->notes->members[1]->y, 7.0);

    EXPECT_TRUE(Reflect::setProperty(screen, "eventNotes.0.2", "Kill"));
    EXPECT_EQ(*screen->eventNotes.getArray()->at(0).getArray()->at(2).getString(), "Kill");

    // A sub-object kept in a variable still writes through to its owner.
    Value scale = Reflect::getProperty(screen, "boyfriend.velocity");
    EXPECT_TRUE(Reflect::setField(scale, "y", 300));
    EXPECT_EQ(screen->boyfriend->velocity.y, 300.0);

    // The clip lives on the stack and the screen outlives the test body, so curClip is set back to
    // null at the end.
    Clip clip{"idle", 2};
    screen->boyfriend->curClip = &clip;
    EXPECT_EQ(Reflect::getProperty(screen, "boyfriend.curClip.name"), Value("idle"));
    EXPECT_TRUE(Reflect::setProperty(screen, "boyfriend.curClip.curFrame", 5));
    EXPECT_EQ(clip.curFrame, 5);
    screen->boyfriend->curClip = nullptr;
}

TEST_F(ReflectTest, PropertySettersRunTheirSideEffects) {
    // A single property write must call the setter exactly once.
    EXPECT_TRUE(Reflect::setProperty(screen, "boyfriend.zoom", 1.5));
    EXPECT_EQ(screen->boyfriend->zoomWrites, 1);
    EXPECT_EQ(Reflect::getProperty(screen, "boyfriend.zoom"), Value(1.5));
}

TEST_F(ReflectTest, WritesConvertToTheMemberTypeOrAreRefused) {
    // This reference stays valid only because the row that tries to put a Screen into boyfriend is
    // refused; a replaced pointer would free the Dancer it refers to.
    Dancer& bf = *screen->boyfriend;
    struct Case {
        const char* path;
        Value value;
        const char* error;  // "" = accepted
    };
    // Accepted values are converted: 2.9 is cut to 2, 12 becomes the text "12" and -1 becomes
    // 0xFFFFFFFF. A number is not taken for a bool, and 1e20 is refused instead of clamped because
    // it does not fit an int. Errors name the last segment of the path and not the whole of it.
    for (const Case& c : {
             Case{"boyfriend.x", 3, ""},
             Case{"boyfriend.misses", 2.9, ""},
             Case{"boyfriend.songName", 12, ""},
             Case{"boyfriend.color", -1, ""},
             Case{"boyfriend.x", "left", "cannot set x: expected a number, got a string"},
             Case{"boyfriend.visible", 1, "cannot set visible: expected a bool, got a number"},
             Case{"boyfriend.misses", 1e20, "cannot set misses: number out of range"},
             Case{"boyfriend.scrollFactor", 2, "cannot set scrollFactor: expected a FlxPoint, got a number"},
             Case{"boyfriend", Value::object(screen),
                  "cannot set boyfriend: expected an object of the member's class, got an object"},
             Case{"notes", Value(), "cannot set notes: read-only"},
             Case{"notes.length", 0, "cannot set length: read-only"},
             Case{"boyfriend.nothing", 1, "Invalid field:nothing"},
             Case{"boyfriend.scrollFactor.z", 1, "Invalid field:z"},
         }) {
        Result r = Reflect::setProperty(screen, c.path, c.value);
        EXPECT_EQ(r.error(), c.error) << c.path;
    }
    // The refused rows came after the accepted ones, so these values also show that a refusal
    // leaves the member alone: x is still 3 after "left".
    EXPECT_EQ(bf.x, 3.0);
    EXPECT_EQ(bf.misses, 2);
    EXPECT_EQ(bf.songName, "12");
    EXPECT_EQ(bf.color, 0xFFFFFFFFu);
    EXPECT_TRUE(bf.visible);
    ASSERT_EQ(screen->notes->length(), 3);
    EXPECT_NE(screen->boyfriend, nullptr);
}

TEST_F(ReflectTest, NullOnTheWaySwallowsTheWriteAndRecordsGainFields) {
    // "nobody" is unknown but not the last segment, so it reads as null and the write to x is
    // dropped with success. An unknown last segment on a live object is an error, as in the table
    // above.
    EXPECT_TRUE(Reflect::setProperty(screen, "nobody.x", 1));
    EXPECT_TRUE(Reflect::setProperty(screen, "notes.members.7.x", 1));

    // A record takes any field name and any type: bonus is created as a number and then replaced
    // by a string, whose length of 4 can be read through the path.
    EXPECT_TRUE(Reflect::setProperty(screen, "extra.bonus", 5));
    EXPECT_TRUE(Reflect::setProperty(screen, "extra.bonus", "five"));
    EXPECT_EQ(screen->extra.getRecord()->get("bonus"), Value("five"));
    EXPECT_EQ(Reflect::getProperty(screen, "extra.bonus.length"), Value(4));
}

TEST_F(ReflectTest, ArrayIndexWritesGrowWithNullsWithinALimit) {
    Value events = screen->eventNotes;
    // The array has two entries, so writing index 3 grows it to four and leaves null at index 2. A
    // huge index is refused instead of allocating that many nulls.
    EXPECT_TRUE(Reflect::setIndex(events, 3, "late"));
    ASSERT_EQ(events.getArray()->size(), 4u);
    EXPECT_TRUE(events.getArray()->at(2).isNull());
    EXPECT_FALSE(Reflect::setIndex(events, 1'000'000'000, 1));
    EXPECT_FALSE(Reflect::setIndex(events, -1, 1));
    EXPECT_EQ(Reflect::getIndex(events, -1), Value());
}

TEST_F(ReflectTest, DeadObjectsReadAsNullAndSwallowWrites) {
    // A Value refers to an object without keeping it alive. The sub-object value depends on its
    // owner too, so both go dead when the last shared pointer is reset.
    Value bf = Reflect::getProperty(screen, "boyfriend");
    Value scrollFactor = Reflect::getProperty(screen, "boyfriend.scrollFactor");
    screen->boyfriend.reset();
    EXPECT_TRUE(bf.isNull());
    EXPECT_TRUE(Reflect::getField(scrollFactor, "x").isNull());
    EXPECT_TRUE(Reflect::setField(scrollFactor, "x", 1));
    EXPECT_TRUE(Reflect::getProperty(screen, "boyfriend.x").isNull());
}

TEST_F(ReflectTest, StaticsByClassNameWithReadOnlySettings) {
    Prefs::downScroll = true;
    EXPECT_EQ(Reflect::getStatic("game.Prefs", "downScroll"), Value(true));
    EXPECT_EQ(Reflect::setStatic("game.Prefs", "downScroll", false).error(),
              "cannot set downScroll: read-only");
    EXPECT_TRUE(Prefs::downScroll);

    // A whole double is converted for the int static. An unknown field of a known class is an
    // error, while an unknown class reads as null and swallows the write.
    EXPECT_TRUE(Reflect::setStatic("game.Prefs", "framerate", 144.0));
    EXPECT_EQ(Prefs::framerate, 144);
    EXPECT_EQ(Reflect::setStatic("game.Prefs", "nope", 1).error(), "Invalid field:nope");

    EXPECT_TRUE(Reflect::getStatic("game.Nowhere", "x").isNull());
    EXPECT_TRUE(Reflect::setStatic("game.Nowhere", "x", 1));
    // Instance members are not statics.
    EXPECT_TRUE(Reflect::getStatic("Dancer", "x").isNull());
}

TEST_F(ReflectTest, RuntimeTypeTestsFollowTheClassChain) {
    Value bf = Reflect::getProperty(screen, "boyfriend");
    Value notes = Reflect::getProperty(screen, "notes");
    EXPECT_TRUE(Reflect::isA(bf, "FlxObject"));
    EXPECT_TRUE(Reflect::isA(bf, "FlxBasic"));
    EXPECT_FALSE(Reflect::isA(bf, "FlxTypedGroup"));
    EXPECT_TRUE(Reflect::isA(notes, "FlxTypedGroup"));
    // Screen registers FlxState as its parent, so the test has to climb more than one level to
    // reach the group class.
    EXPECT_TRUE(Reflect::isA(Value::object(screen), "FlxTypedGroup"));
    EXPECT_TRUE(Reflect::isA(Reflect::getProperty(screen, "boyfriend.scrollFactor"), "FlxPoint"));
    // A plain number has no class, and an unregistered class name matches nothing; both give false
    // and no error.
    EXPECT_FALSE(Reflect::isA(Value(3), "FlxBasic"));
    EXPECT_FALSE(Reflect::isA(bf, "NoSuchClass"));
    EXPECT_EQ(Reflect::classOf(bf)->name(), "Dancer");
}

TEST_F(ReflectTest, CallsMethodsAndFunctionFields) {
    Value bf = Reflect::getProperty(screen, "boyfriend");
    EXPECT_TRUE(Reflect::callMethod(bf, "setPosition", {5, 6}));
    EXPECT_EQ(screen->boyfriend->y, 6.0);
    EXPECT_TRUE(Reflect::callMethod(Reflect::getProperty(bf, "scrollFactor"), "set", {2, 3}));
    EXPECT_EQ(screen->boyfriend->scrollFactor, FlxPoint(2, 3));
    EXPECT_TRUE(Reflect::callMethod(bf, "kill"));
    EXPECT_FALSE(screen->boyfriend->alive);

    // A function stored in a record is called like a method: 4 goes in and 4 * 2 = 8.0 comes back
    // inside the result.
    screen->extra.getRecord()->set(
        "twice", Value::function([](std::vector<Value> a) { return Value(a.at(0).toNumber() * 2); }));
    EXPECT_EQ(Reflect::callMethod(screen->extra, "twice", {4}).value(), Value(8.0));
    EXPECT_EQ(Reflect::callMethod(bf, "fly").error(), "Invalid field:fly");
}

TEST(ReflectPath, SplitsAtEveryDotWithoutTrimming) {
    // The space stays part of " b" and the two dots give an empty segment. An empty path is one
    // empty segment, not an empty list.
    EXPECT_EQ(Reflect::splitPath("a. b..c"), (std::vector<std::string>{"a", " b", "", "c"}));
    EXPECT_EQ(Reflect::splitPath(""), (std::vector<std::string>{""}));
}
