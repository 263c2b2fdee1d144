// Judgement: timing windows, the rating table, which notes one press hits, ghost tapping, the
// combo digits and the hurt notes, driven by presses at song times.
#include <cmath>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "play/Note.hpp"

namespace {

class JudgementTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The real note art: a note's height decides when it has scrolled away.
        useGameContent();
        boot();
    }

    // A player section holding `entries` ([time, lane, sustain]).
    std::shared_ptr<PlayState> playNotes(Json::Value entries, const std::string& name = "Judge") {
        return play(chart(name, Json::Value::array({section(true, std::move(entries))}), 100));
    }

    static Json::Value note(double time, int lane) { return Json::Value::array({time, lane, 0}); }

    size_t spritesAdded(PlayState& state, size_t before) const { return state.members.size() - before; }
};

}  // namespace

TEST_F(JudgementTest, TimingWindowsGiveTheirScoresAndTheComboDigitsShowFromTen) {
    auto state = playNotes(Json::Value::array());
    struct Case {
        double late;  // ms after the note's time
        int score;
    };
    // The +8 ms allowance: on time is 8 ms off, 8 ms late is 0.
    for (const Case c : {Case{0, 350}, Case{8, 350}, Case{50, 200}, Case{-40, 200}, Case{100, 100},
                         Case{-110, 100}, Case{160, 50}, Case{-170, 50}}) {
        auto n = std::make_shared<Note>(5000, 0);
        n->mustPress = true;
        Conductor::songPosition = 5000 + c.late;
        const int before = state->songScore;
        const int hits = state->songHits;
        state->popUpScore(*n);
        EXPECT_EQ(state->songScore - before, c.score) << c.late;
        EXPECT_EQ(state->songHits, hits + 1);
    }

    // Rating word plus digits: three for a combo of 0, none from 1 to 9, four from 1000.
    struct Digits {
        int combo;
        size_t sprites;
    };
    for (const Digits d :
         {Digits{0, 4}, Digits{1, 1}, Digits{9, 1}, Digits{10, 4}, Digits{999, 4}, Digits{1234, 5}}) {
        state->combo = d.combo;
        auto n = std::make_shared<Note>(5000, 0);
        Conductor::songPosition = 5000;
        const size_t before = state->members.size();
        state->popUpScore(*n);
        EXPECT_EQ(spritesAdded(*state, before), d.sprites) << "combo " << d.combo;
    }
    // The score text bumps and eases back; the sprites go once faded.
    EXPECT_NEAR(state->scoreTxt->scale.x, 1.1, 1e-9);
    harness_->step(60 * 3);
    EXPECT_NEAR(state->scoreTxt->scale.x, 1.0, 1e-9);
    EXPECT_FALSE(state->scoreTxtTween);

    // Practice mode and auto-play judge but score nothing.
    for (bool practice : {true, false}) {
        PlayState::practiceMode = practice;
        PlayState::cpuControlled = !practice;
        const int before = state->songScore;
        auto n = std::make_shared<Note>(5000, 0);
        state->popUpScore(*n);
        EXPECT_EQ(state->songScore, before);
    }
}

TEST_F(JudgementTest, AccuracyNamesFollowTheRatingTable) {
    auto state = playNotes(Json::Value::array());
    struct Case {
        int score, hits, misses, ghosts;
        double percent;  // NaN: not rated
        const char* name;
    };
    const double nan = std::nan("");
    for (const Case c :
         {Case{0, 0, 0, 0, nan, "?"}, Case{3500, 10, 0, 0, 1.0, "Perfect!!"},
          Case{3150, 9, 1, 0, 0.9, "Sick!"}, Case{550, 2, 0, 0, 550.0 / 700, "Good"},
          Case{-10, 0, 1, 1, 0.0, "You Suck!"}, Case{10, 0, 1, 1, 1.0, "Perfect!!"},
          Case{245, 1, 0, 0, 0.7, "Good"}, Case{483, 2, 0, 0, 0.69, "Nice"}, Case{70, 1, 0, 0, 0.2, "Poopy"},
          Case{69, 1, 0, 0, 69.0 / 350, "You Suck!"}, Case{-700, 1, 1, 0, 0.0, "You Suck!"}}) {
        state->songScore = c.score;
        state->songHits = c.hits;
        state->songMisses = c.misses;
        state->ghostMisses = c.ghosts;
        state->RecalculateRating();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state->ratingString, std::optional<std::string>(c.name));
        if (std::isnan(c.percent))
            EXPECT_TRUE(std::isnan(state->ratingPercent));
        else
            EXPECT_NEAR(state->ratingPercent, c.percent, 1e-9);
    }
    state->updateScoreText();
    EXPECT_EQ(state->scoreTxt->text(), "Score: -700 | Misses: 1 | Rating: You Suck! (0%)");

    // A table a script emptied rates nothing rather than reading past its end.
    PlayState::ratingStuff.clear();
    state->RecalculateRating();
    EXPECT_EQ(state->ratingString, std::optional<std::string>("?"));
}

