/*
 * Decodes Ogg Vorbis held in memory into float frames, by giving libvorbisfile callbacks that
 * read, seek and tell over a byte vector. open() sets up the Reader, opens the stream and checks
 * its format before handing the decoder out. Both read methods share the decode() loop and differ
 * in how their `emit` lays out the channels. There is one stream position, which reads advance and
 * seek() moves.
 */
#include "audio/OggDecoder.hpp"

#include <algorithm>
#include <cstring>

// Shares ownership of the bytes, so they live as long as the decoder. `pos` stays within 0 and the
// size, which keeps the subtraction in the read callback from wrapping.
struct OggDecoder::Reader {
    Bytes bytes;
    size_t pos = 0;
};

namespace {
// A run of undecodable packets this long means the rest of the stream is garbage, not a hole.
constexpr int MAX_CONSECUTIVE_ERRORS = 32;
}  // namespace

std::string OggDecoder::errorText(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Ogg Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_EINVAL:
            return "invalid stream";
        case OV_EBADLINK:
            return "corrupt stream";
        case OV_ENOSEEK:
            return "stream not seekable";
        case OV_HOLE:
            return "data missing";
        default:
            return "Vorbis error " + std::to_string(code);
    }
}

std::unique_ptr<OggDecoder> OggDecoder::open(Bytes bytes, std::string* error) {
    auto setError = [&](std::string text) {
        if (error) *error = std::move(text);
    };
    if (!bytes || bytes->empty()) {
        setError("empty file");
        return nullptr;
    }
    // Uses `new` because std::make_unique cannot reach the private constructor.
    std::unique_ptr<OggDecoder> decoder(new OggDecoder());
    decoder->reader_ = std::make_unique<Reader>();
    decoder->reader_->bytes = std::move(bytes);

    ov_callbacks callbacks{};
    callbacks.read_func = [](void* ptr, size_t size, size_t count, void* source) -> size_t {
        auto* r = static_cast<Reader*>(source);
        if (size == 0) return 0;
        // Only whole items are copied: with 10 bytes left, size 4 and count 5, two items (8 bytes)
        // are read. Returning 0 tells the library the data has ended.
        size_t left = r->bytes->size() - r->pos;
        size_t items = std::min(count, left / size);
        std::memcpy(ptr, r->bytes->data() + r->pos, items * size);
        r->pos += items * size;
        return items;
    };
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
        auto* r = static_cast<Reader*>(source);
        int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(r->pos)
                                            : static_cast<int64_t>(r->bytes->size());
        int64_t target = base + offset;
        // A target equal to the size is allowed, since the library seeks to the end to measure the
        // stream.
        if (target < 0 || target > static_cast<int64_t>(r->bytes->size())) return -1;
        r->pos = static_cast<size_t>(target);
        return 0;
    };
    callbacks.tell_func = [](void* source) -> long {
        return static_cast<long>(static_cast<Reader*>(source)->pos);
    };
    // There is nothing to close: the decoder owns the Reader and frees it itself.
    callbacks.close_func = nullptr;

    int rc = ov_open_callbacks(decoder->reader_.get(), &decoder->file_, nullptr, 0, callbacks);
    // `opened_` is still false here, so the destructor skips ov_clear(). The later failures return
    // with it set and are cleared there.
    if (rc < 0) {
        setError(errorText(rc));
        return nullptr;
    }
    decoder->opened_ = true;
    vorbis_info* info = ov_info(&decoder->file_, -1);
    ogg_int64_t total = ov_pcm_total(&decoder->file_, -1);
    if (!info || info->rate <= 0 || info->channels <= 0) {
        setError("no audio stream");
        return nullptr;
    }
    // A negative total is an error code, not a length.
    if (total < 0) {
        setError(errorText(static_cast<int>(total)));
        return nullptr;
    }
    decoder->sampleRate_ = static_cast<int>(info->rate);
    decoder->channels_ = info->channels;
    decoder->totalFrames_ = total;
    return decoder;
}

OggDecoder::~OggDecoder() {
    if (opened_) ov_clear(&file_);
}

// Loops because ov_read_float() may return fewer frames than asked. `emit` also receives the
// block's offset within this call and its link's channel count: if 576 frames arrive and then 448,
// the offsets are 0 and 576.
template <typename Emit>
int OggDecoder::decode(int frames, Emit&& emit) {
    int done = 0;
    int errors = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int bitstream = 0;
        long n = ov_read_float(&file_, &pcm, frames - done, &bitstream);
        if (n == 0) break;
        if (n < 0) {
            // OV_HOLE is a recoverable gap; anything else, or too many holes, ends the stream.
            if (n != OV_HOLE || ++errors > MAX_CONSECUTIVE_ERRORS) break;
            continue;
        }
        // Only errors in a row count towards the limit, so scattered holes do not add up.
        errors = 0;
        // A chained file may change its channel count between links; never read past the link's.
        vorbis_info* link = ov_info(&file_, bitstream);
        int linkChannels = link ? link->channels : channels_;
        emit(pcm, static_cast<int>(n), done, linkChannels);
        done += static_cast<int>(n);
    }
    return done;
}

int OggDecoder::readStereo(float* out, int frames) {
    return decode(frames, [&](float** pcm, int n, int at, int linkChannels) {
        float* dst = out + static_cast<size_t>(at) * 2;
        const float* left = pcm[0];
        const float* right = linkChannels > 1 ? pcm[1] : pcm[0];
        for (int i = 0; i < n; ++i) {
            dst[2 * i] = left[i];
            dst[2 * i + 1] = right[i];
        }
    });
}

int OggDecoder::readInterleaved(float* out, int frames) {
    int channels = channels_;
    return decode(frames, [&](float** pcm, int n, int at, int linkChannels) {
        // The layout keeps the channel count found at open, whatever the link has. For a stereo
        // file with a mono link, channel 1 is min(1, 0) = 0, so the mono data fills both.
        float* dst = out + static_cast<size_t>(at) * channels;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) dst[i * channels + c] = pcm[std::min(c, linkChannels - 1)][i];
    });
}

bool OggDecoder::seek(int64_t frame) {
    // Seeking to totalFrames_ itself is allowed and leaves nothing more to read.
    frame = std::clamp<int64_t>(frame, 0, totalFrames_);
    return ov_pcm_seek(&file_, frame) == 0;
}
