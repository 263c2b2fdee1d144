// Audio layer costs: one device buffer of mixing, loading a song, first audio after play or
// a seek, and decoding a whole file for the waveform.
//
// The tones are encoded at start-up with libvorbisenc, opened at run time: the bench target
// links only the game, which needs no encoder.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioBuffer.hpp"
#include "audio/AudioMixer.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxG.hpp"

namespace {
void* library(const char* name) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) throw std::runtime_error(std::string("cannot open ") + name);
    return handle;
}
void* encoder() {
    static void* handle = (library("libogg.so.0"), library("libvorbis.so.0"), library("libvorbisenc.so.2"));
    return handle;
}
template <typename F>
F* symbol(const char* name) {
    encoder();
    void* p = dlsym(RTLD_DEFAULT, name);
    if (!p) throw std::runtime_error(std::string("missing ") + name);
    return reinterpret_cast<F*>(p);
}
}  // namespace

// The test fixture's tone writer, calling the encoder through the pointers above.
// The formatter reflows this list differently on every run: it keeps the layout below.
// clang-format off
#define ENCODER_FUNCTIONS(X)                                                                     \
    X(vorbis_info_init) X(vorbis_encode_init_vbr) X(vorbis_comment_init) X(vorbis_analysis_init) \
    X(vorbis_block_init) X(ogg_stream_init) X(vorbis_analysis_headerout) X(ogg_stream_packetin)  \
    X(ogg_stream_flush) X(vorbis_analysis_buffer) X(vorbis_analysis_wrote)                       \
    X(vorbis_analysis_blockout) X(vorbis_analysis) X(vorbis_bitrate_addblock)                    \
    X(vorbis_bitrate_flushpacket) X(ogg_stream_pageout) X(ogg_page_eos) X(ogg_stream_clear)      \
    X(vorbis_block_clear) X(vorbis_dsp_clear) X(vorbis_comment_clear) X(vorbis_info_clear)
// clang-format on
#define DECLARE_POINTER(name) static auto* const bench_##name = symbol<decltype(::name)>(#name);
ENCODER_FUNCTIONS(DECLARE_POINTER)
#define vorbis_info_init bench_vorbis_info_init
#define vorbis_encode_init_vbr bench_vorbis_encode_init_vbr
#define vorbis_comment_init bench_vorbis_comment_init
#define vorbis_analysis_init bench_vorbis_analysis_init
#define vorbis_block_init bench_vorbis_block_init
#define ogg_stream_init bench_ogg_stream_init
#define vorbis_analysis_headerout bench_vorbis_analysis_headerout
#define ogg_stream_packetin bench_ogg_stream_packetin
#define ogg_stream_flush bench_ogg_stream_flush
#define vorbis_analysis_buffer bench_vorbis_analysis_buffer
#define vorbis_analysis_wrote bench_vorbis_analysis_wrote
#define vorbis_analysis_blockout bench_vorbis_analysis_blockout
#define vorbis_analysis bench_vorbis_analysis
#define vorbis_bitrate_addblock bench_vorbis_bitrate_addblock
#define vorbis_bitrate_flushpacket bench_vorbis_bitrate_flushpacket
#define ogg_stream_pageout bench_ogg_stream_pageout
#define ogg_page_eos bench_ogg_page_eos
#define ogg_stream_clear bench_ogg_stream_clear
#define vorbis_block_clear bench_vorbis_block_clear
#define vorbis_dsp_clear bench_vorbis_dsp_clear
#define vorbis_comment_clear bench_vorbis_comment_clear
#define vorbis_info_clear bench_vorbis_info_clear
#include "../tests/audio/OggTone.hpp"

