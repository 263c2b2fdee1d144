// The play screen's reaction to each new beat.
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/FlxSort.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"

namespace {

// The beat zoom stops growing past this.
constexpr double MAX_BEAT_ZOOM = 1.35;

// Searching backwards from position 0 can match at index 0 alone, so this tests the prefix without
// scanning the text: "singLEFT" passes for "sing", "idle" does not.
bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Runs the beat's work once per beat number: lastBeatHit is stored near the end, so a repeated or
// earlier beat returns at the guard below without zooming or dancing twice.
void PlayState::beatHit() {
    MusicBeatState::beatHit();
    if (lastBeatHit >= curBeat) {
        Log::trace("BEAT HIT: " + std::to_string(curBeat) + ", LAST HIT: " + std::to_string(lastBeatHit));
        return;
    }

    if (generatedMusic) {
        // The sort puts the notes nearest the receptors last in either scroll direction, so they
        // are drawn over the ones still further away.
        const int order = ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING;
        notes->sort([order](const auto& a, const auto& b) { return FlxSort::byY(order, a, b) < 0; });
    }

    // Step 4 floors the section index, step 5 truncates it: during the countdown the two differ.
    const int floorSection = Std::toInt(std::floor(curStep / 16.0));
    if (floorSection >= 0 && static_cast<size_t>(floorSection) < SONG->sectionCount()) {
        const auto section = SONG->section(floorSection);
        // The tempo changes before the globals are set, because the three values sent to scripts
        // are read back from Conductor.
        if (section.changeBPM()) {
            Conductor::changeBPM(section.bpm());
            setOnLuas(PlayGlobal::curBpm, Conductor::bpm);
            setOnLuas(PlayGlobal::crochet, Conductor::crochet);
            setOnLuas(PlayGlobal::stepCrochet, Conductor::stepCrochet);
        }
        setOnLuas(PlayGlobal::mustHitSection, section.mustHitSection());
    }
    // At step -5 the floor above gives -1 and skips the section data, while this division gives 0,
    // so the camera already turns to the first section's singer.
    const int truncSection = curStep / 16;
    if (generatedMusic && truncSection >= 0 && static_cast<size_t>(truncSection) < SONG->sectionCount() &&
        !endingSong && !isCameraOnForcedPos)
        moveCameraSection(truncSection);

    // The limit is tested before adding, so one bump can end slightly above it (1.34 becomes
    // 1.355). The HUD zoom has no limit of its own and stops growing with the world camera.
    if (camZooming && camGame->zoom < MAX_BEAT_ZOOM && ClientPrefs::camZooms && curBeat % 4 == 0) {
        camGame->zoom += 0.015;
        camHUD->zoom += 0.03;
    }

    for (auto* icon : {iconP1.get(), iconP2.get()}) {
        icon->setGraphicSize(std::trunc(icon->width + 30));
        icon->updateHitbox();
    }

    // A speed below 1 (an event or a script can set one) counts as 1.
    const int speed = gfSpeed < 1 ? 1 : gfSpeed;
    const std::string gfAnim = gf->animation.name();
    // With a speed of 2 she dances on even beats. An empty name means no animation is playing, and
    // a sing pose is left to finish.
    if (curBeat % speed == 0 && !gf->stunned && !gfAnim.empty() && !startsWith(gfAnim, "sing")) gf->dance();

    const std::string bfAnim = boyfriend->animation.name();
    const std::string dadAnim = dad->animation.name();
    if (curBeat % 2 == 0) {
        if (!bfAnim.empty() && !startsWith(bfAnim, "sing")) boyfriend->dance();
        // The opponent dances here on even beats. Odd beats reach the branch below, which needs
        // danceIdle and a character whose id does not start with "gf".
        if (!dadAnim.empty() && !startsWith(dadAnim, "sing") && !dad->stunned) dad->dance();
    } else if (dad->danceIdle && !dadAnim.empty() && !startsWith(dad->curCharacter, "gf") &&
               !startsWith(dadAnim, "sing") && !dad->stunned) {
        dad->dance();
    }

    stage().beatHit();

    lastBeatHit = curBeat;
    // Set before the hook, so a script's onBeatHit already reads the new beat.
    setOnLuas(PlayGlobal::curBeat, curBeat);
    callOnLuas(PlayHook::onBeatHit);
}
