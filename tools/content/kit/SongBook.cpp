#include "SongBook.hpp"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr int STEPS = 16;  // steps per section; the charts' lengthInSteps
constexpr int DRUMS = 9;
constexpr int KICK = 36, SNARE = 38, CLOSED_HAT = 42, OPEN_HAT = 46, CRASH = 49, SHAKER = 70;
// Reverb and release of the last chord; the game ends a song when its instrumental ends.
constexpr double TAIL = 1.5;

const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

struct Style {
    std::string id, name;
    double bpm = 120;
    int sections = 32;
    int changeAt = -1;  // section where the tempo changes, -1 for none
    double changeBpm = 0;
    int tonic = 60;  // MIDI key of the tonic in the player's octave
    bool minor = false;
    std::vector<int> progression;  // chord root degrees, one per section
    int density = 1;               // 0 calm .. 2 busy: picks rhythms, drums and bass
    int chordProgram = 4, bassProgram = 33, leadProgram = 85, playerProgram = 53;
    bool stabs = false;  // off-beat chord stabs instead of held chords
    unsigned long long seed = 1;
    int intro = 1, outro = 1;  // sections without melody
    bool loop = false;         // no tail: the file is a seamless loop
    bool sung = true;          // melody goes to a separate voices score
    double speedHard = 2, speedWretched = 2.5;
};

// Rhythm cells: pairs of (step, length) covering one 16-step section.
using Rhythm = std::vector<std::pair<int, int>>;
const std::vector<Rhythm>& rhythms(int density) {
    static const std::vector<Rhythm> calm = {
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 6}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
    };
    static const std::vector<Rhythm> steady = {
        {{0, 3}, {3, 1}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 6}, {14, 2}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    };
    static const std::vector<Rhythm> busy = {
        {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {8, 1}, {9, 1}, {10, 2}, {12, 4}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 2}, {10, 1}, {11, 1}, {12, 2}, {14, 2}},
        {{0, 3}, {3, 1}, {4, 2}, {6, 1}, {7, 1}, {8, 3}, {11, 1}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 4}, {12, 2}, {14, 2}},
    };
    return density <= 0 ? calm : density == 1 ? steady : busy;
}

int keyOf(const Style& s, int degree) {
    const int* scale = s.minor ? MINOR : MAJOR;
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return s.tonic + scale[((degree % 7) + 7) % 7] + 12 * octave;
}

bool isChordTone(int degree, int chordRoot) {
    const int d = ((degree - chordRoot) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

int nearestChordTone(int degree, int chordRoot) {
    for (int off : {0, 1, -1, 2, -2})
        if (isChordTone(degree + off, chordRoot)) return degree + off;
    return degree;
}

// Lowest and highest sung degree: a tenth keeps the tune in one comfortable range.
constexpr int LOWEST = 0, HIGHEST = 9;

std::vector<MelodyNote> writeMelody(const Style& s, const std::vector<bool>& mustHit) {
    Dice dice(s.seed);
    std::vector<MelodyNote> out;
    const auto& cells = rhythms(s.density);
    int degree = 4;
    for (int sec = s.intro; sec < s.sections - s.outro; sec += 2) {
        const Rhythm& rhythm = cells[dice.below(int(cells.size()))];
        std::vector<int> call;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const auto [step, len] = rhythm[i];
            const int chord = s.progression[sec % s.progression.size()];
            int move = dice.below(5) - 2;  // -2..2 scale steps
            if (move == 0 && dice.below(2)) move = 1;
            degree = std::clamp(degree + move, LOWEST, HIGHEST);
            if (step % 4 == 0) degree = std::clamp(nearestChordTone(degree, chord), LOWEST, HIGHEST);
            call.push_back(degree);
            out.push_back({sec, step, len, degree, keyOf(s, degree)});
        }
        // The answer: same rhythm, the call moved up a third, resolving onto the tonic chord.
        const int answerSec = sec + 1;
        if (answerSec >= s.sections - s.outro) break;
        const int shift = dice.below(2) ? 2 : -1;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const auto [step, len] = rhythm[i];
            int d = std::clamp(call[i] + shift, LOWEST, HIGHEST);
            if (i + 1 == rhythm.size())
                d = nearestChordTone(d, s.progression[answerSec % s.progression.size()]);
            d = std::clamp(d, LOWEST, HIGHEST);
            out.push_back({answerSec, step, len, d, keyOf(s, d)});
        }
        (void)mustHit;
    }
    return out;
}

struct Timeline {
    std::vector<double> bpm;
    double start(int sec) const {
        double t = 0;
        for (int i = 0; i < sec && i < int(bpm.size()); ++i) t += STEPS * 60.0 / bpm[i] / 4.0;
        return t;
    }
    double step(int sec) const { return 60.0 / bpm[sec] / 4.0; }
};

