/*
 * Encodes a stereo buffer to an Ogg Vorbis file in one pass. Samples go into libvorbis in chunks,
 * finished blocks come back as packets, and the Ogg stream gathers those into pages for the file.
 * The three header packets have to go in before any audio.
 */
#include "OggWriter.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "Canvas.hpp"

namespace content {

namespace {
int serialFor(const std::string& path) {
    // FNV-1a of the last two path parts ("tutorial/Inst.ogg"), so the build folder's location
    // does not change the bytes while two songs' tracks still differ.
    const auto cut = path.find_last_of('/');
    // Testing cut == 0 keeps cut - 1 from wrapping round; such a path is hashed whole.
    const auto cut2 =
        cut == std::string::npos || cut == 0 ? std::string::npos : path.find_last_of('/', cut - 1);
    const std::string key = cut2 == std::string::npos ? path : path.substr(cut2 + 1);
    uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    // Dropping the top bit keeps the serial non-negative as an int.
    return int(h & 0x7FFFFFFF);
}

// Without flush, pages come out as they fill up; with it, a partly filled page is forced out as
// well.
void writePages(std::ofstream& out, ogg_stream_state& os, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}
}  // namespace

bool writeOgg(const std::string& path, const StereoBuffer& audio, float quality) {
    ensureParent(path);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, SAMPLE_RATE, quality) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serialFor(path));

    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushed so that the first audio packet begins on a fresh page, as Vorbis in Ogg requires.
    writePages(out, os, true);

    // 4096 frames per analysis call: libvorbis's own examples use 1024; larger is fewer calls.
    constexpr size_t CHUNK = 4096;
    size_t pos = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min(CHUNK, audio.frames() - pos);
        if (n == 0) {
            // Zero frames tells libvorbis the input has ended, so it can mark the last packet. An
            // empty buffer gets here on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                // frames() counts the left channel, so right must be at least as long. Samples
                // beyond full scale are clipped.
                buf[0][i] = std::max(-1.f, std::min(1.f, audio.left[pos + i]));
                buf[1][i] = std::max(-1.f, std::min(1.f, audio.right[pos + i]));
            }
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                writePages(out, os, false);
                if (op.e_o_s) done = true;
            }
        }
        if (n == 0) done = true;
    }
    writePages(out, os, true);
    // The block and DSP state refer to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bool(out);
}

}  // namespace content
