// GenVideos <assetsDir> <name>: draws and scores one video and encodes it with Debian's ffmpeg
// into <assetsDir>/videos/<name>.mp4 (H.264 and AAC in MP4). "Menu" loops behind the title
// intro, "Credits" rolls the credits for about 42 s, "Test" is a 2 s clip for the video tests
// (red for the first second, blue for the second, a 440 Hz tone).
//
// Reproducible: frames and audio are made in code, the encoders run with pinned options and
// thread counts, and the bit-exact flags keep versions and dates out of the file.
#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "FontFace.hpp"
#include "Lettering.hpp"
#include "Score.hpp"
#include "SynthRenderer.hpp"

// Builds a VideoPlan for the requested name, then hands it to one encoder routine that knows
// nothing about the content. The plan carries the picture size, frame rate, length, a finished
// audio buffer and a draw callback that paints the frame for a given time. Artwork that stays the
// same between frames is rendered once before encoding and shared with the callback. The encoder
// writes the audio to a temporary WAV, starts ffmpeg, and pushes raw frames down a pipe to its
// standard input. Pictures depend only on time and fixed seeds, so a frame can be drawn without
// knowing the one before it.
extern char** environ;

namespace {

using content::PI;
using content::Rgb;

// What encode() needs to make one file. main() changes only the fields in which a video differs
// from these defaults.
struct VideoPlan {
    // Keep both even: the output is yuv420p, which stores one colour sample per 2x2 pixels, and
    // x264 refuses odd sizes for it.
    int width = 1280, height = 720;
    int fps = 24;
    double seconds = 1;
    // Called once per frame in rising order, with t = frame / fps in seconds. The image is reused,
    // so each call has to paint over the whole picture.
    std::function<void(cairo_t*, int frame, double t)> draw;
    // Should last as long as `seconds`, since ffmpeg runs with -shortest and ends the output with
    // the shorter of the two streams.
    content::StereoBuffer audio;
};

// ---- audio ----

bool writeWav(const std::string& path, const content::StereoBuffer& audio) {
    // The header sizes are worked out from the frame count before any sample is written, so
    // nothing has to be patched afterwards. Integers go out in the host's byte order, which
    // matches WAV's on a little-endian machine.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t frames = static_cast<uint32_t>(audio.frames());
    // Four bytes per frame: two channels of 16 bits.
    const uint32_t dataBytes = frames * 4;
    auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format chunk in its fixed order: chunk size 16, PCM, two channels, sample rate, bytes
    // per second, bytes per frame, bits per sample. The 4s must change together with the sample
    // layout below.
    u32(16), u16(1), u16(2), u32(content::SAMPLE_RATE), u32(content::SAMPLE_RATE * 4), u16(4), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<int16_t> pcm(size_t(frames) * 2);
    for (size_t i = 0; i < frames; ++i) {
        auto q = [](float s) {
            // Clamping comes before scaling, because a sample beyond full scale would not fit in
            // 16 bits. 1.0 becomes 32767, 0.5 becomes 16384 and -1.7 becomes -32767.
            return int16_t(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f));
        };
        pcm[i * 2] = q(audio.left[i]);
        pcm[i * 2 + 1] = q(audio.right[i]);
    }
    std::fwrite(pcm.data(), 2, pcm.size(), f);
    return std::fclose(f) == 0;
}

// Gives the same sine on both channels. A level of 0 gives silence of the right length, which the
// menu video uses because encode() maps an audio stream for every video.
content::StereoBuffer tone(double seconds, double hz, double level) {
    content::StereoBuffer out;
    out.resize(size_t(std::llround(seconds * content::SAMPLE_RATE)));
    for (size_t i = 0; i < out.frames(); ++i) {
        const float s = float(level * std::sin(2 * PI * hz * double(i) / content::SAMPLE_RATE));
        out.left[i] = out.right[i] = s;
    }
    return out;
}

