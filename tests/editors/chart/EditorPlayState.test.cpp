/*
 * Drives the chart editor's test play with scripted keys and checks what it spawns, judges, counts
 * and when it leaves. A test writes a small chart as JSON, open() makes it the current song and
 * pushes a screen that starts at a given time, and the test then places Conductor::songPosition by
 * hand so that a note comes due in a chosen frame. Playing tests run the count-in out before they
 * place the clock, mostly through playFrom(). The song, the clock, the preferences and the two
 * static hooks are shared by all screens, so SetUp and TearDown reset the hooks around each test.
 */
#include "editors/chart/EditorPlayState.hpp"

#include <gtest/gtest.h>

#include "assets/SafePath.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "platform/InputEvent.hpp"
#include "play/Note.hpp"
#include "play/PlayFixture.hpp"
#include "play/StrumNote.hpp"
#include "reflect/Reflect.hpp"
#include "screens/FlxTransitionableState.hpp"

namespace {

// The test play on the game's content; the fixture songs have no audio, so the clock runs on
// frame time alone. Leaving goes to an empty screen.
class EditorPlayStateTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useGameContent();
        // Leaving the play lands on a plain FlxState, which is a different object from screen_;
        // that difference is what stillOpen() looks at.
        EditorPlayState::editorFactory = [] { return std::make_shared<FlxState>(); };
        EditorPlayState::noteTypeScripts = nullptr;
        boot();
    }
    void TearDown() override {
        // A test may install a hook that captures its own locals by reference, so the hook must
        // not outlive that test.
        EditorPlayState::editorFactory = nullptr;
        EditorPlayState::noteTypeScripts = nullptr;
        PlayFixture::TearDown();
    }

    // The constructor gets nothing but the start time; the chart reaches the screen through
    // PlayState::SONG, which therefore has to be set first. A second call replaces screen_, so a
    // test that opens several screens takes the new reference each time.
    EditorPlayState& open(std::shared_ptr<SongFile> song, double startPos) {
        PlayState::SONG = std::move(song);
        // No fade-in: the screen runs from its first frame.
        FlxTransitionableState::skipNextTransOut = true;
        screen_ = std::make_shared<EditorPlayState>(startPos);
        harness_->pushState(screen_);
        return *screen_;
    }
    void frame(int n = 1) { harness_->step(n, FRAME); }
    bool stillOpen() const { return FlxG::game->state() == screen_.get(); }

    void key(int code, bool down) { ScriptedInput::sendKey(code, down); }
    // The clock put just before the frame in which the key goes down.
    void pressAt(int code, double songMs) {
        // FRAME is in seconds and the clock in milliseconds. The first frame brings the clock to
        // about songMs, the second one sees the key down, and the third sees it released, so that
        // a following press of the same key counts as new.
        Conductor::songPosition = songMs - FRAME * 1000;
        frame();
        key(code, true);
        frame();
        key(code, false);
        frame();
    }
    // Runs the count-in out and holds the clock at `ms`.
    void playFrom(double ms) {
        while (screen_->startingSong) frame();
        // The frame after the jump lets the screen act on the new position, so that notes now
        // inside the spawn window exist when the test goes on.
        Conductor::songPosition = ms;
        frame();
    }
    // Counts notes on the screen for one side. Notes still waiting in unspawnNotes are not
    // included, and a slot of the group may be null, hence the check before the flags are read.
    int alive(bool player) const {
        int n = 0;
        for (const auto& note : screen_->notes->members)
            n += note && note->alive && note->mustPress == player;
        return n;
    }

    // A 100 BPM chart (150 ms steps) of player sections holding `entries` in its first section.
    static std::shared_ptr<SongFile> chartOf(const char* entries, double speed = 1, bool mustHit = true) {
        // `entries` must be valid JSON, as the parse result is dereferenced directly. With mustHit
        // true, lanes 0 to 3 belong to the player and 4 to 7 to the opponent.
        Json::Value sections = Json::Value::array();
        sections.push_back(section(mustHit, *Json::parse(entries)));
        for (int i = 0; i < 8; ++i) sections.push_back(section(mustHit, Json::Value::array()));
        return chart("Fixture Song", sections, 100, speed);
    }

    std::shared_ptr<EditorPlayState> screen_;
};

