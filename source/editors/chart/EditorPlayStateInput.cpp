// The player's side of the test play: keys, hits, holds, misses, the rating and combo pop-up and
// note splashes. Test play keeps no score and no health: hits and misses are only counted.
#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/NumberCast.hpp"
#include "editors/chart/EditorPlayState.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "play/ChartNotes.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "play/PlayState.hpp"
#include "play/StrumNote.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTween.hpp"

namespace {
// Turns the player's key state into hits, misses and pop-ups for the test play. keyShit reads the
// four lanes, hits held sustain pieces first, then matches fresh presses to the earliest notes in
// reach, and last sets the strum animations. Hits go through goodNoteHit, which marks the note,
// has popUpScore show the rating and takes plain notes out of the group; presses on empty lanes
// and hurt notes go through noteMiss. They share the combo, the counters and the vocals' volume,
// which a miss mutes and a hit restores. The pop-up pictures come from popUpGraphics_, which
// cachePopUpScore fills ahead of use.
constexpr int MAX_COMBO = 9999;
// Notes of one lane closer together than this are treated as stacked: one press takes them
// together.
constexpr double DUPLICATE_MS = 10;
// A press is judged 8 ms later than it was (the original input lag allowance).
constexpr double JUDGE_BIAS_MS = 8;
constexpr double FADE_SECONDS = 0.2;

// Fades `sprite` out after `delay` s, then runs `done`.
void fadeOut(const std::shared_ptr<FlxSprite>& sprite, double delay, TweenCallback done) {
    TweenOptions options;
    options.startDelay = delay;
    options.onComplete = std::move(done);
    FlxTween::tween(sprite, {{"alpha", 0.0}}, FADE_SECONDS, options);
}
}  // namespace

// The limits are quarters of the safe zone, and a value exactly on a limit gets the better word.
// With a safe zone of 160 ms, 40 is still "sick", 41 is "good", 81 is "bad" and 121 is "shit".
std::string EditorPlayState::ratingFor(double diffMs, double safeZoneMs) {
    if (diffMs > 0.75 * safeZoneMs) return "shit";
    if (diffMs > 0.5 * safeZoneMs) return "bad";
    if (diffMs > 0.25 * safeZoneMs) return "good";
    return "sick";
}

// Pads with zeros to three digits: 7 gives 0, 0, 7 and 1234 gives 1, 2, 3, 4. A fifth digit would
// be lost (12345 gives 2, 3, 4, 5), which the MAX_COMBO cap in goodNoteHit prevents.
std::vector<int> EditorPlayState::comboDigits(int value) {
    std::vector<int> digits;
    if (value >= 1000) digits.push_back(value / 1000 % 10);
    digits.push_back(value / 100 % 10);
    digits.push_back(value / 10 % 10);
    digits.push_back(value % 10);
    return digits;
}

void EditorPlayState::keyShit() {
    auto c = controls();
    if (!c) return;
    const bool held[4] = {c->NOTE_LEFT(), c->NOTE_DOWN(), c->NOTE_UP(), c->NOTE_RIGHT()};
    const bool pressed[4] = {c->NOTE_LEFT_P(), c->NOTE_DOWN_P(), c->NOTE_UP_P(), c->NOTE_RIGHT_P()};
    const bool released[4] = {c->NOTE_LEFT_R(), c->NOTE_DOWN_R(), c->NOTE_UP_R(), c->NOTE_RIGHT_R()};
    // wasGoodHit and tooLate shut out notes already settled, so a sustain piece, which stays in
    // the group after its hit, is not hit twice.
    auto hittable = [](const std::shared_ptr<Note>& n) {
        return n && n->alive && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit;
    };

    if (generatedMusic) {
        // Sustain pieces need only a held key, not a fresh press. They come first, so the pieces
        // hit here are no longer hittable when the presses are matched below. goodNoteHit does not
        // remove sustain pieces, so the group is not changed while it is being walked.
        notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
            if (n->isSustainNote && hittable(n) && n->noteData >= 0 && n->noteData < 4 && held[n->noteData])
                goodNoteHit(n);
        });

        const bool anyHeldOrPressed = std::any_of(held, held + 4, [](bool b) { return b; }) ||
                                      std::any_of(pressed, pressed + 4, [](bool b) { return b; });
        const bool anyPressed = std::any_of(pressed, pressed + 4, [](bool b) { return b; });
        if (anyHeldOrPressed && anyPressed) {
            // Once any lane has a note in reach, a press on an empty lane counts as a miss for the
            // rest of the frame, ghost tapping or not.
            bool missAllowed = !ClientPrefs::ghostTapping;
            for (int lane = 0; lane < 4; ++lane) {
                // A separate list, because goodNoteHit removes notes from the group's members
                // while the hits are worked through.
                std::vector<std::shared_ptr<Note>> candidates;
                for (const auto& n : notes->members)
                    if (hittable(n) && n->noteData == lane) {
                        candidates.push_back(n);
                        // Lanes run from 0 to 3, so this affects only the lanes still to come.
                        // With ghost tapping on and a note in lane 2 alone, a press on empty lane
                        // 3 is a miss but one on empty lane 0 is not.
                        missAllowed = true;
                    }
                // Earliest first, so that a press takes the oldest note in reach and leaves later
                // ones for the next press.
                std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
                    return Std::toInt(a->strumTime - b->strumTime) < 0;
                });
                if (candidates.empty()) {
                    if (missAllowed && pressed[lane]) noteMiss(lane, true);
                    continue;
                }
                std::vector<std::shared_ptr<Note>> hit;
                bool stop = false;
                // The first note is hit, then those within DUPLICATE_MS of every note already hit.
                // For notes at 1000, 1004 and 1100 ms, one press hits the first two; the third is
                // 100 ms from the first, sets stop and waits for another press.
                for (const auto& n : candidates) {
                    for (auto it = hit.begin(); it != hit.end();) {
                        const auto& p = *it;
                        if (std::abs(p->strumTime - n->strumTime) < DUPLICATE_MS) {
                            if (p->alive) {
                                p->kill();
                                notes->remove(p, true);
                                p->destroy();
                            }
                            ++it;
                        } else {
                            stop = true;
                            ++it;
                        }
                    }
                    if (pressed[lane] && !stop) {
                        goodNoteHit(n);
                        hit.push_back(n);
                    }
                }
            }
        }
    }

    // Runs after the hits, so a strum that goodNoteHit has just set to "confirm" is not
    // overwritten by "pressed". It also runs before the music is generated, so the arrows still
    // answer the keys then.
    for (auto& strum : playerStrums->members) {
        if (!strum || strum->ID < 0 || strum->ID >= 4) continue;
        if (pressed[strum->ID] && strum->animation.name() != "confirm") {
            strum->playAnim("pressed");
            strum->resetAnim = 0;
        }
        if (released[strum->ID]) {
            strum->playAnim("static");
            strum->resetAnim = 0;
        }
    }
}

