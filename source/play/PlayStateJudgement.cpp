// Hits, misses, score and rating: which notes a press hits, the timing judgement with its rating
// and combo sprites, and the accuracy rating.
#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxText.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "play/StrumNote.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Conductor.hpp"
#include "tween/FlxTween.hpp"
#include "tween/VarTween.hpp"

namespace {

// The score of a top-rated hit; accuracy is measured against it.
constexpr int SICK_SCORE = 350;
// Keeps the combo within the four digits that popUpScore can draw.
constexpr int MAX_COMBO = 9999;
// Notes of one lane closer than this are one press (chart duplicates).
constexpr double DUPLICATE_MS = 10;
// A press exactly on time is judged 8 ms off (the original input lag allowance).
constexpr double JUDGE_BIAS_MS = 8;

// Indexed by lane, 0 to 3, in the same order as the key arrays in keyShit.
const char* const SING[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const char* suffix) {
    // The length is checked first, since size() - n would wrap round for a text shorter than the
    // suffix.
    const size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

// Handles one frame of player input in a fixed order: held sustain pieces, then new presses lane
// by lane, then the strum arrows, which depend on what was hit.
void PlayState::keyShit() {
    auto c = controls();
    if (!c) return;
    const bool held[4] = {c->NOTE_LEFT(), c->NOTE_DOWN(), c->NOTE_UP(), c->NOTE_RIGHT()};
    const bool pressed[4] = {c->NOTE_LEFT_P(), c->NOTE_DOWN_P(), c->NOTE_UP_P(), c->NOTE_RIGHT_P()};
    const bool released[4] = {c->NOTE_LEFT_R(), c->NOTE_DOWN_R(), c->NOTE_UP_R(), c->NOTE_RIGHT_R()};
    const bool anyHeld = held[0] || held[1] || held[2] || held[3];
    const bool anyPressed = pressed[0] || pressed[1] || pressed[2] || pressed[3];

    if (!boyfriend->stunned && generatedMusic) {
        // Held notes: every piece of a held lane that can be hit.
        notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
            // wasGoodHit keeps a piece from counting again on the following frames while its key
            // stays down.
            if (n->isSustainNote && n->canBeHit && n->mustPress && n->noteData >= 0 && n->noteData < 4 &&
                held[n->noteData] && !n->tooLate && !n->wasGoodHit)
                goodNoteHit(n);
        });
        if ((anyHeld || anyPressed) && !endingSong) {
            // With ghost tapping, an empty lane costs nothing until some lane of this frame (this one
            // or a lower one) had a note to hit; the flag then stays for the rest of the frame.
            bool mayMiss = !ClientPrefs::ghostTapping;
            if (anyPressed) {
                for (int lane = 0; lane < 4; ++lane) {
                    // Collected before anything is hit, so removing notes cannot disturb the walk
                    // through the members, and the shared pointers keep removed notes valid until
                    // the lane is done.
                    std::vector<std::shared_ptr<Note>> candidates;
                    for (const auto& n : notes->members)
                        if (n && n->alive && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit &&
                            n->noteData == lane) {
                            candidates.push_back(n);
                            mayMiss = true;
                        }
                    // Notes less than a whole millisecond apart keep their order.
                    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
                        return Std::toInt(a->strumTime - b->strumTime) < 0;
                    });
                    if (candidates.empty()) {
                        // A lane that was not pressed passes false, and ghostMiss then does
                        // nothing.
                        if (mayMiss) ghostMiss(pressed[lane], lane, true);
                    } else {
                        // One press takes the earliest note plus those within 10 ms of it. With
                        // notes at 1000, 1004 and 1150, the first two are hit; the third sets stop
                        // and waits for another press.
                        std::vector<std::shared_ptr<Note>> hit;
                        bool stop = false;
                        for (const auto& candidate : candidates) {
                            for (const auto& h : hit) {
                                if (std::abs(h->strumTime - candidate->strumTime) < DUPLICATE_MS) {
                                    // goodNoteHit has usually removed this note already, so both
                                    // checks are needed before removing it here.
                                    if (h->alive && notes->indexOf(h) >= 0) removeNote(h);
                                } else {
                                    stop = true;
                                }
                            }
                            if (pressed[lane] && !stop) {
                                goodNoteHit(candidate);
                                hit.push_back(candidate);
                            }
                        }
                    }
                    if (pressed[lane] && !keysPressed[lane]) keysPressed[lane] = true;
                }
            }
            if (auto id = checkForAchievement({"oversinging"})) startAchievement(*id);
        } else if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
                   startsWith(boyfriend->animation.name(), "sing") &&
                   !endsWith(boyfriend->animation.name(), "miss")) {
            // With no key down, the singer returns to idle once the pose has lasted singDuration
            // steps: 125 ms steps and a duration of 4 give 0.5 seconds. Miss poses are not cut
            // short here.
            boyfriend->dance();
        }
    }

    for (auto& spr : playerStrums->members) {
        if (!spr || spr->ID < 0 || spr->ID >= 4) continue;
        // A hit earlier in this frame has already set "confirm", which the plain press must not
        // replace; this is why the arrows are updated after the notes.
        if (pressed[spr->ID] && spr->animation.name() != "confirm") {
            spr->playAnim("pressed");
            spr->resetAnim = 0;
        }
        if (released[spr->ID]) {
            spr->playAnim("static");
            spr->resetAnim = 0;
        }
    }
}