TEST_F(EditorPlayStateTest, NotesStartAtTheStartTimeAfterABeatOfCountIn) {
    // An entry is time, lane, hold length and note type. The type may be a name or a number from
    // the older table: 4 gives "Hurt Note", 99 gives none. Lane -1 marks an event, so with the
    // entry at 1000 also dropped, four of the six remain as heads.
    auto& play =
        open(chartOf(R"([[1000, 0, 0], [10000, 1, 375, 4], [10300, 6, 0], [10400, -1, "Hey!", "", ""],
                                  [10500, 2, 0, "Bomb"], [10600, 3, 0, 99]])"),
             10000);
    // Earlier notes and events are not in the play; the 2.5-step hold brings three pieces.
    std::vector<double> heads;
    int pieces = 0;
    for (const auto& n : play.unspawnNotes) {
        if (n->isSustainNote)
            ++pieces;
        else
            heads.push_back(n->strumTime);
    }
    EXPECT_EQ(heads, (std::vector<double>{10000, 10300, 10500, 10600}));
    EXPECT_EQ(pieces, 3);
    // Taking front() and back() as the notes at 10000 and 10600 relies on the list being in time
    // order.
    EXPECT_EQ(play.unspawnNotes.front()->noteType(), std::optional<std::string>("Hurt Note"));
    EXPECT_FALSE(play.unspawnNotes.back()->noteType().has_value()) << "a legacy number outside the table";
    for (const auto& n : play.unspawnNotes) {
        if (!n->isSustainNote) {
            EXPECT_EQ(n->mustPress, n->strumTime != 10300) << "lane 6 of a player section is the opponent's";
        }
    }

    EXPECT_DOUBLE_EQ(Conductor::songPosition, 10000) << "made: the clock stands at the start";
    frame();
    EXPECT_TRUE(play.startingSong);
    EXPECT_LT(Conductor::songPosition, 10000);
    // The first frame takes the clock back one beat, to 10000 - 600 = 9400 plus the time of that
    // frame; the extra 1 is slack.
    EXPECT_GT(Conductor::songPosition, 10000 - 600 - 1) << "one beat (600 ms) of count-in";
    while (play.startingSong) frame();
    // The count-in ends in the first frame that reaches the start time, which can overshoot it by
    // up to one frame.
    EXPECT_NEAR(Conductor::songPosition, 10000, FRAME * 1000 + 1);
    EXPECT_EQ(PlayState::SONG->json()["notes"][0]["sectionNotes"].size(), 6u) << "the chart is not changed";
}

TEST_F(EditorPlayStateTest, NotesSpawnWithinTheirWindowLongerBelowSpeedOne) {
    struct Case {
        double speed;
        double ahead;
        bool spawned;
    };
    // The cases bracket a window of 1500 ms at speed 1 and 3000 ms at speed 0.5. Each lies 100 ms
    // off the edge, so the frame that playFrom() runs after placing the clock does not tip it
    // over.
    for (const Case& c :
         {Case{1, 1400, true}, Case{1, 1600, false}, Case{0.5, 2900, true}, Case{0.5, 3100, false}}) {
        auto& play = open(chartOf(R"([[20000, 0, 0]])", c.speed), 0);
        playFrom(20000 - c.ahead);
        EXPECT_EQ(play.notes->countLiving() == 1, c.spawned) << c.speed << " " << c.ahead;
    }
}

TEST_F(EditorPlayStateTest, AMissedPlayerNoteCountsOnceAndTakesItsStackedTwin) {
    ClientPrefs::ghostTapping = true;
    // The notes at 1000 and 1004 share lane 0, so together they are one miss, not two. Lane 5 is
    // the opponent's and must not count at all.
    auto& play = open(chartOf(R"([[1000, 0, 0], [1004, 0, 0], [1000, 5, 0]])"), 0);
    playFrom(500);
    // Starts above zero so that a reset of the combo would show.
    play.combo = 7;
    // Long past the note: it left the screen unhit.
    for (int i = 0; i < 6; ++i) {
        Conductor::songPosition += 500;
        frame();
    }
    EXPECT_EQ(play.songMisses, 1);
    EXPECT_EQ(play.combo, 7) << "a note that passes does not break the combo";
    EXPECT_EQ(alive(true), 0);
    EXPECT_EQ(alive(false), 0) << "the opponent played its note";
    EXPECT_EQ(play.scoreTxt->text(), "Hits: 0 | Misses: 1");
}

TEST_F(EditorPlayStateTest, MiddleScrollHidesTheOpponentWhoStillPlays) {
    // Set before open(), so that the preference already holds while the screen builds its strums.
    ClientPrefs::middleScroll = true;
    auto& play = open(chartOf(R"([[1000, 4, 0]])"), 0);
    for (const auto& strum : play.opponentStrums->members) EXPECT_FALSE(strum->visible);
    playFrom(900);
    ASSERT_EQ(alive(false), 1);
    EXPECT_FALSE(play.notes->members.front()->visible);
    // Just past the note's time of 1000; no key is sent, so whatever removes the note is the
    // automatic play.
    Conductor::songPosition = 1010;
    frame(2);
    EXPECT_EQ(alive(false), 0) << "hit automatically when its time came";
    EXPECT_EQ(play.opponentStrums->members[0]->animation.name(), "confirm");
}