// The credits tune: a warm piano progression over bass and a brushed beat, fading out at the end.
content::Score creditsScore(double seconds) {
    // At 96 BPM a beat lasts 0.625 s and a bar 2.5 s. For 42 s that gives 16 whole bars, ending at
    // 40 s, so the chord cycle of eight bars plays twice and the tail is left without new notes.
    content::Score s;
    s.length = seconds;
    // The notes below use channels 0, 1, 2 and 9, the numbers that open these four entries. A new
    // part needs its entry here too.
    s.channels = {{0, 4, 96, 54, 50}, {1, 33, 104, 64, 20}, {2, 48, 70, 80, 60}, {9, 0, 84, 64, 30}};
    const double bpm = 96, beat = 60.0 / bpm;
    // I - vi - IV - V in C, two bars each chord.
    const int roots[] = {48, 45, 41, 43};
    // Semitones from root to third, in step with `roots`: 3 makes the second chord (A) minor, 4
    // makes the others major.
    const int thirds[] = {4, 3, 4, 4};
    // The fixed seed makes the melody come out the same on every run.
    content::Dice dice(42);
    const int bars = int(seconds / (beat * 4));
    for (int bar = 0; bar < bars; ++bar) {
        // Integer division holds each chord for two bars: bars 0 and 1 give 0, bars 2 and 3 give
        // 1, and bar 8 starts again at 0.
        const int chord = (bar / 2) % 4;
        const double t0 = bar * beat * 4;
        // Stays at 1 until 8 s before the end, then falls to 0 at 2 s before it. It is taken once
        // per bar, so loudness drops in steps: in a 42 s piece the bar at 37.5 s gets 2.5 / 6,
        // about 0.42.
        const double fade = std::fmax(0.0, std::fmin(1.0, (seconds - 2.0 - t0) / 6.0));
        // Runs from 90 down to 30. The floor matters because parts subtract up to 20 from it,
        // which still leaves 10.
        const int vel = int(30 + 60 * fade);
        const int root = roots[chord];
        for (int b = 0; b < 4; ++b) {
            const double t = t0 + b * beat;
            // The bass sits an octave below the root and moves to the fifth on the third beat.
            s.notes.push_back({t, beat * 0.9, 1, root - 12 + (b == 2 ? 7 : 0), vel});
            // The triad an octave above the root. For the second chord, root 45, this gives 57, 60
            // and 64.
            for (int k : {0, thirds[chord], 7})
                s.notes.push_back({t, beat * 0.95, 0, root + 12 + k, vel - 10});
            s.notes.push_back({t, beat * 0.5, 9, b % 2 ? 38 : 36, vel - 5});
            s.notes.push_back({t + beat / 2, beat * 0.3, 9, 42, vel - 20});
        }
        // A short melody line on top, from the chord's notes.
        for (int n = 0; n < 4; ++n) {
            // The bound passed to dice.below() has to match the number of entries here.
            const int pick[] = {0, thirds[chord], 7, 12};
            // Melody notes start half a beat late, so they fall between the piano chords.
            s.notes.push_back(
                {t0 + n * beat + beat * 0.5, beat * 0.8, 2, root + 24 + pick[dice.below(4)], vel - 15});
        }
    }
    return s;
}

// ---- pictures ----

// The menu loop's pieces that do not change, drawn once: the glowing dots and the centre glow.
struct MenuArt {
    // Owned here and freed in the destructor. menuFrame() picks with i % 4, so it relies on four
    // entries.
    std::vector<cairo_surface_t*> dots;  // one per note colour, DOT_SIZE square
    cairo_surface_t* glow = nullptr;     // the whole picture
    static constexpr int DOT_SIZE = 200;

