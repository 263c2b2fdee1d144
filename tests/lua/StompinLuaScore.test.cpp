// Score counters, rating, keys, chart events, song flow and colour texts from scripts.
#include "LuaGameFixture.hpp"
#include "input/FlxKey.hpp"
#include "songdata/Conductor.hpp"

namespace {

class ScoreTest : public LuaGameFixture {};

TEST_F(ScoreTest, CounterFunctionsChangeTheirCounterThenRecalculateOnce) {
    auto host = run(R"(
        recalcs = 0
        function onRecalculateRating() recalcs = recalcs + 1 end
    )");
    // The pointer to member lets one loop set and check whichever counter a row names, so a new
    // function needs only a new row.
    struct Case {
        std::string call;
        int PlayState::*counter;
        int before, after;
    };
    // Odd arguments are turned into whole numbers rather than refused: 'x' and a missing argument
    // count as 0, 9.9 is cut to 9, and 1e300 stops at the largest int instead of wrapping.
    const std::vector<Case> table = {
        {"addScore(350)", &PlayState::songScore, 100, 450},
        {"addScore()", &PlayState::songScore, 100, 100},
        {"addMisses(1)", &PlayState::songMisses, 2, 3},
        {"addHits(-2)", &PlayState::songHits, 5, 3},
        {"setScore(nil)", &PlayState::songScore, 100, 0},
        {"setMisses(7)", &PlayState::songMisses, 2, 7},
        {"setHits(9.9)", &PlayState::songHits, 5, 9},
        {"addScore('x')", &PlayState::songScore, 100, 100},
        {"addScore(1e300)", &PlayState::songScore, 100, std::numeric_limits<int>::max()},
    };
    for (const auto& c : table) {
        (*game).*c.counter = c.before;
        // The script's count is cleared in the same chunk as the call, so the 1 expected below
        // belongs to that call alone. It holds even for rows that leave the counter as it was,
        // such as `addScore()`.
        eval(*host, "(function() recalcs = 0; " + c.call + " end)()");
        EXPECT_EQ((*game).*c.counter, c.after) << c.call;
        EXPECT_EQ(global(*host, "recalcs"), Value(1)) << c.call;
    }
    // The new counts reached the script before its hook ran.
    eval(*host, "addMisses(1)");
    EXPECT_EQ(global(*host, "misses"), Value(game->songMisses));
}

TEST_F(ScoreTest, RatingSettersDoNotRecalculateAndAreOverwrittenByTheNextRecalculation) {
    auto host = run("recalcs = 0 function onRecalculateRating() recalcs = recalcs + 1 end");
    eval(*host, "setRatingPercent(0.25)");
    eval(*host, "setRatingString('Mine')");
    EXPECT_DOUBLE_EQ(game->ratingPercent, 0.25);
    EXPECT_EQ(game->ratingString, std::optional<std::string>("Mine"));
    EXPECT_EQ(global(*host, "recalcs"), Value(0));
    // Any counter function recalculates, and that replaces the text a script had set. A script
    // that wants its own rating has to set it again after each recalculation.
    eval(*host, "addHits(1)");
    EXPECT_NE(game->ratingString, std::optional<std::string>("Mine"));
}

TEST_F(ScoreTest, ColourTextsBecomeSignedNumbers) {
    auto host = run("");
    // Text without a lower-case `0x` is read as if `0xFF` stood in front: 'FF0000' becomes
    // 0xFFFF0000, which is -65536 as a signed number. 'FF0000FF' then needs more than 32 bits and
    // saturates to -1. Reading stops at the first character that is no hex digit, so '0X00FF00'
    // yields 0xFF0, from the added FF and the 0 before the X.
    const std::vector<std::pair<std::string, int64_t>> table = {
        {"'FFFFFF'", -1},
        {"'FF0000'", -65536},
        {"''", 255},
        {"'0xFF'", 255},
        {"nil", 255},
        {"'0X00FF00'", 0xFF0},
        {"'FF0000FF'", -1},
        {"'0xFF0000'", 0xFF0000},
        {"'00ff00zz'", -16711936},
        {"'0x'", 0},
        {"12", 0xff12},
        {"'0x80000000'", INT32_MIN},
    };
    for (const auto& [text, expected] : table)
        EXPECT_EQ(eval(*host, "getColorFromHex(" + text + ")"), Value(expected)) << text;
}

TEST_F(ScoreTest, KeyNamesAreExactAndEachFunctionHasItsOwnTable) {
    auto host = run(R"(
        function onUpdate()
            leftJust, leftHeld, leftUp = keyJustPressed('left'), keyPressed('left'), keyReleased('left')
            acceptJust, acceptHeld = keyJustPressed('accept'), keyPressed('accept')
            odd = keyJustPressed('Left') or keyJustPressed('space') or keyPressed(nil) or keyReleased(3)
        end
    )");
    // One frame with nothing pressed gives the hook a chance to store false, so the later true
    // comes from the key.
    frames(1);
    EXPECT_EQ(global(*host, "leftHeld"), Value(false));
    key(FlxKey::LEFT, true);
    key(FlxKey::ENTER, true);
    // SPACE and LEFT are really down while `odd` is worked out. That makes its false mean that
    // 'space' and 'Left' are unknown names, not that the keys are up.
    key(FlxKey::SPACE, true);
    frames(1);
    EXPECT_EQ(global(*host, "leftJust"), Value(true));
    EXPECT_EQ(global(*host, "leftHeld"), Value(true));
    EXPECT_EQ(global(*host, "acceptJust"), Value(true));
    EXPECT_EQ(global(*host, "acceptHeld"), Value(false)) << "accept is known to keyJustPressed only";
    EXPECT_EQ(global(*host, "odd"), Value(false));
    key(FlxKey::LEFT, false);
    frames(1);
    EXPECT_EQ(global(*host, "leftUp"), Value(true));
    EXPECT_EQ(global(*host, "leftHeld"), Value(false));
    // The remaining keys are released so that none is still held when the test ends.
    key(FlxKey::ENTER, false);
    key(FlxKey::SPACE, false);
}

TEST_F(ScoreTest, TriggerEventRunsNowWithTextValues) {
    auto host = run(R"(
        events = {}
        function onEvent(name, v1, v2) events[#events + 1] = name .. '|' .. v1 .. '|' .. v2 end
    )");
    // The hook joins its arguments with `..`, which raises an error in Lua for nil and for
    // booleans. Getting `Hey!|1.5|true` and `My Event||b` therefore shows that both values arrive
    // as text, nil as empty text.
    eval(*host, "triggerEvent('Hey!', 1.5, true)");
    eval(*host, "triggerEvent('My Event', nil, 'b')");
    EXPECT_EQ(eval(*host, "events[1]"), Value("Hey!|1.5|true"));
    EXPECT_EQ(eval(*host, "events[2]"), Value("My Event||b"));
}

TEST_F(ScoreTest, SongPositionCountdownAndEnd) {
    auto host = run(R"(
        countdowns, ends = 0, 0
        function onStartCountdown() countdowns = countdowns + 1 return Function_Stop end
        function onEndSong() ends = ends + 1 return Function_Stop end
    )");
    Conductor::songPosition = 1234.5;
    EXPECT_EQ(eval(*host, "getSongPosition()"), Value(1234.5));
    eval(*host, "startCountdown('ignored')");
    EXPECT_EQ(global(*host, "countdowns"), Value(1));
    // Without waiting notes the emptiness checked after `endSong` would prove nothing. The notes
    // are dropped even though the hook answers `Function_Stop`.
    ASSERT_FALSE(game->unspawnNotes.empty());
    eval(*host, "endSong()");
    EXPECT_EQ(global(*host, "ends"), Value(1));
    EXPECT_TRUE(game->unspawnNotes.empty()) << "no note is judged once the song has ended";
    EXPECT_TRUE(game->notes->members.empty());
}

}  // namespace
