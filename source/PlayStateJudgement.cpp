// Hits, misses, score and rating. The basics a song needs to play; the rating and combo
// sprites, the stacked-note rules and ghost-tapping details come with the judgement work.
#include <algorithm>
#include <cmath>

#include "Boyfriend.hpp"
#include "Character.hpp"
#include "ClientPrefs.hpp"
#include "Conductor.hpp"
#include "Controls.hpp"
#include "Note.hpp"
#include "Paths.hpp"
#include "PlayState.hpp"
#include "PlayStateHooks.hpp"
#include "StrumNote.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"

namespace {

// The score of a top-rated hit; accuracy is measured against it.
constexpr int SICK_SCORE = 350;
constexpr int MAX_COMBO = 9999;
// Notes of one lane closer than this are one press (chart duplicates).
constexpr double DUPLICATE_MS = 10;
// A press exactly on time is judged 8 ms off (the original input lag allowance).
constexpr double JUDGE_BIAS_MS = 8;

// Indexed by lane 0 to 3, in the same left, down, up, right order as the key arrays in keyShit.
const char* const SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    // The size test comes first because text.size() - n would wrap around for a text shorter than
    // the suffix.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

// Picks the earliest hittable tap note of the lane, or null if there is none. On equal times the
// one that comes first in the group stays, since the comparison is strict.
std::shared_ptr<Note> PlayState::noteForPress(int lane) const {
    std::shared_ptr<Note> best;
    for (const auto& n : notes->members) {
        if (!n || !n->alive || !n->canBeHit || !n->mustPress || n->tooLate || n->wasGoodHit ||
            n->isSustainNote)
            continue;
        if (n->noteData != lane) continue;
        if (!best || n->strumTime < best->strumTime) best = n;
    }
    return best;
}

// Runs in a fixed order: held sustain pieces, new presses, the return to idle, then the strum
// animations. The strums come last because they must see the "confirm" that goodNoteHit may have
// just started.
void PlayState::keyShit() {
    auto c = controls();
    if (!c) return;
    const bool held[4] = {c->NOTE_LEFT(), c->NOTE_DOWN(), c->NOTE_UP(), c->NOTE_RIGHT()};
    const bool pressed[4] = {c->NOTE_LEFT_P(), c->NOTE_DOWN_P(), c->NOTE_UP_P(), c->NOTE_RIGHT_P()};
    const bool released[4] = {c->NOTE_LEFT_R(), c->NOTE_DOWN_R(), c->NOTE_UP_R(), c->NOTE_RIGHT_R()};

    if (!boyfriend->stunned && generatedMusic) {
        // Held notes: every piece of a held lane that can be hit.
        notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
            // The range test on noteData has to precede held[n->noteData], which has only four
            // entries.
            if (n->isSustainNote && n->canBeHit && n->mustPress && n->noteData >= 0 && n->noteData < 4 &&
                held[n->noteData] && !n->tooLate && !n->wasGoodHit)
                goodNoteHit(n);
        });
        if (!endingSong) {
            for (int lane = 0; lane < 4; ++lane) {
                if (!pressed[lane]) continue;
                // One press hits at most one note, so a second note in the lane needs another
                // press. With ghost tapping on, a press that finds nothing costs nothing.
                if (auto n = noteForPress(lane)) {
                    goodNoteHit(n);
                    keysPressed[lane] = true;
                } else if (!ClientPrefs::ghostTapping) {
                    noteMissPress(lane);
                    callOnLuas(PlayHook::noteMissPress, {lane});
                }
            }
        }
        const bool anyHeld = held[0] || held[1] || held[2] || held[3];
        // The factor 0.001 turns milliseconds into seconds: a step of 150 ms and a singDuration of
        // 4 give 0.6. Miss animations are left alone here.
        if (!anyHeld && boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
            startsWith(boyfriend->animation.name(), "sing") && !endsWith(boyfriend->animation.name(), "miss"))
            boyfriend->dance();
    }

    for (auto& spr : playerStrums->members) {
        if (!spr || spr->noteData < 0 || spr->noteData >= 4) continue;
        // This loop also runs while the player is stunned, so the strums still answer the keys. A
        // strum already showing "confirm" is not knocked back to "pressed".
        if (pressed[spr->noteData] && spr->animation.name() != "confirm") spr->playAnim("pressed");
        if (released[spr->noteData]) {
            spr->playAnim("static");
            spr->resetAnim = 0;
        }
    }
}