    MenuArt(int w, int h) {
        const Rgb colours[] = {Rgb::hex(0xC24B99), Rgb::hex(0x00FFFF), Rgb::hex(0x12FA05),
                               Rgb::hex(0xF9393F)};
        for (const Rgb& c : colours) {
            cairo_surface_t* img = content::newImage(DOT_SIZE, DOT_SIZE);
            cairo_t* cr = cairo_create(img);
            const double r = DOT_SIZE / 2.0;
            cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r);
            // The colour fades to fully transparent at the edge of the circle, and the gradient
            // carries that last stop on into the corners, so no square outline shows.
            cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            cairo_destroy(cr);
            dots.push_back(img);
        }
        glow = content::newImage(w, h);
        cairo_t* cr = cairo_create(glow);
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 10, w / 2.0, h / 2.0, w * 0.6);
        // Drawn at full strength in the centre; menuFrame() sets the visible strength with its
        // paint alpha.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.6, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.6, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_destroy(cr);
    }
    ~MenuArt() {
        for (auto* d : dots) cairo_surface_destroy(d);
        cairo_surface_destroy(glow);
    }
    // A copy would hold the same surface pointers and destroy them a second time.
    MenuArt(const MenuArt&) = delete;
    MenuArt& operator=(const MenuArt&) = delete;
};

