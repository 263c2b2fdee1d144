#pragma once
// The game's own music, composed in code: every song is a plan of sections (tempo, whose turn it
// is to sing) and one melody, from which the instrumental, the sung voices track and the charts
// are all derived, so the notes on screen follow what the voices sing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Score.hpp"

namespace content {

struct MelodyNote {
    int section = 0;
    int step = 0;    // 0..15 inside the section
    int length = 1;  // steps
    int degree = 0;  // scale step above the tonic; the chart lane follows it
    int key = 60;    // MIDI key as sung by the player's voice
};

// A chart event: at a step of a section, an event name and its two values.
struct ChartEvent {
    int section = 0;
    int step = 0;
    std::string name, value1, value2;
};

struct SongPlan {
    std::string id;    // folder name under songs/ and data/
    std::string name;  // the chart's "song" value
    std::vector<double> sectionBpm;
    std::vector<bool> mustHit;  // true: the player's turn (and lanes 0-3 are the player's)
    std::vector<MelodyNote> melody;
    double speedHard = 2, speedWretched = 2.5;
    std::string player1 = "bf", player2 = "dad", player3 = "gf", stage = "stage";
    std::vector<ChartEvent> events;      // written into the charts
    std::vector<ChartEvent> fileEvents;  // written into data/<id>/events.json, when any
    Score inst, voices;

    int sectionCount() const { return int(sectionBpm.size()); }
    double stepLength(int section) const { return 60.0 / sectionBpm[section] / 4.0; }  // s
    double sectionStart(int section) const;                                            // s
    double noteTime(const MelodyNote& n) const {
        return sectionStart(n.section) + n.step * stepLength(n.section);
    }
    double musicLength() const { return sectionStart(sectionCount()); }  // s, without the tail
};

// The songs in story order: the tutorial, the seven weeks, then the free-play "Test".
const std::vector<std::string>& songIds();
std::optional<SongPlan> composeSong(std::string_view id);

// Menu, pause, game-over and dialogue music: "quelmorMenu", "freakyMenu", "breakfast", "gameOver",
// "gameOverEnd", "gameOver-pixel", "gameOverEnd-pixel", "Lunchbox", "LunchboxScary".
const std::vector<std::string>& musicNames();
std::optional<Score> composeMusic(std::string_view name);

}  // namespace content