// Applies one hit: score and combo for taps, health for taps and sustain pieces alike, then
// animation, script call and removal. The wasGoodHit flag makes a second call for the same note do
// nothing.
void PlayState::goodNoteHit(const std::shared_ptr<Note>& note) {
    if (note->wasGoodHit) return;
    // Automatic play passes over notes that are to be ignored or that hurt.
    if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
    const std::string type = note->noteType().value_or("");
    const int lane = std::abs(note->noteData) % 4;

    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(*note);
        if (type == "Hurt Note" && boyfriend->animation.exists("hurt")) {
            boyfriend->playAnim("hurt", true);
            boyfriend->specialAnim = true;
        }
        // Sustain pieces are not removed here, so this flag is what stops a held key from hitting
        // the same piece again.
        note->wasGoodHit = true;
        if (!note->isSustainNote && note->alive) removeNote(note);
        return;
    }

    if (!note->isSustainNote) {
        popUpScore(*note);
        combo = std::min(combo + 1, MAX_COMBO);
    }
    health += note->hitHealth;

    if (!note->noAnimation) {
        const std::string anim = std::string(SING[lane]) + (type == "Alt Animation" ? "-alt" : "");
        Character& singer = type == "GF Sing" ? static_cast<Character&>(*gf) : *boyfriend;
        singer.playAnim(anim, true);
        singer.holdTimer = 0;
        // These animations start after the sing animation and so replace it, each only if the
        // character has offsets for it.
        if (type == "Hey!") {
            if (boyfriend->animOffsets.count("hey")) {
                boyfriend->playAnim("hey", true);
                boyfriend->specialAnim = true;
                boyfriend->heyTimer = 0.6;
            }
            if (gf->animOffsets.count("cheer")) {
                gf->playAnim("cheer", true);
                gf->specialAnim = true;
                gf->heyTimer = 0.6;
            }
        }
    }

    if (cpuControlled) {
        // A sustain piece other than the end keeps the strum lit for 0.3, twice the time of a tap
        // or an end piece.
        StrumPlayAnim(false, lane,
                      note->isSustainNote && !endsWith(note->animation.name(), "end") ? 0.3 : 0.15);
    } else {
        for (auto& spr : playerStrums->members)
            if (spr && spr->ID == std::abs(note->noteData)) spr->playAnim("confirm", true);
    }
    note->wasGoodHit = true;
    vocals->setVolume(1);
    // The call comes before removeNote so that indexOf looks the note up while it is still in the
    // group.
    callOnLuas(PlayHook::goodNoteHit,
               {notes->indexOf(note), static_cast<int>(std::round(std::abs(note->noteData))), type,
                note->isSustainNote});
    if (!note->isSustainNote && note->alive) removeNote(note);
}

// Charges the miss but leaves the note itself in place; goodNoteHit removes a tap note after
// calling this.
void PlayState::noteMiss(const std::shared_ptr<Note>& note) {
    if (note->mustPress) {
        // Chart duplicates go with the missed note.
        std::vector<std::shared_ptr<Note>> twins;
        // Twins are collected first and removed afterwards, so the member list is not changed
        // while it is being walked. With a missed note at 1000 ms, one at 1006 ms in the same lane
        // goes too, while one at 1012 ms stays.
        for (const auto& n : notes->members)
            if (n && n != note && n->alive && n->noteData == note->noteData &&
                n->isSustainNote == note->isSustainNote &&
                std::abs(n->strumTime - note->strumTime) < DUPLICATE_MS)
                twins.push_back(n);
        for (auto& n : twins) removeNote(n);
    }
    health -= note->missHealth;
    ++songMisses;
    vocals->setVolume(0);
    RecalculateRating();

    const std::string type = note->noteType().value_or("");
    const std::string anim = std::string(SING[std::abs(note->noteData) % 4]) + "miss";
    if (type == "GF Sing")
        gf->playAnim(anim, true);
    else
        boyfriend->playAnim(anim + (type == "Alt Animation" ? "-alt" : ""), true);
    callOnLuas(PlayHook::noteMiss, {notes->indexOf(note), note->noteData, type, note->isSustainNote});
}