TEST_F(EditorPlayStateTest, EscapeLeavesAlsoDuringTheCountIn) {
    open(chartOf("[[1000, 0, 0]]"), 5000);
    // One frame into a count-in of 600 ms, so the song has not started when Escape goes down.
    frame();
    ASSERT_TRUE(screen_->startingSong);
    key(FlxKey::ESCAPE, true);
    frame();
    key(FlxKey::ESCAPE, false);
    frame(60);
    EXPECT_FALSE(stillOpen());
}

TEST_F(EditorPlayStateTest, TheEndOfTheInstrumentalLeaves) {
    auto song = chartOf("[]");
    // The song needs an instrumental here, which the fixture's own song lacks, so the chart takes
    // the name of one that has it.
    song->setSong("Backyard Stomp");
    auto& play = open(song, 0);
    ASSERT_TRUE(FlxG::sound.music);
    const double length = FlxG::sound.music->length();
    while (play.startingSong) frame();
    // Music and clock move together so that they agree; the last 100 ms then run out within the 90
    // frames.
    FlxG::sound.music->setTime(length - 100);
    Conductor::songPosition = length - 100;
    frame(90);
    EXPECT_FALSE(stillOpen());
}

TEST_F(EditorPlayStateTest, RatingsAndComboDigitsFollowTheTable) {
    // The limits lie at a quarter, a half and three quarters of this window: 41.67, 83.33 and 125
    // ms. The shift of 8 is added by the test, not by ratingFor(): 33 becomes 41 and is still
    // "sick", 34 becomes 42 and is "good", and -130 becomes 122, just inside "bad".
    const double safe = 1000.0 / 6;  // 166.67 ms
    struct Rate {
        double noteMinusClock;
        const char* word;
    };
    // Early presses (note after the clock) count 8 ms farther, late ones 8 ms closer.
    for (const Rate& r : {Rate{40, "good"}, Rate{-40, "sick"}, Rate{33, "sick"}, Rate{34, "good"},
                          Rate{76, "bad"}, Rate{118, "shit"}, Rate{-130, "bad"}})
        EXPECT_EQ(EditorPlayState::ratingFor(std::abs(r.noteMinusClock + 8), safe), r.word)
            << r.noteMinusClock;
    using D = std::vector<int>;
    // Padded with zeros to three digits; a fourth appears from 1000 on.
    EXPECT_EQ(EditorPlayState::comboDigits(0), (D{0, 0, 0}));
    EXPECT_EQ(EditorPlayState::comboDigits(42), (D{0, 4, 2}));
    EXPECT_EQ(EditorPlayState::comboDigits(1234), (D{1, 2, 3, 4}));
    EXPECT_EQ(EditorPlayState::comboDigits(9999), (D{9, 9, 9, 9}));
}

TEST_F(EditorPlayStateTest, PressesHitMissAndGhostTapAsTheJudgementSays) {
    struct Step {
        const char* name;
        bool ghostTapping;
        const char* entries;
        int key;
        double at;
        int hits, misses, ghostMisses;
    };
    // A note 2000 ms away is out of reach, so the lane counts as empty. In the double-note row one
    // press takes 1000 and 1005 but leaves 1030, giving two hits.
    const Step steps[] = {
        {"empty lane, ghost tapping", true, "[[3000, 0, 0]]", FlxKey::LEFT, 1000, 0, 0, 0},
        {"empty lane, no ghost tapping", false, "[[3000, 0, 0]]", FlxKey::LEFT, 1000, 0, 1, 1},
        {"note in reach on another lane allows the miss", true, "[[1000, 0, 0]]", FlxKey::RIGHT, 1000, 0, 1,
         1},
        {"two notes 5 ms apart, one press", true, "[[1000, 0, 0], [1005, 0, 0], [1030, 0, 0]]", FlxKey::LEFT,
         1000, 2, 0, 0},
        {"hurt note", true, R"([[1000, 0, 0, "Hurt Note"]])", FlxKey::LEFT, 1000, 0, 0, 0},
    };
    for (const Step& s : steps) {
        ClientPrefs::ghostTapping = s.ghostTapping;
        auto& play = open(chartOf(s.entries), 0);
        playFrom(500);
        play.combo = 3;
        pressAt(s.key, s.at);
        // Read right after the press, before a note left unplayed can pass and add a miss of its
        // own.
        EXPECT_EQ(play.songHits, s.hits) << s.name;
        EXPECT_EQ(play.songMisses, s.misses) << s.name;
        EXPECT_EQ(play.ghostMisses, s.ghostMisses) << s.name;
        // A hurt note counts neither as hit nor as miss, yet it breaks the combo. Otherwise each
        // hit adds one to the starting 3, so the double note ends at 5.
        EXPECT_EQ(play.combo, s.misses > 0 || std::string(s.name) == "hurt note" ? 0 : 3 + s.hits) << s.name;
    }
}

