/*
 * Loads the instrumental and voices, keeps them on one clock and feeds the waveform. When there is
 * no playable instrumental, silentInst_ switches the time, length and transport methods to a clock
 * held in silentTime_ and silentPlaying_, which tickSilentClock advances. Callers therefore use
 * these methods instead of touching FlxG::sound.music. Both the real track and the silent clock
 * finish in onSongEnd, which rearms the song and returns to the first section.
 */
#include <algorithm>

#include "app/Paths.hpp"
#include "audio/AudioBuffer.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxG.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartWaveform.hpp"
#include "editors/chart/ChartingState.hpp"
#include "game/FlxGame.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUINumericStepper.hpp"

namespace {
constexpr double INST_VOLUME = 0.6;
}

void ChartingState::loadSong() {
    if (FlxG::sound.music) FlxG::sound.music->stop();
    vocals = nullptr;
    if (auto voices = Paths::voices(currentSongName)) vocals = FlxG::sound.load(voices);
    // An empty sound stands in for missing voices, so vocals is not null after loading.
    if (!vocals) vocals = std::make_shared<FlxSound>();
    generateSong();
    // generateSong leaves the instrumental running, so it is paused before being moved to the
    // section's start.
    pauseInst();
    Conductor::songPosition = sectionStartTime();
    setInstTime(Conductor::songPosition);
}

void ChartingState::generateSong() {
    auto inst = Paths::inst(currentSongName);
    // A song without an instrumental plays as silence as long as its chart, so the clock, the
    // grid and the hit sounds still run.
    silentInst_ = !inst || !FlxG::sound.playMusic(inst, INST_VOLUME, false);
    silentPlaying_ = silentInst_;  // started, as the music is
    silentTime_ = 0;
    if (silentInst_) {
        // The music object may still hold an earlier song, which must not be heard over a silent
        // chart.
        if (FlxG::sound.music) FlxG::sound.music->stop();
        return;
    }
    auto& music = FlxG::sound.music;
    // During create() the stepper does not exist yet and the music keeps INST_VOLUME. The mute box
    // is applied second so that it overrides the stepper.
    if (instVolume) music->setVolume(instVolume->value());
    if (ticked(check_mute_inst)) music->setVolume(0);
    ChartingState* self = this;
    music->onComplete = [self] {
        // The music outlives the screen; only the screen that started it reacts.
        if (FlxG::game && FlxG::game->state() == self) self->onSongEnd();
    };
}

void ChartingState::onSongEnd() {
    // Starts the track afresh and sets its end callback again; for a silent song it puts the clock
    // back to 0. The pause that follows keeps the song from looping by itself.
    generateSong();
    pauseInst();
    Conductor::songPosition = 0;
    if (vocals) {
        vocals->play();
        vocals->pause();
        vocals->setTime(0);
    }
    changeSection();
    curSection = 0;
    updateGrid();
}

void ChartingState::loadAudioBuffer() {
    waveform->decode(0, Paths::inst(currentSongName));
    waveform->decode(1, Paths::voices(currentSongName));
}

void ChartingState::updateWaveform() {
    waveformPrinted = false;
    // Voices are the default source. With the waveform box unticked or not yet made, the buffer is
    // null and draw only clears the canvas; a track still being decoded has the same result.
    const int index = ticked(waveformUseInstrumental) ? 0 : 1;
    const AudioBuffer* buffer = ticked(waveformEnabled) ? waveform->buffer(index).get() : nullptr;
    ChartWaveform::Section section;
    section.startMs = sectionStartTime();
    const Json::Value* current = currentSection();
    section.lengthInSteps = current ? Json::getInt(*current, "lengthInSteps") : 16;
    section.stepCrochet = Conductor::stepCrochet;
    section.zoom = zoom();
    section.rows = gridHeight_;
    // Placed one cell in, past the event column, so that the bars lie over the eight lanes.
    waveform->draw(buffer, section, GRID_SIZE);
    waveformPrinted = true;
}

double ChartingState::instTime() const {
    if (silentInst_ || !FlxG::sound.music) return silentTime_;
    return FlxG::sound.music->time();
}

void ChartingState::setInstTime(double ms) {
    if (silentInst_ || !FlxG::sound.music)
        silentTime_ = ms;
    else
        FlxG::sound.music->setTime(ms);
}

double ChartingState::instLength() const {
    // The start of the section after the last one is the end of the chart: with 12 sections of 16
    // steps at 125 ms, section 12 would start at 24000 ms.
    if (silentInst_ || !FlxG::sound.music)
        return _song ? ChartEditorChart::sectionStartTime(*_song, static_cast<int>(_song->sectionCount()))
                     : 0;
    return FlxG::sound.music->length();
}

bool ChartingState::instPlaying() const {
    if (silentInst_ || !FlxG::sound.music) return silentPlaying_;
    return FlxG::sound.music->playing();
}

void ChartingState::playInst() {
    if (silentInst_ || !FlxG::sound.music)
        silentPlaying_ = true;
    else
        FlxG::sound.music->play();
}

void ChartingState::pauseInst() {
    if (silentInst_ || !FlxG::sound.music)
        silentPlaying_ = false;
    else
        FlxG::sound.music->pause();
}

// Takes elapsed in seconds and counts in ms, so a frame of 0.016 adds 16. On reaching the chart's
// length it calls onSongEnd itself, as there is no music to fire onComplete; that resets the time
// and pauses, so the end is handled once.
void ChartingState::tickSilentClock(double elapsed) {
    if (!silentInst_ || !silentPlaying_) return;
    silentTime_ += elapsed * 1000;
    if (silentTime_ >= instLength()) {
        silentTime_ = instLength();
        onSongEnd();
    }
}