namespace {
namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / "vsq-audio-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Written once per run: a 3-minute stereo song and a 1 s and a 5 s effect.
std::string file(const std::string& name, double seconds) {
    auto path = folder() / name;
    if (!fs::exists(path)) writeOggTone(path, {.seconds = seconds});
    return path.string();
}
const std::string& song() {
    static const std::string path = file("song-180s.ogg", 180.0);
    return path;
}

void quietMixer() {
    AudioMixer::instance().autoOpenDevice = false;
    FlxG::sound.destroy(true);
}

// One device buffer with `voices` decoded effects playing: the audio thread's cost per 11.6 ms.
void BM_MixDeviceBufferDecoded(benchmark::State& state) {
    quietMixer();
    auto data = SoundData::fromFile(file("sfx-1s.ogg", 1.0));
    std::vector<std::shared_ptr<FlxSound>> sounds;
    for (int i = 0; i < state.range(0); ++i) {
        sounds.push_back(std::make_shared<FlxSound>());
        sounds.back()->loadEmbedded(data, true);
        sounds.back()->play();
    }
    std::vector<float> out(AudioMixer::DEFAULT_BUFFER_FRAMES * 2);
    for (auto _ : state) {
        AudioMixer::instance().mix(out.data(), AudioMixer::DEFAULT_BUFFER_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * AudioMixer::DEFAULT_BUFFER_FRAMES);
}
BENCHMARK(BM_MixDeviceBufferDecoded)->Arg(1)->Arg(8)->Arg(32);

// Same for streamed songs (instrumental and voices); includes waiting for the decoder, so it
// is the decode cost too.
void BM_MixDeviceBufferStreamed(benchmark::State& state) {
    quietMixer();
    auto data = SoundData::fromFile(song());
    std::vector<std::shared_ptr<FlxSound>> sounds;
    for (int i = 0; i < state.range(0); ++i) {
        sounds.push_back(std::make_shared<FlxSound>());
        sounds.back()->loadEmbedded(data, true);
        sounds.back()->play();
    }
    std::vector<float> out(AudioMixer::DEFAULT_BUFFER_FRAMES * 2);
    for (auto _ : state) {
        AudioMixer::instance().waitForStreams(AudioMixer::DEFAULT_BUFFER_FRAMES);
        AudioMixer::instance().mix(out.data(), AudioMixer::DEFAULT_BUFFER_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * AudioMixer::DEFAULT_BUFFER_FRAMES);
}
BENCHMARK(BM_MixDeviceBufferStreamed)->Arg(2);

// Main-thread cost of loading a 3-minute song (read the file, parse the headers).
void BM_LoadSong(benchmark::State& state) {
    song();
    for (auto _ : state) benchmark::DoNotOptimize(SoundData::fromFile(song()));
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

// From play() to the first device buffer decoded: the song's start latency.
void BM_PlayToFirstBuffer(benchmark::State& state) {
    quietMixer();
    auto data = SoundData::fromFile(song());
    for (auto _ : state) {
        auto sound = std::make_shared<FlxSound>();
        sound->loadEmbedded(data);
        sound->play();
        AudioMixer::instance().waitForStreams(AudioMixer::DEFAULT_BUFFER_FRAMES);
    }
}
BENCHMARK(BM_PlayToFirstBuffer)->Unit(benchmark::kMillisecond);

// A resync: seek a playing song and wait for its first buffer at the new place.
void BM_SeekToFirstBuffer(benchmark::State& state) {
    quietMixer();
    auto sound = std::make_shared<FlxSound>();
    sound->loadEmbedded(SoundData::fromFile(song()));
    sound->play();
    double at = 1000.0;
    for (auto _ : state) {
        sound->setTime(at);
        AudioMixer::instance().waitForStreams(AudioMixer::DEFAULT_BUFFER_FRAMES);
        at = at > 170000.0 ? 1000.0 : at + 7777.7;
    }
}
BENCHMARK(BM_SeekToFirstBuffer)->Unit(benchmark::kMillisecond);

// Whole-file decodes: a 5 s effect (the longest decoded at load) and the song (waveform).
void BM_DecodeWhole(benchmark::State& state) {
    std::string path = state.range(0) == 5 ? file("sfx-5s.ogg", 5.0) : song();
    for (auto _ : state) benchmark::DoNotOptimize(AudioBuffer::fromFile(path));
}
BENCHMARK(BM_DecodeWhole)->Arg(5)->Arg(180)->Unit(benchmark::kMillisecond);
// The song clock a play screen sees: 60 s of the song through the mixer, read at `fps` frames
// a second after the frame's sound update, as the game loop does. Argument `device`:
//   paced: a device that keeps real time as a sound card does, a thread of ours that pulls one
//          buffer a period at deadlines of start + k x period, so a late wake-up delays nothing
//          after it (it pulls what is due, back to back). wake_late_p99_ms: its own lateness.
//   dummy: SDL's dummy driver, which sleeps a buffer's time after each callback, so every late
//          wake-up shifts all that follow: its pace wanders off any one line under load.
//
// The reference is a straight line fitted to (callback time, frames mixed) over the whole run:
// the device's own pace without its jitter. Counters, per frame: |time - line| (and the
// callbacks' own distance from it, which no clock following the device can beat), |time -
// mixed| and how far time ran ahead of the mix (at most a buffer), the largest jump (how much
// further than the frame's wall time the clock moved in one frame, and how much faster than
// the device that was, in per cent), how often it went back or stood still, and |songPosition -
// line| for a song position kept as the play screen keeps it: frame time added each frame and,
// on each step (150 ms at 100 BPM), set to the clock when more than 20 ms off. The old_
// counters are the same for the clock as it was (the start of the last buffer mixed plus the
// time since, held at its end), worked out from the same callbacks. The _local counters are
// against lines fitted over one second around each frame instead.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::min<double>(v.size() - 1, std::floor(p * v.size())))];
}

struct Line {
    double at0 = 0, slope = 0, offset = 0;  // ms = offset + slope * (t - at0), t in ms
    double operator()(double t) const { return offset + slope * (t - at0); }
};

Line fit(const std::vector<std::pair<double, double>>& points) {
    Line line;
    if (points.size() < 2) return line;
    line.at0 = points.front().first;
    double st = 0, sm = 0, stt = 0, stm = 0;
    for (auto [t, m] : points) {
        t -= line.at0;
        st += t;
        sm += m;
        stt += t * t;
        stm += t * m;
    }
    const double n = static_cast<double>(points.size());
    line.slope = (n * stm - st * sm) / (n * stt - st * st);
    line.offset = (sm - line.slope * st) / n;
    return line;
}

// Least-squares lines through windows of points sorted by time: prefix sums make each O(1).
class LocalFit {
public:
    explicit LocalFit(const std::vector<std::pair<double, double>>& points) : points_(points) {
        sums_.push_back({});
        for (auto [t, m] : points) {
            t -= points.front().first;
            Sums s = sums_.back();
            s.n += 1, s.t += t, s.m += m, s.tt += t * t, s.tm += t * m;
            sums_.push_back(s);
        }
    }
    // The line through the points within `halfMs` of `t`, evaluated at `t`.
    double at(double t, double halfMs) const {
        auto byTime = [](const std::pair<double, double>& p, double v) { return p.first < v; };
        const size_t from =
            std::lower_bound(points_.begin(), points_.end(), t - halfMs, byTime) - points_.begin();
        const size_t to =
            std::lower_bound(points_.begin(), points_.end(), t + halfMs, byTime) - points_.begin();
        const Sums& a = sums_[from];
        const Sums& b = sums_[to];
        const double n = b.n - a.n, st = b.t - a.t, sm = b.m - a.m, stt = b.tt - a.tt, stm = b.tm - a.tm;
        if (n < 2) return 0;
        const double slope = (n * stm - st * sm) / (n * stt - st * st);
        return (sm - slope * st) / n + slope * (t - points_.front().first);
    }

private:
    struct Sums {
        double n = 0, t = 0, m = 0, tt = 0, tm = 0;
    };
    const std::vector<std::pair<double, double>>& points_;
    std::vector<Sums> sums_;
};

// A device that keeps real time: pulls one buffer per period through the mixer's device entry,
// at absolute deadlines, stamped when it pulls as the device's callback stamps its own.
class PacedDevice {
public:
    explicit PacedDevice(int frames) : frames_(frames) {
        AudioMixer::instance().beginStandInDevice(frames);
        thread_ = std::thread([this] { run(); });
    }
    ~PacedDevice() {
        stop_ = true;
        thread_.join();
        AudioMixer::instance().endStandInDevice();
    }
    // How late each wake-up was, ms; read after the run.
    std::vector<double> lateness() const {
        std::lock_guard lock(mutex_);
        return lateness_;
    }

private:
    void run() {
        std::vector<float> out(static_cast<size_t>(frames_) * AudioMixer::CHANNELS);
        const double periodNs = frames_ * 1e9 / AudioMixer::SAMPLE_RATE;
        const int64_t start = AudioMixer::nowNs();
        auto due = [&](int64_t k) { return start + static_cast<int64_t>(std::llround(k * periodNs)); };
        int64_t pulled = 0;
        while (!stop_) {
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due(pulled))));
            const int64_t woke = AudioMixer::nowNs();
            {
                std::lock_guard lock(mutex_);
                lateness_.push_back((woke - due(pulled)) * 1e-6);
            }
            while (!stop_ && due(pulled) <= AudioMixer::nowNs()) {
                AudioMixer::instance().mixAsDevice(out.data(), frames_, AudioMixer::nowNs());
                ++pulled;
            }
        }
    }

