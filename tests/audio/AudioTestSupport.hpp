#pragma once

// Shared set-up of the audio tests: no device (the tests pull the mix themselves), a clean
// global front end, and helpers that step the mixer and the frame loop on a fixed clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OggTone.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "support/TempDir.hpp"

class AudioTest : public ::testing::Test {
protected:
    static constexpr double FRAMES_PER_MS = AudioMixer::SAMPLE_RATE / 1000.0;
    // One device buffer: what the tests mix per step.
    static constexpr int BLOCK = AudioMixer::DEFAULT_BUFFER_FRAMES;

    void SetUp() override {
        AudioMixer::instance().autoOpenDevice = false;
        FlxG::sound.destroy(true);
        FlxG::sound.clearCache();
        FlxG::sound.setVolume(1.0);
        FlxG::sound.setMuted(false);
        SoundData::streamThreshold = defaultThreshold_;
        Log::setSink([this](const std::string& line) { traces.push_back(line); });
        settle();
    }
    void TearDown() override {
        FlxG::sound.destroy(true);
        FlxG::sound.clearCache();
        SoundData::streamThreshold = defaultThreshold_;
        Log::setSink(nullptr);
    }

    std::string tone(const std::string& name, const ToneSpec& spec = {}) {
        auto path = dir.path() / name;
        writeOggTone(path, spec);
        return path.string();
    }

    // Mixes `frames` stereo frames in device-sized blocks, advancing the frame loop by the
    // same time after each block; returns the output.
    std::vector<float> run(int frames, bool updateLoop = true) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames; done += BLOCK) {
            int n = std::min(BLOCK, frames - done);
            AudioMixer::instance().waitForStreams(n);
            AudioMixer::instance().mix(out.data() + static_cast<size_t>(done) * 2, n);
            if (updateLoop) FlxG::sound.update(n / static_cast<double>(AudioMixer::SAMPLE_RATE));
        }
        return out;
    }

    // Lets gain ramps from an earlier test or step settle.
    void settle() { run(BLOCK * 2, false); }

    static float peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
        float p = 0.0f;
        for (size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::fabs(samples[i]));
        return p;
    }

    // First stereo frame louder than `threshold`; -1 when none.
    static long firstLoudFrame(const std::vector<float>& samples, float threshold = 0.05f) {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > threshold) return static_cast<long>(i / 2);
        return -1;
    }

    bool traced(const std::string& text) const {
        return std::any_of(traces.begin(), traces.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }

    TempDir dir;
    std::vector<std::string> traces;

private:
    double defaultThreshold_ = 5000.0;
};