void PlayState::noteMissPress(int direction) {
    if (boyfriend->stunned) return;
    health -= 0.04;
    // The old combo decides whether the sad animation plays, so it must be read before the reset
    // below.
    if (combo > 5 && gf->animOffsets.count("sad")) gf->playAnim("sad");
    combo = 0;
    if (!practiceMode) songScore -= 10;
    if (!endingSong) {
        // Both counters rise together, so their difference in RecalculateRating does not change. A
        // stray press lowers accuracy through the 10 points lost, not as an extra judged note.
        ++ghostMisses;
        ++songMisses;
    }
    RecalculateRating();
    FlxG::sound.play(Paths::soundRandom("missnote", 1, 3), FlxG::random.floating(0.1, 0.2));
    if (direction >= 0 && direction < 4) boyfriend->playAnim(std::string(SING[direction]) + "miss", true);
    vocals->setVolume(0);
}

void PlayState::popUpScore(const Note& note) {
    const double diff = std::abs(note.strumTime - Conductor::songPosition + JUDGE_BIAS_MS);
    const double z = Conductor::safeZoneOffset;
    int score = SICK_SCORE;
    bool sick = false;
    // With a safe zone of 160 ms the limits are 120, 80 and 40. A hit 50 ms late gives |-50 + 8| =
    // 42 and scores 200; one 45 ms late gives 37 and scores 350.
    if (diff > 0.75 * z)
        score = 50;
    else if (diff > 0.5 * z)
        score = 100;
    else if (diff > 0.25 * z)
        score = 200;
    else
        sick = true;
    vocals->setVolume(1);
    if (sick && !note.noteSplashDisabled) spawnNoteSplashOnNote(note);
    // Practice and automatic play still get the splash, but neither score nor hit count moves.
    if (!practiceMode && !cpuControlled) {
        songScore += score;
        ++songHits;
        RecalculateRating();
    }
    // (The rating word and the combo digits pop up here once the judgement sprites exist.)
}

void PlayState::RecalculateRating() {
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("ghostMisses", ghostMisses);
    setOnLuas("hits", songHits);
    // When a script stops the calculation, the rating fields are left as they stand after the
    // call.
    if (isStop(callOnLuas(PlayHook::onRecalculateRating))) return;

    // Ghost misses are taken out again. With 10 hits, 2 misses of which 1 ghost, and a score of
    // 3190, judged is 11 * 350 = 3850 and the rating about 0.83.
    const int32_t judged = (songHits + songMisses - ghostMisses) * SICK_SCORE;
    // The division is done in double, so nothing judged yet gives NaN for a zero score, which
    // becomes "?" below, and minus infinity for a negative one, which becomes 0.
    ratingPercent = static_cast<double>(songScore) / judged;
    if (ratingPercent < 0) ratingPercent = 0;
    if (std::isnan(ratingPercent) || ratingStuff.empty()) {
        ratingString = "?";
    } else if (ratingPercent >= 1) {
        ratingPercent = 1;
        ratingString = ratingStuff.back().name;
    } else {
        ratingString = ratingStuff.back().name;
        // Takes the first entry whose bound lies above the rating, which relies on the bounds
        // rising through the list. The last entry is the fallback and its bound is not read.
        for (size_t i = 0; i + 1 < ratingStuff.size(); ++i) {
            if (ratingPercent < ratingStuff[i].bound) {
                ratingString = ratingStuff[i].name;
                break;
            }
        }
    }
    setOnLuas("rating", ratingPercent);
    setOnLuas("ratingName", ratingString.value_or("?"));
}
