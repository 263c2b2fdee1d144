/*
 * Loads a sound file into memory, opens a decoder on the bytes only to learn the rate, channels
 * and length, then keeps either the decoded samples or the compressed bytes, never both. A failure
 * at any stage gives nullptr, so a caller never gets a half-filled object.
 */
#include "audio/SoundData.hpp"

#include <fstream>

#include "audio/AudioBuffer.hpp"
#include "audio/OggDecoder.hpp"
#include "core/Log.hpp"

std::shared_ptr<const std::vector<unsigned char>> SoundData::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::trace(path + ": file not found; the sound stays silent");
        return nullptr;
    }
    // The stream was opened at its end, so this position is the size; reading needs the seek back
    // to 0.
    std::streamoff size = in.tellg();
    if (size < 0) {
        Log::trace(path + ": cannot be read; the sound stays silent");
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and gives an empty vector, not nullptr.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        Log::trace(path + ": cannot be read; the sound stays silent");
        return nullptr;
    }
    return bytes;
}

std::shared_ptr<SoundData> SoundData::fromFile(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;

    std::string error;
    auto decoder = OggDecoder::open(bytes, &error);
    if (!decoder) {
        Log::trace(path + ": " + error + "; the sound stays silent");
        return nullptr;
    }
    auto data = std::make_shared<SoundData>();
    data->path_ = path;
    data->sampleRate_ = decoder->sampleRate();
    data->channels_ = decoder->channels();
    data->frames_ = decoder->totalFrames();
    // In ms: 441000 frames at 44100 Hz make 10000, over the default threshold of 5000 and so
    // streamed.
    data->length_ = static_cast<double>(data->frames_) * 1000.0 / data->sampleRate_;
    decoder.reset();

    if (data->length_ > streamThreshold) {
        data->encoded_ = std::move(bytes);
    } else {
        auto buffer = AudioBuffer::fromBytes(std::move(bytes), path);
        if (!buffer) return nullptr;
        data->frames_ = buffer->frames();  // what actually decoded, should the header have lied
        data->length_ = buffer->length();
        data->buffer_ = std::move(buffer);
    }
    return data;
}
