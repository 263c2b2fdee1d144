#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioBuffer;

// A loaded sound file, ready to be played by any number of FlxSounds.
//
// Short files are decoded whole when loaded (menu clicks, hit sounds). Longer ones (music,
// songs) keep only the compressed file in memory and are decoded while they play, on a worker
// thread per playing sound, so loading a song never waits for a whole-file decode.
class SoundData {
public:
    // Files up to this long (ms) are decoded whole at load; longer ones are streamed.
    // 5 s: every sound effect of the game fits, and decoding 5 s costs a few ms.
    static inline double streamThreshold = 5000.0;

    // Loads an Ogg Vorbis file. nullptr (and a trace naming the file) when it is missing or not
    // Ogg Vorbis, so the caller can report it as missing.
    static std::shared_ptr<SoundData> fromFile(const std::string& path);
    // Reads a whole file; nullptr (and a trace) when it cannot be read.
    static std::shared_ptr<const std::vector<unsigned char>> readFile(const std::string& path);

    const std::string& path() const { return path_; }
    double length() const { return length_; }  // ms
    bool streamed() const { return encoded_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int64_t frames() const { return frames_; }  // in the file's own rate

    // The decoded sound (short files only; nullptr when streamed).
    const std::shared_ptr<const AudioBuffer>& buffer() const { return buffer_; }
    // The compressed file (streamed files only).
    const std::shared_ptr<const std::vector<unsigned char>>& encoded() const { return encoded_; }

private:
    std::string path_;
    double length_ = 0.0;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    std::shared_ptr<const AudioBuffer> buffer_;
    std::shared_ptr<const std::vector<unsigned char>> encoded_;
};