void menuFrame(cairo_t* cr, const MenuArt& art, int w, int h, double t, double period) {
    const double phase = t / period;  // 0..1 over one loop, so the end meets the start
    content::vGradient(cr, 0, 0, w, h, Rgb::hex(0x2A1B4D), Rgb::hex(0x0E0A1F));
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -0.35);
    const double spacing = 160;
    // With 160 px spacing the bars reach about 1900 px either side of the centre, which covers a
    // tilted 1280x720 picture even after the drift of up to 320 px.
    for (int i = -12; i <= 12; ++i) {
        const double x = i * spacing + phase * spacing * 2;
        cairo_rectangle(cr, x, -h * 1.5, 70, h * 3);
        content::setColour(cr, Rgb{1, 1, 1, 0.05 + 0.03 * ((i + 12) % 3)});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Dots in the note colours drifting on closed paths.
    for (int i = 0; i < 12; ++i) {
        // The angle makes one full turn per loop. Later uses multiply it only by whole numbers, so
        // each dot is back at its starting place and size when the loop ends.
        const double a = 2 * PI * (phase + i / 12.0);
        const double cx = w * (0.5 + 0.42 * std::cos(a + i));
        const double cy = h * (0.5 + 0.38 * std::sin(2 * a + i * 0.7));
        // Turns a wanted width of 24 to 96 px into a scale of 0.12 to 0.48 for the 200 px sprite,
        // so sprites are only ever shrunk.
        const double k = (60 + 36 * std::sin(a * 2 + i)) / MenuArt::DOT_SIZE;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, k, k);
        // The offset is in sprite pixels, since scaling is already in force, and puts the sprite's
        // middle on (cx, cy).
        cairo_set_source_surface(cr, art.dots[i % 4], -MenuArt::DOT_SIZE / 2.0, -MenuArt::DOT_SIZE / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // A pulse on the beat of the menu music (102 BPM), in whole beats per loop.
    const double beats = std::round(period * 102.0 / 60.0);
    // The sixth power narrows the cosine into a short flash. It peaks at 1 on the beat, giving a
    // glow alpha of 0.22, and rests at 0.10 between beats.
    const double pulse = std::pow(0.5 + 0.5 * std::cos(2 * PI * phase * beats), 6);
    cairo_set_source_surface(cr, art.glow, 0, 0);
    cairo_paint_with_alpha(cr, 0.10 + 0.12 * pulse);
}

// A line takes up `size` plus `gap` pixels of height in the strip, so both values move everything
// below it.
struct CreditLine {
    std::string text;
    double size;
    Rgb colour;
    double gap;  // px below the line
};

// Built on first use and kept. CreditsRoll walks it twice, once to measure and once to draw, and
// both walks must see the same lines.
const std::vector<CreditLine>& creditLines() {
    static const std::vector<CreditLine> lines = {
        {"MIDWEEK GROOVE", 84, Rgb::hex(0xFFF3A0), 10},
        {"STOMPIN' VS QUELMOR", 84, Rgb::hex(0xFFFFFF), 120},
        {"A QUILLHOUND GAME", 52, Rgb::hex(0x9FE8FF), 140},
        {"GAME DESIGN", 40, Rgb::hex(0xFFB36B), 20},
        {"THE QUILLHOUND TEAM", 56, Rgb::hex(0xFFFFFF), 110},
        {"PROGRAMMING", 40, Rgb::hex(0xFFB36B), 20},
        {"THE ENGINE CREW", 56, Rgb::hex(0xFFFFFF), 110},
        {"ART AND ANIMATION", 40, Rgb::hex(0xFFB36B), 20},
        {"DRAWN IN CODE", 56, Rgb::hex(0xFFFFFF), 110},
        {"MUSIC", 40, Rgb::hex(0xFFB36B), 20},
        {"COMPOSED IN CODE", 56, Rgb::hex(0xFFFFFF), 110},
        {"CHARTING", 40, Rgb::hex(0xFFB36B), 20},
        {"THE SONG BOOK", 56, Rgb::hex(0xFFFFFF), 110},
        {"PLAYTESTING", 40, Rgb::hex(0xFFB36B), 20},
        {"EVERYONE WHO STOMPED", 56, Rgb::hex(0xFFFFFF), 200},
        {"THANKS FOR PLAYING!", 76, Rgb::hex(0xFFF3A0), 0},
    };
    return lines;
}

// The whole roll of credit lines drawn once into one tall strip.
struct CreditsRoll {
    cairo_surface_t* strip = nullptr;
    double lastLineCentre = 0;  // px from the strip's top

    CreditsRoll(int w, const content::FontFace& font) {
        double total = 0;
        for (const auto& l : creditLines()) total += l.size + l.gap;
        // The extra 40 px leave a 20 px margin above the first line and below the last. The
        // present lines add up to 2012, so the strip is 2052 px high.
        strip = content::newImage(w, int(total) + 40);
        cairo_t* cr = cairo_create(strip);
        double y = 20;
        for (const auto& l : creditLines()) {
            // Overwritten for each line, so after the loop it holds the centre of the last one,
            // 1994 px down with the present text. creditsFrame() uses it to find where to stop.
            lastLineCentre = y + l.size / 2;
            content::drawOutlinedWord(cr, font, l.text, l.size, w / 2.0, lastLineCentre, l.colour,
                                      l.colour.scaled(0.75));
            y += l.size + l.gap;
        }
        cairo_destroy(cr);
    }
    ~CreditsRoll() { cairo_surface_destroy(strip); }
    CreditsRoll(const CreditsRoll&) = delete;
    CreditsRoll& operator=(const CreditsRoll&) = delete;
};

void creditsFrame(cairo_t* cr, const CreditsRoll& roll, int w, int h, double t, double seconds) {
    content::vGradient(cr, 0, 0, w, h, Rgb::hex(0x140F2B), Rgb::hex(0x36204F));
    // Slow stars for depth.
    content::Dice dice(7);
    for (int i = 0; i < 90; ++i) {
        const double x = dice.unit() * w, speed = 8 + 20 * dice.unit(), r = 1 + 2 * dice.unit();
        // Stars drift upwards and wrap around. fmod keeps the sign, hence the correction below: a
        // star from y = 100 at 20 px/s is at -740 after 42 s, which becomes -20 and then 700.
        double y = std::fmod(dice.unit() * h - t * speed, double(h));
        if (y < 0) y += h;
        content::setColour(cr, Rgb{1, 1, 1, 0.25 + 0.4 * dice.unit()});
        cairo_arc(cr, x, y, r, 0, 2 * PI);
        cairo_fill(cr);
    }
    // The roll starts below the picture; its last line stops at the centre 8 s before the end.
    const double rollEnd = seconds - 8;
    // Both are positions of the strip's top edge. For a 720 px picture it goes from 720 to 360 -
    // 1994 = -1634.
    const double start = h, stop = h / 2.0 - roll.lastLineCentre;
    // Linear in time and held once t reaches rollEnd. In the 42 s video that is 34 s, at about 69
    // px per second.
    const double top = start + (stop - start) * std::fmin(t / rollEnd, 1.0);
    // Whole pixels keep the lettering sharp; a fractional offset would make cairo resample the
    // strip and let the text shimmer as it moves.
    cairo_set_source_surface(cr, roll.strip, 0, std::round(top));
    cairo_paint(cr);
    // Fade to black over the last two seconds.
    const double fade = std::fmin(1.0, std::fmax(0.0, (t - (seconds - 2)) / 2));
    if (fade > 0) {
        cairo_set_source_rgba(cr, 0, 0, 0, fade);
        cairo_paint(cr);
    }
}

// At 24 fps, frame 24 falls on exactly t = 1.0 and is the first blue one, so frames 0 to 23 are
// red.
void testFrame(cairo_t* cr, double t) {
    // Pure colours, so a decoded frame can be checked at a known time.
    if (t < 1.0)
        cairo_set_source_rgb(cr, 1, 0, 0);
    else
        cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
}

// ---- encoding ----

bool encode(const VideoPlan& plan, const std::string& out) {
    // Standard input is taken by the picture, so the sound reaches ffmpeg as a file. It has to be
    // complete before ffmpeg starts and stay until it exits.
    const std::string wav = out + ".audio.wav";
    if (!writeWav(wav, plan.audio)) {
        std::fprintf(stderr, "%s: cannot write the audio\n", wav.c_str());
        return false;
    }
    // Raw video has no header, so ffmpeg learns the frame size and rate only from these arguments.
    // They must agree with the bytes sent below, or the picture shears.
    const std::string size = std::to_string(plan.width) + "x" + std::to_string(plan.height);
    const std::string rate = std::to_string(plan.fps);
    // Bit-exact flags keep the encoder versions and dates out; the thread counts are pinned,
    // since x264's output depends on them; the rate cap keeps each video under 5 MB.
    std::vector<std::string> args = {"ffmpeg",
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "bgra",
                                     "-s",
                                     size,
                                     "-r",
                                     rate,
                                     "-i",
                                     "pipe:0",
                                     "-i",
                                     wav,
                                     "-map",
                                     "0:v",
                                     "-map",
                                     "1:a",
                                     "-c:v",
                                     "libx264",
                                     "-preset",
                                     "veryfast",
                                     "-crf",
                                     "26",
                                     "-maxrate",
                                     "700k",
                                     "-bufsize",
                                     "1400k",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-threads",
                                     "4",
                                     "-c:a",
                                     "aac",
                                     "-b:a",
                                     "96k",
                                     "-ar",
                                     "44100",
                                     "-ac",
                                     "2",
                                     "-map_metadata",
                                     "-1",
                                     "-map_chapters",
                                     "-1",
                                     "-fflags",
                                     "+bitexact",
                                     "-flags:v",
                                     "+bitexact",
                                     "-flags:a",
                                     "+bitexact",
                                     "-movflags",
                                     "+faststart",
                                     "-shortest",
                                     out};
    // These pointers lead into the strings of `args`, so `args` must not change or go away before
    // the spawn. The null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads the frames as its standard input. It must also drop its copy of the write
    // end, or it would hold the pipe open itself and never see the end of the video.
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    // posix_spawnp returns the error number instead of setting errno, so that value goes to
    // strerror.
    if (spawned != 0) {
        std::fprintf(stderr, "ffmpeg: cannot start (%s)\n", std::strerror(spawned));
        close(fds[1]);
        std::filesystem::remove(wav);
        return false;
    }

    // One image serves all frames; what the previous frame painted is still there when the next is
    // drawn.
    cairo_surface_t* img = content::newImage(plan.width, plan.height);
    const int frames = int(std::llround(plan.seconds * plan.fps));
    bool written = true;
    for (int f = 0; f < frames && written; ++f) {
        cairo_t* cr = cairo_create(img);
        plan.draw(cr, f, double(f) / plan.fps);
        cairo_destroy(cr);
        // Finishes any pending drawing before the pixels are read directly.
        cairo_surface_flush(img);
        const unsigned char* data = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        // Sends rows one at a time, because cairo's stride may include padding that ffmpeg does
        // not expect. A 1280 px row is 5120 bytes.
        for (int row = 0; row < plan.height && written; ++row) {
            const unsigned char* p = data + size_t(row) * stride;
            size_t left = size_t(plan.width) * 4;
            while (left > 0) {
                // A pipe may accept only part of a row, so the loop continues from where the write
                // stopped. An interrupted call is retried; other failures clear `written`, which
                // ends the outer loops too.
                const ssize_t n = write(fds[1], p, left);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    written = false;
                    break;
                }
                p += n;
                left -= size_t(n);
            }
        }
    }
    cairo_surface_destroy(img);
    // Closing the pipe tells ffmpeg that the video is over. It must come before waitpid, or both
    // processes would wait for each other.
    close(fds[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::filesystem::remove(wav);
    // Success needs every frame delivered and a normal exit with code 0. Otherwise the output is
    // deleted, so a partial video is not left behind for a finished one.
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: ffmpeg failed\n", out.c_str());
        std::filesystem::remove(out);
        return false;
    }
    return true;
}

}  // namespace