// Each hit shows a rating, the combo and its digits and a splash; all of them were looked up when
// the screen was made, so the hits themselves look up no file.
TEST_F(EditorPlayStateTest, HitsLookUpNoFile) {
    auto& play = open(chartOf("[[1000, 0, 0], [1300, 1, 0], [1600, 2, 0], [1900, 3, 0], [2200, 0, 0]]"), 0);
    playFrom(900);
    play.combo = 9;  // the digits show from ten on
    // Taken after the screen is made and the notes near, since the count runs on for the whole
    // thread and just the difference matters.
    const auto checks = SafePath::checksOnThisThread();
    const int lanes[] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT, FlxKey::LEFT};
    for (int i = 0; i < 5; ++i) pressAt(lanes[i], 1000 + 300 * i);
    EXPECT_EQ(play.songHits, 5);
    EXPECT_EQ(SafePath::checksOnThisThread() - checks, 0u);
}

TEST_F(EditorPlayStateTest, AHeldHoldAddsNoHitsAndItsDroppedPiecesAreMisses) {
    // 450 ms is three steps of 150 ms and brings four pieces, as 2.5 steps bring three: the whole
    // steps plus one.
    auto& play = open(chartOf("[[1000, 0, 450]]"), 0);
    playFrom(900);
    Conductor::songPosition = 1000 - FRAME * 1000;
    frame();
    key(FlxKey::LEFT, true);
    // The key stays down until the hold has run out, so each piece passes while held.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(play.songHits, 1) << "the head only";
    EXPECT_EQ(play.combo, 1);
    key(FlxKey::LEFT, false);
    for (int i = 0; i < 8; ++i) {
        Conductor::songPosition += 500;
        frame();
    }
    EXPECT_EQ(play.songHits, 1);
    EXPECT_EQ(play.songMisses, 0) << "pieces played while held are not missed";

    // Let go at once: the pieces that pass unplayed count.
    auto& again = open(chartOf("[[1000, 0, 450]]"), 0);
    playFrom(900);
    // pressAt() releases the key after one frame, so the head is hit and the pieces are dropped.
    pressAt(FlxKey::LEFT, 1000);
    for (int i = 0; i < 8; ++i) {
        Conductor::songPosition += 500;
        frame();
    }
    EXPECT_EQ(again.songHits, 1);
    EXPECT_EQ(again.songMisses, 4) << "each of the four pieces";
}

TEST_F(EditorPlayStateTest, OnlyPlainNoteTypesOfTheModsBecomeScripts) {
    // A game folder of the test's own: its mods/ is nobody else's.
    useFixtureTree();
    dir_.write("mods/custom_notetypes/Bomb Note.lua", "-- test");
    std::vector<std::string> ran;
    int stopped = 0;
    EditorPlayState::noteTypeScripts = [&](const std::string& path) {
        // Stands in for the script host: it notes the path and returns the function the screen
        // calls to stop the script.
        ran.push_back(path);
        return std::function<void()>([&] { ++stopped; });
    };
    // The second name would lead to the same existing file if it were joined to the folder, so
    // accepting it would show as another entry in `ran`. "Missing" is a plain name without a file.
    auto& play = open(chartOf(R"([[1000, 0, 0, "Bomb Note"], [1100, 1, 0, "../custom_notetypes/Bomb Note"],
                                  [1200, 2, 0, "Missing"]])"),
                      0);
    EXPECT_EQ(ran, (std::vector<std::string>{"mods/custom_notetypes/Bomb Note.lua"}));
    EXPECT_EQ(play.startedScripts, ran);
    // The scripts find the screen and its counters by name.
    EXPECT_TRUE(Reflect::isA(Value::object(screen_), "EditorPlayState"));
    play.songMisses = 2;
    EXPECT_EQ(Reflect::getProperty(screen_, "songMisses").toNumber(), 2);
    // Three frames fall short of the tenth of a second, thirteen in all go past it.
    frame(3);
    EXPECT_EQ(stopped, 0);
    frame(10);
    EXPECT_EQ(stopped, 1) << "stopped a tenth of a second after it started";
}

TEST_F(EditorPlayStateTest, TheGamesScriptHostRunsANoteTypeScriptOnTheScreen) {
    useFixtureTree();
    dir_.write("mods/custom_notetypes/Ghost Note.lua",
               "function onCreate()\n  setProperty('ghostMisses', 5)\nend\n");
    // No runner is set by this test, so the game's own host takes the script. It runs while the
    // screen opens: the counter is read before the test steps a frame.
    auto& play = open(chartOf(R"([[1000, 0, 0, "Ghost Note"]])"), 0);
    EXPECT_EQ(play.ghostMisses, 5) << "onCreate reached the screen by name";
    frame(10);
}

}  // namespace