// Settles a note once; a second call returns at once through wasGoodHit. Plain notes leave the
// group and are destroyed here, while sustain pieces are only marked and stay in it.
void EditorPlayState::goodNoteHit(const std::shared_ptr<Note>& note) {
    if (note->wasGoodHit) return;
    auto drop = [&] {
        if (!note->isSustainNote && note->alive) {
            note->kill();
            notes->remove(note, true);
            note->destroy();
        }
    };
    if (note->noteType().value_or("") == "Hurt Note") {
        // ghost stays false, so ghostMisses is untouched and taking one off songMisses cancels
        // this miss exactly.
        noteMiss(note->noteData);
        // The miss sound and the lost combo stay; the count does not.
        --songMisses;
        if (!note->isSustainNote && !note->noteSplashDisabled) spawnNoteSplashOnNote(*note);
        note->wasGoodHit = true;
        vocals->setVolume(0);
        drop();
        return;
    }
    if (!note->isSustainNote) {
        // Comes before the increment, so the pop-up shows the combo as it stood before this hit:
        // the first hit shows 000 and the eleventh 010. Sustain pieces give no pop-up and do not
        // count.
        popUpScore(*note);
        combo = std::min(combo + 1, MAX_COMBO);
        ++songHits;
    }
    for (auto& strum : playerStrums->members)
        if (strum && strum->ID == std::abs(note->noteData)) strum->playAnim("confirm", true);
    note->wasGoodHit = true;
    vocals->setVolume(1);
    drop();
}

// The lane is not used. A ghost miss counts in both ghostMisses and songMisses, so the first is a
// part of the second. The vocals stay muted here until a hit sets their volume back to 1.
void EditorPlayState::noteMiss(int, bool ghost) {
    combo = 0;
    if (ghost) ++ghostMisses;
    ++songMisses;
    FlxG::sound.play(Paths::sound("missnote" + std::to_string(FlxG::random.integer(1, 3))),
                     FlxG::random.floating(0.1, 0.2));
    vocals->setVolume(0);
}

