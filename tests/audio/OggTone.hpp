/*
 * Encodes a sine tone, with optional silence before it, into an Ogg Vorbis file. The header
 * packets go out first, then PCM is handed over in blocks, whose analysis yields packets that are
 * gathered into pages and written. An empty block marks the end, and the loop goes on until the
 * page flagged as last is out.
 */
#pragma once

// Test fixtures for the audio tests: writes small Ogg Vorbis tones with libvorbisenc.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

struct ToneSpec {
    int sampleRate = 44100;
    int channels = 2;
    double seconds = 1.0;    // total length, lead-in included
    double silenceMs = 0.0;  // silent lead-in, so tests can see where the tone starts
    double frequency = 440.0;
    float amplitude = 0.5f;
};

inline void writeOggTone(const std::filesystem::path& path, const ToneSpec& spec) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, spec.channels, spec.sampleRate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    std::ofstream out(path, std::ios::binary);
    ogg_page page;
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, comments, codebooks;
    // Vorbis requires these three packets first and in this order. The flush after them writes
    // even a page that is not full, so that audio begins on a fresh page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &page)) writePage();

    // Rounded, so a product that lands a hair below a whole number does not lose a frame.
    const long total = std::lround(spec.seconds * spec.sampleRate);
    const long silent = std::lround(spec.silenceMs * spec.sampleRate / 1000.0);
    const long block = 1024;
    long done = 0;
    bool eos = false;
    while (!eos) {
        // The last block may be short: 44100 frames are 43 blocks of 1024 and one of 68. After
        // that n is 0.
        long n = std::min(block, total - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // Counted from the start of the file, which keeps the sine's phase continuous from
                // block to block.
                long frame = done + i;
                float v = frame < silent
                              ? 0.0f
                              : spec.amplitude *
                                    static_cast<float>(std::sin(2.0 * std::numbers::pi * spec.frequency *
                                                                frame / spec.sampleRate));
                for (int c = 0; c < spec.channels; ++c) buffer[c][i] = v;
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Zero frames tell libvorbis that the input is over. Without this no page would carry
            // the end flag and the loop would not finish.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page)) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Torn down in the reverse order of setup, since the block refers to the dsp state and that to
    // the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}
