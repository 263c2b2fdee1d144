/*
 * Composes the game's songs and menu music from short style records. styleFor turns an id into a
 * Style, timelineOf gives each section its tempo, arrange writes drums, bass and chords, and
 * writeMelody with sing adds the tune. composeSong keeps the tune in a separate voices score and
 * adds chart data, while composeMusic mixes it into a single score. Both refuse ids of the other
 * kind through the sung flag. Randomness comes from a Dice seeded by the style, so a song's notes
 * change if the order or number of draws changes.
 */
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

// Semitones above the tonic for the seven scale degrees; keyOf adds the octaves.
const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// styleFor fills the members from id to seed by position, so inserting or reordering one there
// shifts the values after it. Members after seed are set by name or left at their defaults.
struct Style {
    std::string id, name;
    double bpm = 120;
    int sections = 32;
    int changeAt = -1;  // section where the tempo changes, -1 for none
    double changeBpm = 0;
    int tonic = 60;  // MIDI key of the tonic in the player's octave
    bool minor = false;
    // Indexed by section modulo its size, so it repeats through the song and must not be empty.
    std::vector<int> progression;  // chord root degrees, one per section
    int density = 1;               // 0 calm .. 2 busy: picks rhythms, drums and bass
    int chordProgram = 4, bassProgram = 33, leadProgram = 85, playerProgram = 53;
    bool stabs = false;  // off-beat chord stabs instead of held chords
    unsigned long long seed = 1;
    int intro = 1, outro = 1;  // sections without melody
    bool loop = false;         // no tail: the file is a seamless loop
    bool sung = true;          // melody goes to a separate voices score
    double speedHard = 2, speedWretched = 2.5;
    std::string player1 = "bf", player2 = "dad", player3 = "gf", stage = "stage";
    std::vector<ChartEvent> events = {}, fileEvents = {};
};

// Rhythm cells: pairs of (step, length) covering one 16-step section.
using Rhythm = std::vector<std::pair<int, int>>;
// A density of 0 or less is calm and 2 or more is busy. Steps rise within a cell and notes do not
// overlap. Adding or removing a cell changes which one a given draw picks, and with it the
// melodies at that density.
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

// Accepts degrees outside 0..6 by rounding the octave down. In C major from key 60, degree 9 is
// index 2 one octave up, 60 + 4 + 12 = 76, and degree -1 is index 6 one octave down, 60 + 11 - 12
// = 59.
int keyOf(const Style& s, int degree) {
    const int* scale = s.minor ? MINOR : MAJOR;
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return s.tonic + scale[((degree % 7) + 7) % 7] + 12 * octave;
}