// Exits with 0 on success, 1 when making the video fails and 2 for a wrong argument count or an
// unknown name.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenVideos <assetsDir> <Menu|Credits|Test>\n");
        return 2;
    }
    const std::string name = argv[2];
    const std::string out = std::string(argv[1]) + "/videos/" + name + ".mp4";
    content::ensureParent(out);
    VideoPlan plan;
    // Opened for every video, but only the credits draw text, so only that branch checks that it
    // loaded.
    content::FontFace font(content::boldSansPath());
    if (name == "Menu") {
        // Eight seconds that loop seamlessly; the title's own music plays over them.
        constexpr double PERIOD = 8.0;
        plan.seconds = PERIOD;
        // Shared because std::function needs a callable that can be copied, and MenuArt cannot be.
        // It is sized from the plan, so set width and height before this.
        auto art = std::make_shared<MenuArt>(plan.width, plan.height);
        // The callback refers to `plan` itself, which therefore has to outlive it; encode() runs
        // before main() returns.
        plan.draw = [&plan, art](cairo_t* cr, int, double t) {
            menuFrame(cr, *art, plan.width, plan.height, t, PERIOD);
        };
        plan.audio = tone(PERIOD, 0, 0);
    } else if (name == "Credits") {
        // The menus return 42 s and 43 s after starting it.
        constexpr double SECONDS = 42.0;
        if (!font.ok()) return 1;
        plan.seconds = SECONDS;
        auto roll = std::make_shared<CreditsRoll>(plan.width, font);
        plan.draw = [&plan, roll](cairo_t* cr, int, double t) {
            creditsFrame(cr, *roll, plan.width, plan.height, t, SECONDS);
        };
        // The score gets the same length as the picture, so the music's fade and the fade to black
        // line up.
        if (!content::renderScore(creditsScore(SECONDS), plan.audio, 0.7)) return 1;
    } else if (name == "Test") {
        // Overrides the default size with a small one; encode() reads these fields later, when it
        // builds the ffmpeg arguments.
        plan.width = 320, plan.height = 180, plan.seconds = 2.0;
        plan.draw = [](cairo_t* cr, int, double t) { testFrame(cr, t); };
        plan.audio = tone(2.0, 440, 0.3);
    } else {
        std::fprintf(stderr, "%s: no such video\n", name.c_str());
        return 2;
    }
    return encode(plan, out) ? 0 : 1;
}