void note(Score& sc, const Timeline& tl, int sec, double step, double len, int ch, int key, int vel) {
    sc.notes.push_back({tl.start(sec) + step * tl.step(sec), len * tl.step(sec), ch, key, vel});
}

void arrange(const Style& s, const Timeline& tl, Score& sc) {
    sc.channels.push_back({DRUMS, 0, 100, 64, 30});
    sc.channels.push_back({2, s.bassProgram, 105, 64, 20});
    sc.channels.push_back({3, s.chordProgram, s.stabs ? 80 : 70, 50, 60});
    for (int sec = 0; sec < s.sections; ++sec) {
        const bool intro = sec < s.intro, outro = sec >= s.sections - s.outro;
        const int chord = s.progression[sec % s.progression.size()];
        // Chords: the triad around middle C.
        const int ckeys[3] = {keyOf(s, chord) - 12, keyOf(s, chord + 2) - 12, keyOf(s, chord + 4) - 12};
        if (outro) {
            for (int k : ckeys) note(sc, tl, sec, 0, 14, 3, k, 90);
            note(sc, tl, sec, 0, 14, 2, keyOf(s, chord) - 36, 100);
            note(sc, tl, sec, 0, 1, DRUMS, CRASH, 100);
            note(sc, tl, sec, 0, 1, DRUMS, KICK, 110);
            continue;
        }
        if (s.stabs) {
            for (int st : {2, 6, 10, 14})
                for (int k : ckeys) note(sc, tl, sec, st, 1.5, 3, k, 85);
        } else {
            for (int st : {0, 8})
                for (int k : ckeys) note(sc, tl, sec, st, 7.5, 3, k, 75);
        }
        // Hats through the whole song, the rest of the kit once the intro is over.
        for (int st = 0; st < STEPS; st += (s.density >= 2 ? 1 : 2)) {
            const bool open = s.density == 1 && st % 4 == 2;
            note(sc, tl, sec, st, 1, DRUMS, open ? OPEN_HAT : CLOSED_HAT, st % 4 == 0 ? 90 : 60);
        }
        if (intro) continue;
        if (s.density == 0) {
            for (int st : {0, 8}) note(sc, tl, sec, st, 1, DRUMS, KICK, 110);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 100);
            for (int st : {0, 6, 8, 14})
                note(sc, tl, sec, st, st % 8 == 0 ? 5 : 1.5, 2, keyOf(s, chord) - 36, 100);
        } else if (s.density == 1) {
            for (int st : {0, 4, 8, 12}) note(sc, tl, sec, st, 1, DRUMS, KICK, 112);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 105);
            for (int st = 0; st < STEPS; st += 2)
                note(sc, tl, sec, st, 1.6, 2, keyOf(s, chord) - (st % 4 == 2 ? 24 : 36), st % 4 ? 85 : 105);
        } else {
            for (int st : {0, 3, 8, 10}) note(sc, tl, sec, st, 1, DRUMS, KICK, 115);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 110);
            note(sc, tl, sec, 15, 1, DRUMS, SNARE, 60);
            for (int st : {0, 3, 6, 8, 10, 11, 14})
                note(sc, tl, sec, st, 1.5, 2, keyOf(s, chord) - 36 + (st == 11 ? 12 : 0), 100);
            for (int st = 1; st < STEPS; st += 4) note(sc, tl, sec, st, 1, DRUMS, SHAKER, 50);
        }
        if (sec % 8 == s.intro % 8 || sec == s.changeAt) note(sc, tl, sec, 0, 1, DRUMS, CRASH, 100);
    }
}

void sing(const Style& s, const Timeline& tl, const std::vector<MelodyNote>& melody,
          const std::vector<bool>& mustHit, Score& sc, int opponentChannel, int playerChannel) {
    for (const auto& m : melody) {
        const bool player = mustHit[m.section];
        // The opponent sings an octave below the player; notes leave a little air before the next.
        const double len = std::max(0.6, m.length - 0.25);
        note(sc, tl, m.section, m.step, len, player ? playerChannel : opponentChannel,
             m.key - (player ? 0 : 12), m.step % 4 == 0 ? 110 : 96);
    }
    (void)s;
}