// A triad takes every other degree, so distances of 0, 2 and 4 count, in whatever octave. The
// added 7 keeps the remainder positive for degrees below the root.
bool isChordTone(int degree, int chordRoot) {
    const int d = ((degree - chordRoot) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Tries the note itself first and goes up before down at equal distance. Over root 0, degree 6
// becomes 7, while degree 5 becomes 4 because 6 is not in the chord.
int nearestChordTone(int degree, int chordRoot) {
    for (int off : {0, 1, -1, 2, -2})
        if (isChordTone(degree + off, chordRoot)) return degree + off;
    return degree;
}

// Lowest and highest sung degree: a tenth keeps the tune in one comfortable range.
constexpr int LOWEST = 0, HIGHEST = 9;

// Writes the tune in pairs of sections, a random-walk call and an answer built from it. The same
// seed and density give the same draws, so an extra dice call anywhere in here alters the notes
// that follow it.
std::vector<MelodyNote> writeMelody(const Style& s, const std::vector<bool>& mustHit) {
    Dice dice(s.seed);
    std::vector<MelodyNote> out;
    const auto& cells = rhythms(s.density);
    // Starts on the fifth of the scale. The value carries over from one call to the next; answers
    // leave it untouched.
    int degree = 4;
    // Steps by two from the intro, the same pairing turnsOf uses to hand the call to the opponent
    // and the answer to the player. The two have to change together.
    for (int sec = s.intro; sec < s.sections - s.outro; sec += 2) {
        const Rhythm& rhythm = cells[dice.below(int(cells.size()))];
        std::vector<int> call;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const auto [step, len] = rhythm[i];
            const int chord = s.progression[sec % s.progression.size()];
            int move = dice.below(5) - 2;  // -2..2 scale steps
            // Half of the standing-still moves become a step up, so a note repeats on about one
            // draw in ten instead of one in five. The second draw is made on a zero move alone.
            if (move == 0 && dice.below(2)) move = 1;
            degree = std::clamp(degree + move, LOWEST, HIGHEST);
            // Notes on a beat are pulled onto the chord, those between beats may pass through. The
            // second clamp is needed because the snap can leave the range: degree 9 over chord
            // root 3 goes to 10 and is brought back to 9.
            if (step % 4 == 0) degree = std::clamp(nearestChordTone(degree, chord), LOWEST, HIGHEST);
            call.push_back(degree);
            out.push_back({sec, step, len, degree, keyOf(s, degree)});
        }
        // The answer: same rhythm, the call moved up a third, resolving onto the tonic chord.
        const int answerSec = sec + 1;
        // With an odd number of sung sections the last call has no answer.
        if (answerSec >= s.sections - s.outro) break;
        // Half of the answers lie two degrees above the call and the others one degree below. The
        // closing note is then pulled onto the chord of the answer's own section.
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

// Tempo per section, from which note positions in steps become seconds. At 120 bpm a step lasts
// 0.125 s and a section 2 s.
struct Timeline {
    std::vector<double> bpm;
    // Adds up the sections before sec, so start of the section count is the length of the whole
    // piece. Later tempo changes do not move earlier notes.
    double start(int sec) const {
        double t = 0;
        for (int i = 0; i < sec && i < int(bpm.size()); ++i) t += STEPS * 60.0 / bpm[i] / 4.0;
        return t;
    }
    double step(int sec) const { return 60.0 / bpm[sec] / 4.0; }
};

// step and len are in sixteenth steps and may be fractions. Both use the tempo of sec, even for a
// note that rings into the next section.
void note(Score& sc, const Timeline& tl, int sec, double step, double len, int ch, int key, int vel) {
    sc.notes.push_back({tl.start(sec) + step * tl.step(sec), len * tl.step(sec), ch, key, vel});
}

// Writes the backing: drums, bass on channel 2 and chords on channel 3. Channels 0 and 1 are left
// for the melody, which composeMusic may put into the same score.
void arrange(const Style& s, const Timeline& tl, Score& sc) {
    sc.channels.push_back({DRUMS, 0, 100, 64, 30});
    sc.channels.push_back({2, s.bassProgram, 105, 64, 20});
    sc.channels.push_back({3, s.chordProgram, s.stabs ? 80 : 70, 50, 60});
    for (int sec = 0; sec < s.sections; ++sec) {
        const bool intro = sec < s.intro, outro = sec >= s.sections - s.outro;
        const int chord = s.progression[sec % s.progression.size()];
        // Chords: the triad around middle C.
        const int ckeys[3] = {keyOf(s, chord) - 12, keyOf(s, chord + 2) - 12, keyOf(s, chord + 4) - 12};
        // Outro sections are one held chord with a crash and a kick; the continue skips the
        // groove. A style with no outro never gets here, so its groove runs to the end.
        if (outro) {
            for (int k : ckeys) note(sc, tl, sec, 0, 14, 3, k, 90);
            // Three octaves below the melody's octave, which is two below the chord.
            note(sc, tl, sec, 0, 14, 2, keyOf(s, chord) - 36, 100);
            note(sc, tl, sec, 0, 1, DRUMS, CRASH, 100);
            note(sc, tl, sec, 0, 1, DRUMS, KICK, 110);
            continue;
        }
        // Stabs fall halfway between the beats. The other styles hold the chord twice per section,
        // each time releasing half a step early.
        if (s.stabs) {
            for (int st : {2, 6, 10, 14})
                for (int k : ckeys) note(sc, tl, sec, st, 1.5, 3, k, 85);
        } else {
            for (int st : {0, 8})
                for (int k : ckeys) note(sc, tl, sec, st, 7.5, 3, k, 75);
        }
        // Hats through the whole song, the rest of the kit once the intro is over.
        for (int st = 0; st < STEPS; st += (s.density >= 2 ? 1 : 2)) {
            // At density 1 the hat opens on steps 2, 6, 10 and 14, between the beats.
            const bool open = s.density == 1 && st % 4 == 2;
            note(sc, tl, sec, st, 1, DRUMS, open ? OPEN_HAT : CLOSED_HAT, st % 4 == 0 ? 90 : 60);
        }
        // An intro section has chords and hats but no kick, snare or bass.
        if (intro) continue;
        if (s.density == 0) {
            for (int st : {0, 8}) note(sc, tl, sec, st, 1, DRUMS, KICK, 110);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 100);
            for (int st : {0, 6, 8, 14})
                note(sc, tl, sec, st, st % 8 == 0 ? 5 : 1.5, 2, keyOf(s, chord) - 36, 100);
        } else if (s.density == 1) {
            for (int st : {0, 4, 8, 12}) note(sc, tl, sec, st, 1, DRUMS, KICK, 112);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 105);
            // The bass bounces in octaves: low and louder on the beat, an octave higher and softer
            // halfway to the next.
            for (int st = 0; st < STEPS; st += 2)
                note(sc, tl, sec, st, 1.6, 2, keyOf(s, chord) - (st % 4 == 2 ? 24 : 36), st % 4 ? 85 : 105);
        } else {
            for (int st : {0, 3, 8, 10}) note(sc, tl, sec, st, 1, DRUMS, KICK, 115);
            for (int st : {4, 12}) note(sc, tl, sec, st, 1, DRUMS, SNARE, 110);
            // A quiet extra snare on the last step leads into the next section.
            note(sc, tl, sec, 15, 1, DRUMS, SNARE, 60);
            for (int st : {0, 3, 6, 8, 10, 11, 14})
                note(sc, tl, sec, st, 1.5, 2, keyOf(s, chord) - 36 + (st == 11 ? 12 : 0), 100);
            for (int st = 1; st < STEPS; st += 4) note(sc, tl, sec, st, 1, DRUMS, SHAKER, 50);
        }
        // Counted from the first section after the intro: with an intro of 1 the crash falls on
        // sections 1, 9, 17 and so on, and also where the tempo changes.
        if (sec % 8 == s.intro % 8 || sec == s.changeAt) note(sc, tl, sec, 0, 1, DRUMS, CRASH, 100);
    }
}

// Turns the melody into notes, with mustHit choosing the channel and octave for each section. The
// keys in the melody itself are not changed.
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

// One song of the weeks after the first: sections of 16 steps, so a section lasts 240 / bpm s.
Style song(const char* id, const char* name, double bpm, int sections, int tonic, bool minor,
           std::vector<int> progression, int density, int chordProgram, int bassProgram, int leadProgram,
           bool stabs, unsigned long long seed, const char* opponent, const char* stage) {
    Style s;
    s.id = id, s.name = name, s.bpm = bpm, s.sections = sections, s.tonic = tonic, s.minor = minor;
    s.progression = std::move(progression), s.density = density, s.chordProgram = chordProgram;
    s.bassProgram = bassProgram, s.leadProgram = leadProgram, s.stabs = stabs, s.seed = seed;
    s.player2 = opponent, s.stage = stage;
    // Busier songs scroll faster: density 1 gives 2.2 and 2.7.
    s.speedHard = 2.0 + 0.2 * density, s.speedWretched = s.speedHard + 0.5;
    return s;
}

ChartEvent at(int section, int step, const char* name, const char* v1 = "", const char* v2 = "") {
    return {section, step, name, v1, v2};
}

// Both sides cheer at the end of the last sung section; a camera punch on every eighth section.
void commonEvents(Style& s) {
    for (int sec = s.intro; sec < s.sections - s.outro; sec += 8)
        s.events.push_back(at(sec, 0, "Add Camera Zoom"));
    // Step 12 is the last beat of the section. With 40 sections and an outro of 1, that is section
    // 38.
    s.events.push_back(at(s.sections - s.outro - 1, 12, "Hey!", "", "0.6"));
}

// Built on the first call and kept for the life of the program, so the pointers weekSong hands out
// stay valid.
const std::vector<Style>& weekSongs() {
    static const std::vector<Style> songs = [] {
        std::vector<Style> v;
        // Week 2, the haunted lane: organ and a moth-winged opponent.
        v.push_back(song("creepers", "Creepers", 130, 40, 62, true, {0, 5, 3, 4}, 1, 19, 33, 81, false, 201,
                         "mothkin", "spooky"));
        v.push_back(song("south", "South", 150, 48, 64, true, {0, 3, 6, 4}, 2, 19, 34, 81, true, 202,
                         "mothkin", "spooky"));
        v.push_back(song("monster", "Monster", 110, 40, 60, true, {0, 6, 5, 4}, 1, 16, 38, 87, false, 203,
                         "mothkin", "spooky"));
        // The tempo change applies to the song pushed just before, so this has to stay directly
        // after it. From section 24 each section is shorter, 240 / 140 s instead of 240 / 110 s.
        v.back().changeAt = 24, v.back().changeBpm = 140;
        // Week 3, the harbour at night.
        v.push_back(song("rook", "Rook", 125, 40, 65, false, {0, 4, 5, 3}, 1, 4, 33, 80, true, 301,
                         "dockhand", "harbor"));
        v.push_back(song("harbor", "Harbor", 140, 46, 67, true, {0, 5, 2, 6}, 2, 5, 38, 80, true, 302,
                         "dockhand", "harbor"));
        v.push_back(song("blackout", "Blackout", 160, 52, 62, true, {0, 6, 5, 6}, 2, 81, 38, 84, true, 303,
                         "dockhand", "harbor"));
        v.back().changeAt = 28, v.back().changeBpm = 180;
        // Week 4, on the roof of a speeding convoy.
        v.push_back(song("velvet-night", "Velvet Night", 120, 36, 63, true, {0, 5, 3, 4}, 1, 89, 33, 81,
                         false, 401, "vesper", "convoy"));
        v.push_back(song("high", "High", 135, 44, 65, false, {0, 3, 4, 5}, 2, 81, 38, 81, true, 402, "vesper",
                         "convoy"));
        v.push_back(song("matron", "Matron", 160, 52, 61, true, {0, 6, 3, 4}, 2, 30, 34, 81, true, 403,
                         "vesper", "convoy"));
        // Week 5, the winter mall.
        v.push_back(song("cocoa", "Cocoa", 100, 30, 67, false, {0, 3, 4, 0}, 0, 8, 32, 11, false, 501,
                         "tinsel", "mall"));
        v.push_back(song("cider", "Cider", 150, 48, 69, false, {0, 5, 3, 4}, 2, 14, 33, 8, true, 502,
                         "tinsel", "mall"));
        v.push_back(song("frost-hollow", "Frost Hollow", 90, 28, 60, true, {0, 5, 6, 4}, 0, 52, 32, 19, false,
                         503, "tinsel", "mallEvil"));
        // Week 6, the pixel school: square-wave leads.
        v.push_back(song("prefect", "Prefect", 115, 36, 69, false, {0, 5, 3, 4}, 1, 80, 38, 80, true, 601,
                         "prefect", "school"));
        v.push_back(song("lilies", "Lilies", 130, 40, 66, true, {0, 3, 4, 4}, 2, 80, 38, 81, true, 602,
                         "prefect-angry", "school"));
        v.push_back(song("brambles", "Brambles", 140, 44, 62, true, {0, 6, 5, 4}, 2, 81, 38, 87, true, 603,
                         "prefect-spirit", "schoolEvil"));
        // Week 7, the cave of the one the game is named after.
        v.push_back(song("stalactite", "Stalactite", 125, 40, 62, true, {0, 5, 3, 6}, 1, 48, 33, 85, false,
                         701, "quelmor", "cave"));
        v.push_back(song("last-ember", "Last Ember", 145, 48, 64, true, {0, 3, 6, 4}, 2, 49, 38, 85, true,
                         702, "quelmor", "cave"));
        // Long enough to pass step 1280, where the camera settles for the last time. Named in lower
        // case: the play screen's zooms and flash for this song match the chart's name exactly.
        v.push_back(song("nevermore", "nevermore", 180, 82, 61, true, {0, 5, 6, 4}, 2, 48, 38, 85, true, 703,
                         "quelmor", "cave"));
        // Free play only: the chart editor's test song.
        v.push_back(
            song("test", "Test", 150, 40, 60, false, {0, 4, 5, 3}, 1, 4, 33, 85, false, 801, "dad", "stage"));
        // Runs before the special events below, which are appended, so a song's event list is not
        // sorted by section.
        for (auto& s : v) commonEvents(s);
        // The id has to be one of those pushed above, because the search result is dereferenced
        // directly.
        auto find = [&](const char* id) -> Style& {
            return *std::find_if(v.begin(), v.end(), [&](const Style& s) { return s.id == id; });
        };
        for (const char* id : {"velvet-night", "high", "matron"})
            find(id).player1 = "bf-car", find(id).player3 = "gf-car";
        for (const char* id : {"cocoa", "cider", "frost-hollow"})
            find(id).player1 = "bf-christmas", find(id).player3 = "gf-christmas";
        for (const char* id : {"prefect", "lilies", "brambles"})
            find(id).player1 = "bf-pixel", find(id).player3 = "gf-pixel";
        // Gags and stage events the play screen acts on.
        for (int sec : {9, 21, 33}) find("matron").events.push_back(at(sec, 0, "Kill Henchmen"));
        for (int sec : {13, 29}) find("high").events.push_back(at(sec, 4, "Kill Henchmen"));
        find("blackout").events.push_back(at(20, 0, "Blackout Lights", "1"));
        // Section 28 is also where this song's tempo goes up to 180.
        find("blackout").events.push_back(at(28, 0, "Blackout Lights", "3"));
        find("blackout").events.push_back(at(40, 0, "Blackout Lights", "0"));
        find("frost-hollow").events.push_back(at(8, 0, "Change Character", "dad", "tinsel-hollow"));
        find("frost-hollow").events.push_back(at(8, 0, "Screen Shake", "0.4, 0.01", "0.4, 0.005"));
        find("lilies").events.push_back(at(16, 0, "BG Freaks Expression"));
        for (int sec : {12, 24, 36}) find("brambles").events.push_back(at(sec, 0, "Trigger BG Ghouls"));
        // Section 40 sets the value back to 1, ending the stretch begun at 24.
        find("south").events.push_back(at(24, 0, "Set GF Speed", "2"));
        find("south").events.push_back(at(40, 0, "Set GF Speed", "1"));
        find("cider").events.push_back(at(16, 0, "Hey!", "gf", "1"));
        // The finale's own events file: the camera leans in on the big moments.
        for (int sec : {16, 32, 48, 64}) {
            find("nevermore").fileEvents.push_back(at(sec, 0, "Add Camera Zoom", "0.03", "0.06"));
            find("nevermore").fileEvents.push_back(at(sec, 0, "Screen Shake", "0.2, 0.005", ""));
        }
        // Section 80 begins at step 80 * 16 = 1280 and is the last one with melody; 81 is the
        // outro.
        find("nevermore").fileEvents.push_back(at(80, 0, "Play Animation", "hey", "dad"));
        return v;
    }();
    return songs;
}

const Style* weekSong(std::string_view id) {
    for (const auto& s : weekSongs())
        if (s.id == id) return &s;
    return nullptr;
}

// Looks up the fixed styles first and the week songs last. An unknown id comes back as a style
// with an empty id, which the compose functions test for.
Style styleFor(std::string_view id) {
    Style s;
    if (id == "tutorial") {
        // By position: 100 bpm, 26 sections, no tempo change, tonic 72, major, then the
        // progression, density, four programs, stabs and seed.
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
        // No intro or outro, so the groove fills the whole loop and its end meets its start.
        // Clearing sung sends the id to composeMusic.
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
    } else if (id == "gameOver-pixel") {
        s = {"gameOver-pixel", "", 80, 8, -1, 0, 64, true, {0, 5, 3, 4}, 0, 80, 38, 80, 80, false, 21};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "gameOverEnd-pixel") {
        s = {"gameOverEnd-pixel", "", 120, 3, -1, 0, 72, false, {4, 0, 0}, 1, 80, 38, 80, 80, true, 31};
        // Two sections of groove and a closing chord. It does not loop, so it gets the tail: 3 * 2
        // + 1.5 = 7.5 s.
        s.intro = 0, s.outro = 1, s.sung = false;
    } else if (id == "Lunchbox") {
        s = {"Lunchbox", "", 96, 12, -1, 0, 67, false, {0, 3, 4, 0}, 0, 80, 38, 80, 80, true, 23};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "LunchboxScary") {
        s = {"LunchboxScary", "", 72, 8, -1, 0, 60, true, {0, 6, 5, 6}, 0, 19, 38, 87, 87, false, 29};
        s.intro = 0, s.outro = 0, s.loop = true, s.sung = false;
    } else if (id == "gameOverEnd") {
        s = {"gameOverEnd", "", 120, 3, -1, 0, 72, false, {4, 0, 0}, 1, 0, 33, 61, 61, true, 19};
        s.intro = 0, s.outro = 1, s.sung = false;
    } else if (const Style* week = weekSong(id)) {
        s = *week;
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
    // Counting from the intro, even sections go to the opponent and odd ones to the player: with
    // an intro of 1, section 1 calls and section 2 answers. The outro stays false.
    for (int i = s.intro; i < s.sections - s.outro; ++i) mustHit[i] = ((i - s.intro) % 2) == 1;
    return mustHit;
}

}  // namespace

// Stops at the last section, so a larger index gives the end of the song.
double SongPlan::sectionStart(int section) const {
    double t = 0;
    for (int i = 0; i < section && i < sectionCount(); ++i) t += STEPS * stepLength(i);
    return t;
}

// The four songs defined in styleFor come first, then the week songs in list order.
const std::vector<std::string>& songIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v = {"tutorial", "backyard-stomp", "tin-roof", "lamplight"};
        for (const auto& s : weekSongs()) v.push_back(s.id);
        return v;
    }();
    return ids;
}

