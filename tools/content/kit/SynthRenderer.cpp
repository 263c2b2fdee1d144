/*
 * Turns a score into stereo samples by driving a FluidSynth synthesizer directly. Each note
 * becomes an on and an off event stamped with a sample frame, and the sorted list is then merged
 * with rendering: events due at the current frame are sent, then audio is written up to the next
 * event or block limit. Synth and settings belong to a single call, while the log handlers are
 * shared by the process.
 */
#include "SynthRenderer.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace content {

namespace {
struct Event {
    size_t frame;
    int order;  // note-offs before note-ons at the same frame, so repeated keys retrigger
    int channel, key, velocity;
};

// Swallows warnings, info and debug output; error and panic messages keep their own handlers.
void quiet(int, const char*, void*) {}
}  // namespace

bool renderScore(const Score& score, StereoBuffer& out, double gain) {
    // FluidSynth's log handlers are process-wide; set them once, before any render thread runs.
    static std::once_flag logsSet;
    std::call_once(logsSet, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, quiet, nullptr);
    });

    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", SAMPLE_RATE);
    fluid_settings_setnum(settings, "synth.gain", gain);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // Only the samples a piece uses get loaded: most of the font's 140 MB is never touched.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, SOUND_FONT, 1) == FLUID_FAILED) {
        std::fprintf(stderr, "%s: cannot load the sound font\n", SOUND_FONT);
        // The synth goes before the settings it was built from, here and at the end.
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    for (const auto& c : score.channels) {
        // Channel 9, counted from zero, is General MIDI percussion, so it keeps its default drum
        // kit.
        if (c.channel != 9) fluid_synth_program_change(synth, c.channel, c.program);
        fluid_synth_cc(synth, c.channel, 7, c.volume);
        fluid_synth_cc(synth, c.channel, 10, c.pan);
        fluid_synth_cc(synth, c.channel, 91, c.reverb);
    }

    std::vector<Event> events;
    events.reserve(score.notes.size() * 2);
    for (const auto& n : score.notes) {
        const size_t on = size_t(std::llround(n.start * SAMPLE_RATE));
        // Rounding the end time itself, not the length, keeps rounding errors from adding up.
        const size_t off = size_t(std::llround((n.start + n.length) * SAMPLE_RATE));
        events.push_back({on, 1, n.channel, n.key, n.velocity});
        events.push_back({off, 0, n.channel, n.key, 0});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });

    // The score's length sets the output size: events at or after this frame are never sent, and
    // notes still ringing are cut there.
    const size_t total = size_t(std::llround(score.length * SAMPLE_RATE));
    out.resize(total);
    size_t pos = 0, next = 0;
    // 512 frames per write keeps events close to their frame when they fall inside a block.
    constexpr size_t BLOCK = 512;
    while (pos < total) {
        while (next < events.size() && events[next].frame <= pos) {
            const auto& e = events[next++];
            if (e.order == 1)
                fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth, e.channel, e.key);
        }
        size_t until = std::min(total, pos + BLOCK);
        // With pos 1000 and the next event at 1200, this writes 200 frames instead of 512. The pos
        // + 1 floor guarantees progress.
        if (next < events.size()) until = std::min(until, std::max(pos + 1, events[next].frame));
        const int n = int(until - pos);
        fluid_synth_write_float(synth, n, out.left.data() + pos, 0, 1, out.right.data() + pos, 0, 1);
        pos = until;
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return true;
}

}  // namespace content