Style styleFor(std::string_view id) {
    Style s;
    if (id == "tutorial") {
        s = {"tutorial", "Tutorial", 100, 26, -1, 0, 72, false, {0, 3, 4, 0}, 0, 4, 33, 85, 53, false, 11};
        s.speedHard = 1.6, s.speedWretched = 2.0;
    } else if (id == "backyard-stomp") {
        s = {"backyard-stomp",
             "Backyard Stomp",
             110,
             36,
             -1,
             0,
             67,
             false,
             {0, 5, 3, 4},
             1,
             0,
             33,
             85,
             53,
             false,
             23};
        s.speedHard = 2.1, s.speedWretched = 2.5;
    } else if (id == "tin-roof") {
        s = {"tin-roof", "Tin Roof", 128, 44, -1, 0, 69, true, {0, 5, 2, 6}, 1, 16, 34, 85, 54, true, 37};
        s.speedHard = 2.3, s.speedWretched = 2.8;
    } else if (id == "lamplight") {
        s = {"lamplight", "Lamplight", 140, 48, 24, 165, 62, true, {0, 6, 5, 4}, 2, 30, 38, 85, 53, true, 41};
        s.speedHard = 2.5, s.speedWretched = 3.0;
    } else if (id == "quelmorMenu") {
        s = {"quelmorMenu", "", 102, 16, -1, 0, 72, false, {0, 5, 3, 4}, 1, 4, 33, 73, 73, false, 5};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "freakyMenu") {
        s = {"freakyMenu", "", 102, 16, -1, 0, 70, false, {0, 3, 5, 4}, 1, 0, 33, 11, 11, true, 7};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "breakfast") {
        s = {"breakfast", "", 90, 12, -1, 0, 65, false, {0, 3, 1, 4}, 0, 4, 32, 11, 11, false, 13};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "gameOver") {
        s = {"gameOver", "", 80, 8, -1, 0, 64, true, {0, 5, 3, 4}, 0, 89, 32, 73, 73, false, 17};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "gameOverEnd") {
        s = {"gameOverEnd", "", 120, 3, -1, 0, 72, false, {4, 0, 0}, 1, 0, 33, 61, 61, true, 19};
        s.intro = 0, s.outro = 1, s.sung = false;
    } else {
        s.id.clear();
    }
    return s;
}

Timeline timelineOf(const Style& s) {
    Timeline tl;
    for (int i = 0; i < s.sections; ++i)
        tl.bpm.push_back(s.changeAt >= 0 && i >= s.changeAt ? s.changeBpm : s.bpm);
    return tl;
}

std::vector<bool> turnsOf(const Style& s) {
    // Intro on the opponent, then call (opponent) and answer (player) in pairs.
    std::vector<bool> mustHit(s.sections, false);
    for (int i = s.intro; i < s.sections - s.outro; ++i) mustHit[i] = ((i - s.intro) % 2) == 1;
    return mustHit;
}

}  // namespace

double SongPlan::sectionStart(int section) const {
    double t = 0;
    for (int i = 0; i < section && i < sectionCount(); ++i) t += STEPS * stepLength(i);
    return t;
}

const std::vector<std::string>& songIds() {
    static const std::vector<std::string> ids = {"tutorial", "backyard-stomp", "tin-roof", "lamplight"};
    return ids;
}

const std::vector<std::string>& musicNames() {
    static const std::vector<std::string> names = {"quelmorMenu", "freakyMenu", "breakfast", "gameOver",
                                                   "gameOverEnd"};
    return names;
}

std::optional<SongPlan> composeSong(std::string_view id) {
    const Style s = styleFor(id);
    if (s.id.empty() || !s.sung) return std::nullopt;
    SongPlan plan;
    plan.id = s.id, plan.name = s.name;
    const Timeline tl = timelineOf(s);
    plan.sectionBpm = tl.bpm;
    plan.mustHit = turnsOf(s);
    plan.melody = writeMelody(s, plan.mustHit);
    plan.speedHard = s.speedHard, plan.speedWretched = s.speedWretched;
    arrange(s, tl, plan.inst);
    plan.inst.length = plan.musicLength() + TAIL;
    plan.voices.channels.push_back({0, s.leadProgram, 100, 58, 50});
    plan.voices.channels.push_back({1, s.playerProgram, 105, 70, 50});
    sing(s, tl, plan.melody, plan.mustHit, plan.voices, 0, 1);
    plan.voices.length = plan.inst.length;
    return plan;
}

std::optional<Score> composeMusic(std::string_view name) {
    const Style s = styleFor(name);
    if (s.id.empty() || s.sung) return std::nullopt;
    const Timeline tl = timelineOf(s);
    Score sc;
    arrange(s, tl, sc);
    std::vector<bool> none(s.sections, false);
    Style lead = s;
    lead.intro = 0;
    const auto melody = writeMelody(lead, none);
    sc.channels.push_back({0, s.leadProgram, 90, 64, 50});
    sing(s, tl, melody, none, sc, 0, 0);
    sc.length = tl.start(s.sections) + (s.loop ? 0.0 : TAIL);
    return sc;
}

}  // namespace content