void EditorPlayState::popUpScore(const Note& note) {
    // For a note at 1000 ms, a press at 1008 gives 0, one at 1000 gives 8 and one at 992 gives 16.
    const double diff = std::abs(note.strumTime - Conductor::songPosition + JUDGE_BIAS_MS);
    vocals->setVolume(1);

    auto anchor = std::make_shared<FlxText>(0, 0, 0, std::to_string(combo), 32);
    anchor->setPosition(COMBO_X, COMBO_Y);
    const std::string rating = ratingFor(diff, Conductor::safeZoneOffset);
    if (rating == "sick" && !note.noteSplashDisabled) spawnNoteSplashOnNote(note);

    const bool pixel = PlayState::isPixelStage;
    const std::string prefix = pixel ? "pixelUI/" : "";
    const std::string suffix = pixel ? "-pixel" : "";

    auto rate = std::make_shared<FlxSprite>();
    rate->loadGraphic(popUpGraphic(prefix + rating + suffix));
    rate->screenCenter();
    rate->x = anchor->x - 40;
    rate->y -= 60;
    rate->acceleration.y = 550;
    // Upward speed against a downward acceleration: the picture hops up, then falls while it
    // fades.
    rate->velocity.y -= FlxG::random.integer(140, 175);
    rate->velocity.x -= FlxG::random.integer(0, 10);
    rate->visible = !ClientPrefs::hideHud;

    auto comboLabel = std::make_shared<FlxSprite>();
    comboLabel->loadGraphic(popUpGraphic(prefix + "combo" + suffix));
    comboGroup->add(rate);

    // updateHitbox comes after the resize so that width, height and offset follow the new scale.
    for (const auto& sprite : {rate, comboLabel}) {
        const double factor = pixel ? PlayState::daPixelZoom * 0.7 : 0.7;
        sprite->setGraphicSize(static_cast<int>(sprite->width * factor));
        if (!pixel) sprite->antialiasing = ClientPrefs::globalAntialiasing;
        sprite->updateHitbox();
    }

    const std::vector<int> digits = comboDigits(combo);
    for (size_t k = 0; k < digits.size(); ++k) {
        auto num = std::make_shared<FlxSprite>();
        num->loadGraphic(popUpGraphic(prefix + "num" + std::to_string(digits[k]) + suffix));
        num->screenCenter();
        // With the anchor at x 400, the digits stand at 310, 353 and 396, and a fourth at 439.
        num->x = anchor->x + 43.0 * static_cast<double>(k) - 90;
        num->y += 80;
        if (pixel) {
            num->setGraphicSize(static_cast<int>(num->width * PlayState::daPixelZoom));
        } else {
            num->antialiasing = ClientPrefs::globalAntialiasing;
            num->setGraphicSize(static_cast<int>(num->width * 0.5));
        }
        num->updateHitbox();
        num->acceleration.y = FlxG::random.integer(200, 300);
        num->velocity.y -= FlxG::random.integer(140, 160);
        num->velocity.x = FlxG::random.floating(-5, 5);
        num->visible = !ClientPrefs::hideHud;
        // Combos 1 to 9 show no digits, while 0 shows 000.
        if (combo >= 10 || combo == 0) comboGroup->add(num);
        // The callback holds the group and the digit themselves rather than this screen, so both
        // last until the fade has ended. With a crochet of 500 the digits wait 1 s and the rating
        // 0.5 s before fading.
        auto group = comboGroup;
        fadeOut(num, Conductor::crochet * 0.002, [num, group](FlxTween&) {
            group->remove(num, true);
            num->destroy();
        });
    }

    fadeOut(rate, Conductor::crochet * 0.001, nullptr);
    auto group = comboGroup;
    // The rating's own fade has no callback. This one has the same delay and length, and on its
    // end takes the rating out of the group and destroys both sprites.
    fadeOut(comboLabel, Conductor::crochet * 0.001, [rate, comboLabel, group](FlxTween&) {
        group->remove(rate, true);
        rate->destroy();
        comboLabel->destroy();
    });
}

std::shared_ptr<FlxGraphic> EditorPlayState::popUpGraphic(const std::string& key) {
    return PlayState::heldPopUpGraphic(popUpGraphics_, key);
}

// Called for its effect on popUpGraphics_; the results are dropped. The keys must be built just as
// popUpScore builds them, such as "pixelUI/num7-pixel" or plain "num7", or a hit would ask for a
// picture not yet held.
void EditorPlayState::cachePopUpScore() {
    const std::string prefix = PlayState::isPixelStage ? "pixelUI/" : "";
    const std::string suffix = PlayState::isPixelStage ? "-pixel" : "";
    for (const char* word : {"sick", "good", "bad", "shit", "combo"}) popUpGraphic(prefix + word + suffix);
    for (int digit = 0; digit <= 9; ++digit) popUpGraphic(prefix + "num" + std::to_string(digit) + suffix);
}

void EditorPlayState::spawnNoteSplashOnNote(const Note& note) {
    if (!ClientPrefs::noteSplashes) return;
    // noteData serves as an index into the player strums here, so it is checked against both ends
    // first.
    if (note.noteData < 0 || note.noteData >= playerStrums->length()) return;
    if (auto& strum = playerStrums->members[note.noteData])
        spawnNoteSplash(strum->x, strum->y, note.noteData, &note);
}

void EditorPlayState::spawnNoteSplash(double x, double y, int lane, const Note* note) {
    std::optional<std::string> skin = NoteSplash::defaultSkin();
    if (PlayState::SONG) {
        // A skin named in the chart wins over the default; a missing or empty entry leaves the
        // default in place.
        const std::string chartSkin = Json::getStringOr(PlayState::SONG->json(), "splashSkin");
        if (!chartSkin.empty()) skin = chartSkin;
    }
    spawnNoteSplashIn(*grpNoteSplashes, x, y, lane, skin, note);
}
