#pragma once

#include <string>
#include <vector>

class SongFile;

// One tempo change of the chart last mapped.
struct BPMChangeEvent {
    int stepTime = 0;       // step at which the tempo starts: sum of the earlier sections' lengths
    double songTime = 0.0;  // ms at which the tempo starts
    double bpm = 0.0;

    bool operator==(const BPMChangeEvent&) const = default;
    std::string toString() const;
};

// The game's one music clock. All times are ms; a step is a quarter of a beat. Every screen of a
// frame reads the same songPosition. Main thread only.
class Conductor {
public:
    // The clock in one record with its defaults, so a restart or a test resets it with
    // `values = {}`; the names below are the ones the game and its scripts use.
    struct Values {
        double bpm = 100;
        double crochet = 60.0 / 100 * 1000;  // ms per beat
        double stepCrochet = crochet / 4;    // ms per step
        // Kept up to date by the screens that play music.
        double songPosition = 0;
        // Written and read by the play screen only.
        double lastSongPos = 0;
        double offset = 0;
        // Hit window in frames of a 60-per-second clock; safeZoneOffset is fixed from the initial
        // value and is not recomputed when safeFrames changes.
        int safeFrames = 10;
        double safeZoneOffset = 10.0 / 60 * 1000;
        // Tempo changes of the chart last mapped, in chart order; never an entry for the start tempo.
        std::vector<BPMChangeEvent> bpmChangeMap;
    };
    static Values values;  // defined after the class: its defaults are not usable inside it
    static inline double& bpm = values.bpm;
    static inline double& crochet = values.crochet;
    static inline double& stepCrochet = values.stepCrochet;
    static inline double& songPosition = values.songPosition;
    static inline double& lastSongPos = values.lastSongPos;
    static inline double& offset = values.offset;
    static inline int& safeFrames = values.safeFrames;
    static inline double& safeZoneOffset = values.safeZoneOffset;
    static inline std::vector<BPMChangeEvent>& bpmChangeMap = values.bpmChangeMap;

    // Sets bpm and the beat and step lengths from it. A tempo that is not a positive finite
    // number is refused and logged, so no step length becomes infinite.
    static void changeBPM(double newBpm);
    // Rebuilds bpmChangeMap from a chart; leaves bpm, crochet and stepCrochet alone.
    static void mapBPMChanges(const SongFile& song);

    // The change in force at a song position: the last entry whose songTime it has reached, or
    // {0, 0, 0} before the first.
    static BPMChangeEvent lastChangeAt(double position);
    // Step at a song position, measured with the current stepCrochet from the change in force.
    // Screens pass the note-offset preference, overlays 0.
    static int stepAt(double position, double noteOffset = 0);
    // floor(step / 4): step -1 is beat -1.
    static int beatOfStep(int step);

    // Makes the statics, changeBPM and mapBPMChanges (given a chart record) reachable by name
    // ("Conductor") for scripts. Idempotent.
    static void registerMembers();

    static bool isValidBpm(double value);
};

inline Conductor::Values Conductor::values;
