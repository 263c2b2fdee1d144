#pragma once
// Encodes 44.1 kHz stereo float audio as Ogg Vorbis. The stream serial number is derived from
// the file's name so that the same audio always gives the same bytes.
#include <string>
#include <vector>

namespace content {

constexpr int SAMPLE_RATE = 44100;

struct StereoBuffer {
    std::vector<float> left, right;
    size_t frames() const { return left.size(); }
    void resize(size_t n) { left.resize(n, 0.f), right.resize(n, 0.f); }
};

// quality: libvorbis VBR quality (-0.1 .. 1); 0.3 is plenty for game music.
bool writeOgg(const std::string& path, const StereoBuffer& audio, float quality = 0.3f);

}  // namespace content