const std::vector<std::string>& musicNames() {
    // Each name needs a branch in styleFor that clears sung; otherwise composeMusic returns
    // nothing for it.
    static const std::vector<std::string> names = {"quelmorMenu",       "freakyMenu",  "breakfast",
                                                   "gameOver",          "gameOverEnd", "gameOver-pixel",
                                                   "gameOverEnd-pixel", "Lunchbox",    "LunchboxScary"};
    return names;
}

// Builds chart data, instrumental and voices from one style and one timeline, which keeps them in
// step. Returns nothing for an unknown id or for menu music.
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
    plan.player1 = s.player1, plan.player2 = s.player2, plan.player3 = s.player3, plan.stage = s.stage;
    plan.events = s.events, plan.fileEvents = s.fileEvents;
    arrange(s, tl, plan.inst);
    // The tail lets the last chord ring out. The voices score is given the same length below, so
    // both tracks end together.
    plan.inst.length = plan.musicLength() + TAIL;
    // Opponent and player sit slightly to either side of the centre pan of 64.
    plan.voices.channels.push_back({0, s.leadProgram, 100, 58, 50});
    plan.voices.channels.push_back({1, s.playerProgram, 105, 70, 50});
    sing(s, tl, plan.melody, plan.mustHit, plan.voices, 0, 1);
    plan.voices.length = plan.inst.length;
    return plan;
}

// The counterpart for pieces without singers: backing and tune share one score. Unknown ids and
// songs return nothing.
std::optional<Score> composeMusic(std::string_view name) {
    const Style s = styleFor(name);
    if (s.id.empty() || s.sung) return std::nullopt;
    const Timeline tl = timelineOf(s);
    Score sc;
    arrange(s, tl, sc);
    // With no player turns, the whole tune takes the opponent's branch in sing and sounds an
    // octave below its written keys.
    std::vector<bool> none(s.sections, false);
    Style lead = s;
    lead.intro = 0;
    const auto melody = writeMelody(lead, none);
    sc.channels.push_back({0, s.leadProgram, 90, 64, 50});
    sing(s, tl, melody, none, sc, 0, 0);
    // A loop ends exactly at its last section, because a tail would leave a gap before the repeat:
    // 16 sections at 102 bpm last about 37.65 s.
    sc.length = tl.start(s.sections) + (s.loop ? 0.0 : TAIL);
    return sc;
}

}  // namespace content