    const int frames_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<double> lateness_;
    std::thread thread_;
};

enum class Device { PACED, DUMMY };

void BM_SongClock(benchmark::State& state) {
    const Device kind = state.range(0) == 0 ? Device::PACED : Device::DUMMY;
    const double fps = static_cast<double>(state.range(1));
    const double seconds = static_cast<double>(state.range(2));
    auto& mixer = AudioMixer::instance();
    FlxG::sound.destroy(true);
    std::unique_ptr<PacedDevice> paced;
    if (kind == Device::PACED) {
        mixer.autoOpenDevice = false;
        paced = std::make_unique<PacedDevice>(AudioMixer::DEFAULT_BUFFER_FRAMES);
    } else {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixer.autoOpenDevice = true;
        if (!mixer.openDevice()) {
            state.SkipWithError("no audio device");
            return;
        }
    }
    constexpr double STEP_MS = 150.0;   // a step at 100 BPM
    constexpr double RESYNC_MS = 20.0;  // the play screen's resync threshold
    const auto period = std::chrono::duration<double>(1.0 / fps);
    const double frameMs = 1000.0 / fps;
    struct Frame {
        double at, time, mixed, songPosition, old, oldSongPosition;
    };
    std::vector<Frame> frames;
    std::vector<std::pair<double, double>> callbacks;  // (when, mixed), ms
    int disagreeing = 0, resyncs = 0, oldResyncs = 0;
    double bufferMs = 0;
    for (auto _ : state) {
        auto sound = std::make_shared<FlxSound>();
        sound->loadEmbedded(SoundData::fromFile(song()));
        sound->play();
        double songPosition = 0, oldSongPosition = 0;
        int64_t lastCallback = -1;
        bufferMs = mixer.deviceBufferFrames() * 1000.0 / AudioMixer::SAMPLE_RATE;
        auto next = std::chrono::steady_clock::now();
        const auto end = next + std::chrono::duration<double>(seconds);
        while (next < end) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
            FlxG::sound.update(1.0 / fps);
            const double at = AudioMixer::nowNs() * 1e-6;
            const double time = sound->time();
            if (sound->time() != time) ++disagreeing;
            const auto mark = sound->lastCallback();
            const double old = mark ? std::min(mark->ms, mark->ms - bufferMs + (at - mark->atNs * 1e-6)) : 0;
            auto keep = [&](double& position, double clock) {
                const double step = std::floor(position / STEP_MS);
                position += frameMs;
                const bool resync =
                    std::floor(position / STEP_MS) != step && std::abs(position - clock) > RESYNC_MS;
                if (resync) position = clock;
                return resync;
            };
            resyncs += keep(songPosition, time);
            oldResyncs += keep(oldSongPosition, old);
            if (mark && mark->atNs != lastCallback) {
                lastCallback = mark->atNs;
                callbacks.emplace_back(mark->atNs * 1e-6, mark->ms);
            }
            if (callbacks.empty()) continue;  // before the first buffer
            frames.push_back({at, time, sound->mixedTime(), songPosition, old, oldSongPosition});
        }
        sound->destroy();
    }
    std::vector<double> wakeLate;
    if (paced) {
        wakeLate = paced->lateness();
        paced.reset();
    } else {
        mixer.closeDevice();
    }
    mixer.autoOpenDevice = false;

    const Line line = fit(callbacks);
    std::vector<double> clockLine, clockMixed, songLine, callbackLine, jumps, oldLine, oldSongLine;
    constexpr double LOCAL_HALF_MS = 500;
    const LocalFit local(callbacks);
    std::vector<double> clockLocal, songLocal, callbackLocal, oldLocal, oldSongLocal;
    std::vector<double> speedUps;
    int still = 0, backwards = 0;
    double ahead = -1e9;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        clockLine.push_back(std::abs(f.time - line(f.at)));
        clockMixed.push_back(std::abs(f.time - f.mixed));
        ahead = std::max(ahead, f.time - f.mixed);
        songLine.push_back(std::abs(f.songPosition - line(f.at)));
        oldLine.push_back(std::abs(f.old - line(f.at)));
        oldSongLine.push_back(std::abs(f.oldSongPosition - line(f.at)));
        if (f.at - callbacks.front().first > LOCAL_HALF_MS && callbacks.back().first - f.at > LOCAL_HALF_MS) {
            const double reference = local.at(f.at, LOCAL_HALF_MS);
            clockLocal.push_back(std::abs(f.time - reference));
            songLocal.push_back(std::abs(f.songPosition - reference));
            oldLocal.push_back(std::abs(f.old - reference));
            oldSongLocal.push_back(std::abs(f.oldSongPosition - reference));
        }
        if (i > 0) {
            still += f.time == frames[i - 1].time;
            backwards += f.time < frames[i - 1].time;
            jumps.push_back((f.time - frames[i - 1].time) - (f.at - frames[i - 1].at));
            // Not over two reads that a late frame bunched together: there the bench's own
            // reading of the time, just after the clock's, weighs more than the clock.
            const double wall = f.at - frames[i - 1].at;
            if (wall >= frameMs / 2)
                speedUps.push_back((f.time - frames[i - 1].time) / (wall * line.slope) - 1);
        }
    }
    for (auto [t, m] : callbacks) {
        callbackLine.push_back(std::abs(m - line(t)));
        callbackLocal.push_back(std::abs(m - local.at(t, LOCAL_HALF_MS)));
    }
    state.counters["clock_line_p50_ms"] = percentile(clockLine, 0.5);
    state.counters["clock_line_p99_ms"] = percentile(clockLine, 0.99);
    state.counters["callbacks_line_p99_ms"] = percentile(callbackLine, 0.99);
    state.counters["clock_mixed_p99_ms"] = percentile(clockMixed, 0.99);
    state.counters["ahead_of_mix_max_ms"] = ahead;
    state.counters["buffer_ms"] = bufferMs;
    state.counters["jump_max_ms"] = jumps.empty() ? 0 : *std::max_element(jumps.begin(), jumps.end());
    state.counters["speedup_max_pct"] =
        speedUps.empty() ? 0 : 100 * *std::max_element(speedUps.begin(), speedUps.end());
    state.counters["backwards"] = backwards;
    state.counters["songPos_line_p50_ms"] = percentile(songLine, 0.5);
    state.counters["songPos_line_p99_ms"] = percentile(songLine, 0.99);
    state.counters["resyncs"] = resyncs;
    state.counters["old_clock_line_p99_ms"] = percentile(oldLine, 0.99);
    state.counters["old_songPos_line_p99_ms"] = percentile(oldSongLine, 0.99);
    state.counters["old_resyncs"] = oldResyncs;
    state.counters["clock_local_p50_ms"] = percentile(clockLocal, 0.5);
    state.counters["clock_local_p99_ms"] = percentile(clockLocal, 0.99);
    state.counters["callbacks_local_p99_ms"] = percentile(callbackLocal, 0.99);
    state.counters["songPos_local_p99_ms"] = percentile(songLocal, 0.99);
    state.counters["old_clock_local_p99_ms"] = percentile(oldLocal, 0.99);
    state.counters["old_songPos_local_p99_ms"] = percentile(oldSongLocal, 0.99);
    state.counters["device_speed"] = line.slope;
    state.counters["still_clock_pct"] = 100.0 * still / std::max<size_t>(1, frames.size());
    state.counters["two_reads_differ"] = disagreeing;
    if (!wakeLate.empty()) {
        state.counters["wake_late_p50_ms"] = percentile(wakeLate, 0.5);
        state.counters["wake_late_p99_ms"] = percentile(wakeLate, 0.99);
        state.counters["wake_late_max_ms"] = *std::max_element(wakeLate.begin(), wakeLate.end());
    }
    state.counters["load"] = [] {
        double load = 0;
        if (FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0;
            std::fclose(f);
        }
        return load;
    }();
}
// device (0 paced, 1 SDL's dummy driver), frames a second, seconds of song.
BENCHMARK(BM_SongClock)
    ->ArgNames({"device", "fps", "s"})
    ->Args({0, 240, 60})
    ->Args({0, 60, 60})
    ->Args({1, 240, 60})
    ->Args({1, 60, 60})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
