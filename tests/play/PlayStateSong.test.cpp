// Whole songs of the built-in week played on the fixed clock: auto-play at two frame rates, and
// a player who presses nothing.
#include <algorithm>
#include <map>
#include <set>

#include "PlayFixture.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "input/FlxKey.hpp"
#include "play/Note.hpp"

namespace {

// One run of a song; fps sets both the length of a frame and the limit on how many frames the run
// may take.
struct SongCase {
    std::string chart;
    std::string folder;
    int fps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SongCase; without it a failing case is printed as raw bytes.
void PrintTo(const SongCase& c, std::ostream* out) {
    *out << c.chart << " at " << c.fps << " fps";
}

// Per player head note: the song time of the frame that hit it and of the frame before.
struct HitRecord {
    double before = 0;
    double at = 0;
    bool hit = false;
};

class PlayStateSong : public PlayFixture, public ::testing::WithParamInterface<SongCase> {};

}  // namespace

// The expected timing is a pair of bounds on each head note: unhit on the last frame before its
// time, hit on the first frame at or after it. The bounds don't depend on the frame length, so the
// same checks serve 60 and 240 fps.
TEST_P(PlayStateSong, AutoPlayHitsEveryPlayerNoteOnTimeAndTheSongEnds) {
    useGameContent();
    boot();
    const SongCase c = GetParam();
    auto song = Song::loadFromJson(c.chart, c.folder);
    ASSERT_TRUE(song) << c.chart;
    PlayState::cpuControlled = true;
    auto state = play(song);
    ASSERT_TRUE(state->generatedMusic);

    std::vector<std::shared_ptr<Note>> heads;
    for (auto& n : state->unspawnNotes)
        if (n->mustPress && !n->isSustainNote) heads.push_back(n);
    ASSERT_FALSE(heads.empty());
    std::map<const Note*, HitRecord> hits;
    // Gives every head a record up front. The raw pointers stay valid as keys because heads shares
    // ownership of the notes for the whole test.
    for (auto& n : heads) hits[n.get()];

    const double dt = 1.0 / c.fps;
    double lastHealth = state->health;
    bool healthFell = false;
    const bool ended = harness_->runUntil(
        [&] {
            // Checked first, so nothing is sampled once another state has taken over. The state
            // itself stays readable afterwards because the test still holds it.
            if (current() != state.get()) return true;
            const double now = Conductor::songPosition;
            for (auto& n : heads) {
                auto& r = hits[n.get()];
                // Once a note is hit its record is frozen. At 60 fps, a note at 1000 unhit at 991
                // and hit at 1008 ends with before 991 and at 1008, and passes both bounds below.
                if (!r.hit && n->wasGoodHit) {
                    r.hit = true;
                    r.at = now;
                } else if (!r.hit) {
                    r.before = now;
                }
            }
            // Only the cap of 2 may bring it down.
            if (state->health < std::min(lastHealth, 2.0) - 1e-9) healthFell = true;
            // Refreshed on every sample, so each comparison is with the previous one. A drop from
            // 2.02 to 2 passes since the earlier value is capped at 2 first; a drop from 1.5 to
            // 1.4 sets the flag.
            lastHealth = state->health;
            return false;
        },
        c.fps * 400, dt);
    EXPECT_TRUE(ended) << "the song did not end";

    for (auto& n : heads) {
        const auto& r = hits[n.get()];
        ASSERT_TRUE(r.hit) << "note at " << n->strumTime << " never hit";
        EXPECT_GE(r.at, n->strumTime) << "hit early";
        EXPECT_LT(r.before, n->strumTime) << "a frame at or after " << n->strumTime << " left it unhit";
    }
    EXPECT_FALSE(healthFell);
    EXPECT_DOUBLE_EQ(state->health, 2.0);
    EXPECT_EQ(state->songScore, 0) << "auto-play scores nothing";
    EXPECT_EQ(state->songMisses, 0);
    EXPECT_TRUE(state->endingSong);
}

// Misses are collected through a script callback and then compared with the player's notes listed
// before the run, sustain pieces included.
TEST_P(PlayStateSong, WithoutInputEveryPlayerNoteIsMissedOnceInOrder) {
    useGameContent();
    boot();
    const SongCase c = GetParam();
    auto state = play(Song::loadFromJson(c.chart, c.folder));
    ASSERT_TRUE(state->generatedMusic);
    // Practice keeps the empty health bar from ending the run, so every note comes by.
    PlayState::practiceMode = true;
    auto script = std::make_shared<RecordingScript>();
    std::vector<std::shared_ptr<Note>> missed;
    script->answer = [&](const std::string& name, const std::vector<Value>& args) -> Value {
        // The callback gets an index into the live group, so the note is fetched within the call,
        // while that index still refers to it. Keeping the shared pointer lets the checks read the
        // note after the song.
        if (name == "noteMiss") missed.push_back(state->notes->members.at(args.at(0).toInt()));
        return PlayScriptHost::Function_Continue;
    };
    state->luaArray.push_back(script);

    std::vector<std::shared_ptr<Note>> playerNotes;
    // Unlike the auto-play test this keeps sustain pieces, as each piece counts as a miss of its
    // own.
    for (auto& n : state->unspawnNotes)
        if (n->mustPress) playerNotes.push_back(n);

    EXPECT_TRUE(harness_->runUntil([&] { return current() != state.get(); }, c.fps * 400, 1.0 / c.fps));

    std::set<const Note*> seen;
    for (auto& n : missed) EXPECT_TRUE(seen.insert(n.get()).second) << "missed twice: " << n->strumTime;
    EXPECT_EQ(missed.size(), playerNotes.size());
    EXPECT_EQ(state->songMisses, static_cast<int>(playerNotes.size()));
    // Heads go in chart order; a held note's pieces are taller and leave the screen later.
    double last = -1e9;
    for (auto& n : missed) {
        if (n->isSustainNote) continue;
        // Equal times are allowed, since two heads may share a moment.
        EXPECT_GE(n->strumTime, last);
        last = n->strumTime;
    }
    EXPECT_EQ(state->songScore, 0);
    EXPECT_EQ(state->songHits, 0);
    EXPECT_LT(state->health, 0) << "every miss cost health";
}

TEST_F(PlayFixture, KeysPressedAtTheNotesTimesHitThemAsTopRated) {
    useGameContent();
    boot();
    auto state = play(Song::loadFromJson("tin-roof-hard", "tin-roof"));
    const int keys[] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT};
    std::vector<std::shared_ptr<Note>> heads;
    for (auto& n : state->unspawnNotes)
        if (n->mustPress && !n->isSustainNote) heads.push_back(n);
    const size_t count = 8;
    ASSERT_GT(heads.size(), count);
    // The note's lane, 0 to 3, indexes the arrow keys above, so heads must hold player notes with
    // no other lane numbers.
    for (size_t i = 0; i < count; ++i) {
        // Held until its tail has passed, but let go before the lane's next note.
        double hold = heads[i]->sustainLength + Conductor::stepCrochet + 100;
        for (size_t j = i + 1; j < heads.size(); ++j)
            if (heads[j]->noteData == heads[i]->noteData) {
                // Ends the press 20 ms before the next head in the same lane, so that one gets a
                // fresh press. With no tail and a step of 125 ms the hold is 225 ms; a same-lane
                // note 200 ms later cuts it to 180. The first match is enough as later ones are
                // further away.
                hold = std::min(hold, heads[j]->strumTime - heads[i]->strumTime - 20);
                break;
            }
        harness_->keyTapAt(heads[i]->strumTime, keys[heads[i]->noteData], hold);
    }
    ASSERT_TRUE(harness_->stepToSongTime(heads[count - 1]->strumTime + 50));
    for (size_t i = 0; i < count; ++i) EXPECT_TRUE(heads[i]->wasGoodHit) << heads[i]->strumTime;
    EXPECT_EQ(state->songMisses, 0);
    EXPECT_EQ(state->songHits, static_cast<int>(count));
    EXPECT_EQ(state->combo, static_cast<int>(count));
    // Eight hits at 350 each make 2800.
    EXPECT_EQ(state->songScore, static_cast<int>(count) * 350)
        << "a press on the frame of the note is top-rated";
    EXPECT_EQ(state->ratingString, std::optional<std::string>("Perfect!!"));
}