TEST_F(JudgementTest, GhostTappingCountsAnEmptyLaneOnlyAfterALowerLaneHadANote) {
    // Lane 0 at 1000, lane 3 at 2000, three notes of lane 1 at 3000, 3005 and 3030.
    ClientPrefs::ghostTapping = true;
    auto state = playNotes(
        Json::Value::array({note(1000, 0), note(2000, 3), note(3000, 1), note(3005, 1), note(3030, 1)}));
    harness_->keyTapAt(500, FlxKey::UP);      // nothing near: free
    harness_->keyTapAt(1000, FlxKey::RIGHT);  // lane 0 has a note, lane 3 none: a miss press
    harness_->keyTapAt(2000, FlxKey::LEFT);   // only lane 3 has a note, after lane 0: free
    harness_->keyTapAt(3000, FlxKey::DOWN);   // one press takes 3000 and 3005, not 3030
    ASSERT_TRUE(harness_->stepToSongTime(800));
    EXPECT_EQ(state->songMisses, 0);
    EXPECT_DOUBLE_EQ(state->health, 1);
    ASSERT_TRUE(harness_->stepToSongTime(1100));
    EXPECT_EQ(state->songMisses, 1);
    EXPECT_EQ(state->ghostMisses, 1);
    EXPECT_EQ(state->songScore, -10);
    ASSERT_TRUE(harness_->stepToSongTime(2100));
    EXPECT_EQ(state->ghostMisses, 1) << "the press before the only note's lane is free";
    const int comboBefore = state->combo;
    std::vector<std::shared_ptr<Note>> stack;
    for (auto& n : state->notes->members)
        if (n && n->noteData == 1) stack.push_back(n);
    ASSERT_TRUE(harness_->stepToSongTime(3040));
    EXPECT_EQ(state->combo, comboBefore + 2);
    EXPECT_EQ(state->songHits, 2);
    int living = 0;
    for (auto& n : stack) living += n->alive && !n->wasGoodHit;
    EXPECT_EQ(living, 1) << "the note 30 ms on waits for its own press";
    EXPECT_TRUE(state->keysPressed[0] && state->keysPressed[1] && state->keysPressed[2] &&
                state->keysPressed[3]);
}

TEST_F(JudgementTest, WithoutGhostTappingEveryEmptyPressCosts) {
    ClientPrefs::ghostTapping = false;
    auto state = playNotes(Json::Value::array({note(3000, 0)}));
    state->combo = 6;
    harness_->keyTapAt(500, FlxKey::UP);
    harness_->keyTapAt(700, FlxKey::LEFT);
    ASSERT_TRUE(harness_->stepToSongTime(900));
    EXPECT_NEAR(state->health, 1 - 2 * 0.04, 1e-9);
    EXPECT_EQ(state->songScore, -20);
    EXPECT_EQ(state->songMisses, 2);
    EXPECT_EQ(state->ghostMisses, 2);
    EXPECT_EQ(state->combo, 0);
}

TEST_F(JudgementTest, AHurtNoteCostsItsMissAndKeepsTheCombo) {
    auto state = playNotes(Json::Value::array());
    auto script = std::make_shared<RecordingScript>();
    state->luaArray = {script};
    auto hurt = std::make_shared<Note>(1000, 0);
    hurt->mustPress = true;
    hurt->set_noteType(std::string("Hurt Note"));
    state->notes->add(hurt);
    state->combo = 7;
    const double health = state->health;
    state->goodNoteHit(hurt);
    EXPECT_NEAR(state->health, health - hurt->missHealth, 1e-9);
    EXPECT_EQ(state->songMisses, 1);
    EXPECT_EQ(state->combo, 7);
    EXPECT_EQ(script->count("noteMiss"), 1);
    EXPECT_EQ(script->count("goodNoteHit"), 0);
    EXPECT_FALSE(hurt->alive);

    // Auto-play never takes one.
    PlayState::cpuControlled = true;
    auto second = std::make_shared<Note>(1200, 0);
    second->mustPress = true;
    second->set_noteType(std::string("Hurt Note"));
    state->notes->add(second);
    state->goodNoteHit(second);
    EXPECT_FALSE(second->wasGoodHit);
    EXPECT_EQ(state->songMisses, 1);
}