void PlayState::ghostMiss(bool statement, int direction, bool ghostMiss) {
    if (!statement) return;
    noteMissPress(direction, ghostMiss);
    callOnLuas(PlayHook::noteMissPress, {direction});
}

// Looks a control up by its name at run time; without controls each key reads as not pressed.
bool PlayState::getControl(const std::string& key) {
    auto c = controls();
    if (!c) return false;
    return Reflect::getProperty(std::static_pointer_cast<Reflectable>(c), key).toBool();
}

// Applies a hit for both the player and auto-play: score and combo, health, singing, the arrow,
// then the script hook and removal. Notes that hurt leave early through noteMiss.
void PlayState::goodNoteHit(const std::shared_ptr<Note>& note) {
    if (note->wasGoodHit) return;
    // Auto-play lets notes pass that are marked to be ignored or that would count as a miss.
    if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
    const std::string type = note->noteType().value_or("");
    // Brings any note number into 0 to 3, so it is a valid index into SING.
    const int lane = std::abs(note->noteData) % 4;

    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(*note);
        if (type == "Hurt Note" && boyfriend->animation.exists("hurt")) {
            boyfriend->playAnim("hurt", true);
            boyfriend->specialAnim = true;
        }
        // Marks the note as used even on this path, so a sustain piece, which is not removed here,
        // cannot hurt again on the next frame.
        note->wasGoodHit = true;
        if (!note->isSustainNote && note->alive) removeNote(note);
        return;
    }

    // Sustain pieces add health but neither score nor combo. popUpScore runs before the increase,
    // so its digits show the combo as it stood before this hit.
    if (!note->isSustainNote) {
        popUpScore(*note);
        combo = std::min(combo + 1, MAX_COMBO);
    }
    health += note->hitHealth;

    if (!note->noAnimation) {
        // Lane 2 with "Alt Animation" gives "singUP-alt".
        const std::string anim = std::string(SING[lane]) + (type == "Alt Animation" ? "-alt" : "");
        Character& singer = type == "GF Sing" ? static_cast<Character&>(*gf) : *boyfriend;
        singer.playAnim(anim, true);
        singer.holdTimer = 0;
        if (type == "Hey!") {
            // Checked because not every character has this animation.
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

    // Auto-play lights the arrow for a set time, longer on sustain pieces other than the end,
    // since no key release will reset it.
    if (cpuControlled) {
        StrumPlayAnim(false, lane,
                      note->isSustainNote && !endsWith(note->animation.name(), "end") ? 0.3 : 0.15);
    } else {
        for (auto& spr : playerStrums->members)
            if (spr && spr->ID == std::abs(note->noteData)) spr->playAnim("confirm", true);
    }
    note->wasGoodHit = true;
    // Brings the vocals back after a miss has muted them.
    vocals->setVolume(1);
    // Called before the note is removed, because the index handed to scripts is looked up in the
    // live list.
    callOnLuas(PlayHook::goodNoteHit, {notes->indexOf(note), Std::toInt(std::round(std::abs(note->noteData))),
                                       type, note->isSustainNote});
    if (!note->isSustainNote && note->alive) removeNote(note);
}

// Applies the cost of a missed note; goodNoteHit also sends notes here that punish being hit.
void PlayState::noteMiss(const std::shared_ptr<Note>& note) {
    if (note->mustPress) {
        // Chart duplicates go with the missed note.
        std::vector<std::shared_ptr<Note>> twins;
        for (const auto& n : notes->members)
            if (n && n != note && n->alive && n->noteData == note->noteData &&
                n->isSustainNote == note->isSustainNote &&
                std::abs(n->strumTime - note->strumTime) < DUPLICATE_MS)
                twins.push_back(n);
        // Done in a second pass so the member list is not changed while it is being walked.
        for (auto& n : twins) removeNote(n);
    }
    health -= note->missHealth;
    ++songMisses;
    // The vocals stay muted until a later hit sets the volume back to 1.
    vocals->setVolume(0);
    RecalculateRating();

    const std::string type = note->noteType().value_or("");
    // Lane 1 gives "singDOWNmiss"; the "-alt" ending is added below for the boyfriend alone.
    const std::string anim = std::string(SING[std::abs(note->noteData) % 4]) + "miss";
    if (type == "GF Sing")
        gf->playAnim(anim, true);
    else
        boyfriend->playAnim(anim + (type == "Alt Animation" ? "-alt" : ""), true);
    callOnLuas(PlayHook::noteMiss, {notes->indexOf(note), note->noteData, type, note->isSustainNote});
}

// The cost of a press that met no note; a stunned boyfriend pays nothing.
void PlayState::noteMissPress(int direction, bool ghostMiss) {
    if (boyfriend->stunned) return;
    health -= 0.04;
    // The combo has to be tested before it is cleared on the next line.
    if (combo > 5 && gf->animOffsets.count("sad")) gf->playAnim("sad");
    combo = 0;
    if (!practiceMode) songScore -= 10;
    if (!endingSong) {
        // A ghost miss raises both counters, so RecalculateRating can subtract it from the judged
        // notes again.
        if (ghostMiss) ++ghostMisses;
        ++songMisses;
    }
    RecalculateRating();
    FlxG::sound.play(Paths::soundRandom("missnote", 1, 3), FlxG::random.floating(0.1, 0.2));
    if (direction >= 0 && direction < 4) boyfriend->playAnim(std::string(SING[direction]) + "miss", true);
    vocals->setVolume(0);
}

void PlayState::popUpScore(const Note& note) {
    // With a note at 1000, a press at 1000 is 8 ms off and one at 1008 is 0 ms off, so slightly
    // late presses judge best.
    const double diff = std::abs(note.strumTime - Conductor::songPosition + JUDGE_BIAS_MS);
    const double z = Conductor::safeZoneOffset;
    int score = SICK_SCORE;
    bool sick = false;
    // With a safe zone of 160 the limits are 40, 80 and 120: 30 ms off scores 350, 50 scores 200,
    // 100 scores 100 and 130 scores 50. A press exactly on a limit gets the better score.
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
    // Practice and auto-play still show the rating sprites but leave score and hits untouched.
    if (!practiceMode && !cpuControlled) {
        songScore += score;
        ++songHits;
        RecalculateRating();
        // A quick second hit would otherwise have two tweens pulling at the same scale.
        if (scoreTxtTween) scoreTxtTween->cancel();
        scoreTxt->scale.set(1.1, 1.1);
        std::weak_ptr<PlayState> self = sharedAs<PlayState>();
        TweenOptions bump;
        bump.onComplete = [self](FlxTween&) {
            if (auto s = self.lock()) s->scoreTxtTween.reset();
        };
        scoreTxtTween = FlxTween::tween(scoreTxt, {{"scale.x", 1.0}, {"scale.y", 1.0}}, 0.2, bump);
    }

    const std::string prefix = isPixelStage ? "pixelUI/" : "";
    const std::string suffix = isPixelStage ? "-pixel" : "";
    const double anchor = FlxG::width * 0.55;
    // Scores of 100 and 50 share the "bad" picture.
    const std::string word = score == SICK_SCORE ? "sick" : score == 200 ? "good" : "bad";
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    // Each sprite goes once its fade is over, so none outlives it.
    auto fadeAndDrop = [self](const std::shared_ptr<FlxSprite>& sprite, double delay) {
        TweenOptions fade;
        fade.startDelay = delay;
        // The callback owns the sprite, which keeps it alive until it is removed, but holds the
        // state weakly in case the state goes first.
        fade.onComplete = [self, sprite](FlxTween&) {
            if (auto s = self.lock()) s->remove(sprite, true);
            sprite->destroy();
        };
        FlxTween::tween(sprite, {{"alpha", 0.0}}, 0.2, fade);
    };

    auto rating = std::make_shared<FlxSprite>();
    if (auto graphic = popUpGraphic(prefix + word + suffix)) rating->loadGraphic(graphic);
    rating->screenCenter();
    rating->x = anchor - 40;
    rating->y -= 60;
    // An upward start speed against this downward pull makes the sprite hop and then fall.
    rating->acceleration.y = 550;
    rating->velocity.y -= FlxG::random.integer(140, 175);
    rating->velocity.x -= FlxG::random.integer(0, 10);
    rating->visible = !ClientPrefs::hideHud;
    if (isPixelStage) {
        rating->setGraphicSize(std::trunc(rating->width * daPixelZoom * 0.7));
    } else {
        rating->setGraphicSize(std::trunc(rating->width * 0.7));
        rating->antialiasing = ClientPrefs::globalAntialiasing;
    }
    // Needed after the resize, as setGraphicSize changes the scale and not the hitbox.
    rating->updateHitbox();
    add(rating);
    // crochet is one beat in milliseconds, so the word waits one beat before fading; the digits
    // below wait two.
    fadeAndDrop(rating, Conductor::crochet * 0.001);

    std::vector<int> digits;
    // Three digits are the minimum: 57 becomes 0, 5, 7 and 1234 becomes 1, 2, 3, 4.
    if (combo >= 1000) digits.push_back((combo / 1000) % 10);
    digits.push_back((combo / 100) % 10);
    digits.push_back((combo / 10) % 10);
    digits.push_back(combo % 10);
    // Combos from 1 to 9 show no number, while 0 shows as 000.
    const bool showDigits = combo == 0 || combo >= 10;
    for (size_t k = 0; k < digits.size(); ++k) {
        auto digit = std::make_shared<FlxSprite>();
        if (auto graphic = popUpGraphic(prefix + "num" + std::to_string(digits[k]) + suffix))
            digit->loadGraphic(graphic);
        digit->screenCenter();
        // Digits stand 43 pixels apart, at -90, -47 and -4 from the anchor.
        digit->x = anchor + 43.0 * static_cast<double>(k) - 90;
        digit->y += 80;
        if (isPixelStage) {
            digit->setGraphicSize(std::trunc(digit->width * daPixelZoom));
        } else {
            digit->antialiasing = ClientPrefs::globalAntialiasing;
            digit->setGraphicSize(std::trunc(digit->width * 0.5));
        }
        digit->updateHitbox();
        digit->acceleration.y = FlxG::random.integer(200, 300);
        digit->velocity.y -= FlxG::random.integer(140, 160);
        digit->velocity.x = FlxG::random.floating(-5, 5);
        digit->visible = !ClientPrefs::hideHud;
        if (!showDigits) continue;
        add(digit);
        fadeAndDrop(digit, Conductor::crochet * 0.002);
    }
}

std::shared_ptr<FlxGraphic> PlayState::popUpGraphic(const std::string& key) {
    return heldPopUpGraphic(popUpGraphics_, key);
}

std::shared_ptr<FlxGraphic> PlayState::heldPopUpGraphic(
    std::map<std::string, std::shared_ptr<FlxGraphic>, std::less<>>& held, const std::string& key) {
    auto it = held.find(key);
    // Reuses the held picture unless it has been destroyed. A failed load is stored as null and
    // returned as such, so a missing picture is not looked for on each hit.
    if (it != held.end() && !(it->second && it->second->isDestroyed())) return it->second;
    auto graphic = Paths::image(key);
    // Keeps the graphic loaded after the last sprite using it is gone, ready for the next hit.
    if (graphic) graphic->destroyOnNoUse = false;
    held.insert_or_assign(key, graphic);
    return graphic;
}

// Loads the pictures beforehand so the first hits do not wait for them. The names must be built as
// in popUpScore, and isPixelStage must be settled before the call.
void PlayState::cachePopUpScore() {
    const std::string prefix = isPixelStage ? "pixelUI/" : "";
    const std::string suffix = isPixelStage ? "-pixel" : "";
    for (const char* word : {"sick", "good", "bad"}) popUpGraphic(prefix + word + suffix);
    for (int digit = 0; digit <= 9; ++digit) popUpGraphic(prefix + "num" + std::to_string(digit) + suffix);
}

void PlayState::RecalculateRating() {
    // The counters are published before the hook, so a script that computes its own rating sees
    // current numbers.
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("ghostMisses", ghostMisses);
    setOnLuas("hits", songHits);
    if (isStop(callOnLuas(PlayHook::onRecalculateRating))) return;

    // Ghost misses are taken out again: 9 hits and 3 misses, 1 of them a ghost, make 11 judged
    // notes worth 3850. A score of 3000 then rates about 0.78.
    const int32_t judged = (songHits + songMisses - ghostMisses) * SICK_SCORE;
    ratingPercent = static_cast<double>(songScore) / judged;
    if (ratingPercent < 0) ratingPercent = 0;
    // Before anything is judged the division is 0 by 0, which gives NaN; the test against 0 above
    // lets NaN through to here.
    if (std::isnan(ratingPercent) || ratingStuff.empty()) {
        ratingString = "?";
    } else if (ratingPercent >= 1) {
        ratingPercent = 1;
        ratingString = ratingStuff.back().name;
    } else {
        ratingString = ratingStuff.back().name;
        // The first bound above the rating wins, so ratingStuff must be in rising order: with
        // bounds 0.7 and 0.8, a rating of 0.75 takes the second name. The last entry is the
        // fallback and its bound is not tested.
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