// Beats are driven by hand, with no frames stepped between them, so only beatHit can change the
// animations.
TEST_F(PlayFixture, BeatsMakeTheCharactersDanceButNeverInterruptASingPose) {
    useGameContent();
    boot();
    auto state = play(Song::loadFromJson("tin-roof-hard", "tin-roof"));
    struct Case {
        int gfSpeed;
        std::vector<bool> gfDances;  // beats 1 to 8
    };
    for (const Case& c : {Case{1, {true, true, true, true, true, true, true, true}},
                          Case{2, {false, true, false, true, false, true, false, true}},
                          Case{0, {true, true, true, true, true, true, true, true}}}) {
        state->gfSpeed = c.gfSpeed;
        // The beats start again at 1 for each case; with the previous case's 8 left here, they
        // could be taken as handled already.
        state->lastBeatHit = -1;
        for (int beat = 1; beat <= 8; ++beat) {
            const bool before = state->gf->danced;
            state->boyfriend->playAnim("singLEFT", true);
            state->curBeat = beat;
            state->curStep = beat * 4;
            state->beatHit();
            // A dance flips the danced flag, so a change across the call means she danced: on even
            // beats at speed 2, on every beat at speeds 1 and 0.
            EXPECT_EQ(state->gf->danced != before, c.gfDances[beat - 1])
                << "gfSpeed " << c.gfSpeed << " beat " << beat;
            EXPECT_EQ(state->boyfriend->animation.name(), "singLEFT") << "a sing pose is not interrupted";
        }
    }
    // A beat handled already is only reported.
    state->beatHit();
    // Relies on the loop having left both the current and the last handled beat at 8.
    EXPECT_TRUE(logged("BEAT HIT: 8, LAST HIT: 8"));
}

INSTANTIATE_TEST_SUITE_P(WeekOne, PlayStateSong,
                         ::testing::Values(SongCase{"backyard-stomp-hard", "backyard-stomp", 60},
                                           SongCase{"backyard-stomp-hard", "backyard-stomp", 240},
                                           SongCase{"tin-roof-hard", "tin-roof", 60},
                                           SongCase{"tin-roof-hard", "tin-roof", 240},
                                           SongCase{"lamplight-wretched", "lamplight", 60},
                                           SongCase{"lamplight-wretched", "lamplight", 240}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // replaced hyphens. The frame rate keeps them unique, as each chart
                             // is listed twice: tin_roof_hard_60 and tin_roof_hard_240.
                             std::string name = info.param.chart + "_" + std::to_string(info.param.fps);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
