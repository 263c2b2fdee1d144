// GenSounds <assetsDir>: synthesises the short menu, countdown, miss and editor sounds into
// <assetsDir>/sounds from sine, square and noise voices under simple envelopes.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OggWriter.hpp"
#include "Score.hpp"

namespace {

using content::SAMPLE_RATE;
// Synthesises a list of short effects sample by sample and writes each one as an Ogg file. A sound
// is data plus a factory: the list builders append entries with a name, length, gain and a
// function that makes its voice, and nothing is computed until main asks the factory for a voice
// and passes it to render. Render then calls the voice once per sample in rising time order.
// Voices with noise rely on that order, because their filter carries state from one sample to the
// next, while the purely tonal ones depend on the time alone.
constexpr double PI = 3.14159265358979323846;

// Shape of one sound: value at time t (s) of a sound `length` s long, in -1..1.
using Voice = std::function<double(double t)>;

// Rises in a straight line from 0 to 1 over `attack`, then decays exponentially. `decay` is a time
// constant, not a length: with attack 0.002 and decay 0.08 the level is 1 at 2 ms, about 0.37 at
// 82 ms and about 0.14 at 162 ms. A t below zero gives a negative level, so voices that start a
// second note late hold it at 0 until its start time.
double envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

content::StereoBuffer render(double length, const Voice& voice, double gain) {
    content::StereoBuffer out;
    // The sample count is rounded down, so t stays below `length` and the end fade never turns
    // negative.
    const size_t n = size_t(length * SAMPLE_RATE);
    out.resize(n);
    // The last 5 ms fade to silence so no sound ends in a click.
    const double fade = 0.005;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        // Stays at 1 until 5 ms before the end, then falls linearly; 2.5 ms before the end it is
        // 0.5. Voices that stop at full level, such as the plain square ones, need this.
        const double end = std::min(1.0, (length - t) / fade);
        const float v = float(voice(t) * gain * end);
        // Both channels get the same value, so every sound is mono in a stereo buffer.
        out.left[i] = out.right[i] = v;
    }
    return out;
}

// Takes the phase as f times t, which suits a constant f. Voices with a steady glide build their
// phase as a polynomial in t instead and call std::sin directly.
double sine(double f, double t) {
    return std::sin(2 * PI * f * t);
}
// A square softened to its first three odd partials.
double softSquare(double f, double t) {
    return sine(f, t) + sine(3 * f, t) / 3 + sine(5 * f, t) / 5;
}

// Random source with memory: each call to next draws a new value and moves the filter, so the
// result depends on how many calls came before. Voices share one instance through a shared_ptr
// because std::function copies its target, and all copies must advance the same state.
struct Noise {
    content::Dice dice{0x5EED};
    double low = 0;
    // Noise through a one-pole low-pass; k near 0 is darker.
    double next(double k) {
        const double white = dice.unit() * 2 - 1;
        // Moves `low` the fraction k of the way to the new white value. With k between 0 and 1 the
        // result is a weighted average and cannot leave the range of its input. A small k also
        // makes it quieter: at 0.02 the typical level drops to about a tenth, which is why dark
        // noises are multiplied up by their callers.
        low += (white - low) * k;
        return low;
    }
};

// One entry of the list. `name` becomes the output file name without its extension, so it must be
// unique, and `length` is repeated as a literal inside voices that fade towards their end: change
// both together.
struct Sound {
    std::string name;
    double length;
    double gain;
    std::function<Voice()> make;  // a fresh voice per sound, so noise state starts the same
};

// A rumble of low noise with a crack at its start; `crack` moves the crack's pitch.
Voice thunder(double crack, unsigned long long seed) {
    // Two generators with neighbouring seeds keep the crack and the rumble from following the same
    // random sequence. The seed is a parameter so that each thunder differs but comes out the same
    // on every run.
    auto noise = std::make_shared<Noise>();
    noise->dice = content::Dice(seed);
    auto rumble = std::make_shared<Noise>();
    rumble->dice = content::Dice(seed + 1);
    return [=](double t) {
        // Bright noise that is mostly gone after a few tenths of a second; the sine only varies
        // its loudness between 0.7 and 1.3 times.
        const double snap = noise->next(0.6) * envelope(t, 0.002, 0.12) * (1 + 0.3 * sine(crack, t));
        // The factor 6 makes up for the level lost in the strong low-pass. The roll swells for
        // 0.25 s, so the crack is heard first, and the 3.3 Hz term makes it waver between 0.4 and
        // 1 times its level.
        const double roll = rumble->next(0.02) * 6 * envelope(t, 0.25, 0.9) * (0.7 + 0.3 * sine(3.3, t));
        return 0.7 * snap + roll;
    };
}

// The stages' sounds, each played while a song runs.
void stageSounds(std::vector<Sound>& list) {
    list.push_back({"thunder_1", 3.0, 0.8, [] { return thunder(90, 0x7101); }});
    // A water drop in the cave: a short high plink with a fainter echo (the cave's song script).
    list.push_back({"caveDrip", 0.6, 0.45, [] {
                        return Voice([](double t) {
                            const double plink =
                                (sine(1250, t) + 0.4 * sine(2500, t)) * envelope(t, 0.001, 0.05);
                            // Only the envelope is shifted by 0.18 s, the sine keeps running on t.
                            // That still starts the echo at a zero crossing, since 1250 Hz x 0.18
                            // s is 225 whole cycles.
                            const double echo =
                                t < 0.18 ? 0.0 : sine(1250, t) * envelope(t - 0.18, 0.001, 0.08);
                            return plink + 0.35 * echo;
                        });
                    }});
    list.push_back({"thunder_2", 3.4, 0.8, [] { return thunder(60, 0x7202); }});
    // A relay clunk, then the hum of big lamps coming up (and the reverse going off).
    list.push_back({"Lights_Turn_On", 1.6, 0.5, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            const double clunk = noise->next(0.3) * envelope(t, 0.001, 0.05);
                            // Harmonics of 100 Hz fade in over 0.8 s and out over the last 0.3 s,
                            // so the hum is at half level at 0.4 s and at full level from 0.8 s to
                            // 1.3 s. The 1.6 here is the sound's length.
                            const double hum = (sine(100, t) + 0.5 * sine(200, t) + 0.25 * sine(300, t)) *
                                               std::min(1.0, t / 0.8) * std::min(1.0, (1.6 - t) / 0.3);
                            return clunk + 0.35 * hum;
                        });
                    }});
    list.push_back({"Lights_Shut_off", 1.4, 0.5, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            const double clunk = noise->next(0.3) * envelope(t, 0.001, 0.06);
                            // The reverse case starts at full hum and drops to 37% after 0.25 s.
                            // No ramp is needed at the start because both sines begin at zero.
                            const double hum = (sine(100, t) + 0.5 * sine(200, t)) * std::exp(-t / 0.25);
                            return clunk + 0.35 * hum;
                        });
                    }});
    // The train: a horn, then wheels on rail joints; the cars start passing 4.7 s in.
    list.push_back({"train_passes", 9.0, 0.55, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            // Rises until 4.7 s, holds, and falls over the last 1.5 s, from 7.5 s
                            // to 9 s. It applies to the wheel noise only, so the horn is at full
                            // strength while the wheels are still faint.
                            const double swell = std::min(1.0, t / 4.7) * std::min(1.0, (9.0 - t) / 1.5);
                            const double horn = t < 1.2 ? (softSquare(233, t) + softSquare(277, t)) * 0.25 *
                                                              std::min(1.0, t / 0.05) *
                                                              std::min(1.0, (1.2 - t) / 0.1)
                                                        : 0;
                            // Full level for the first 30 ms of every 280 ms and a quarter of it
                            // in between, which turns steady noise into a beat.
                            const double clack = std::fmod(t, 0.28) < 0.03 ? 1.0 : 0.25;
                            return horn + noise->next(0.08) * 2.5 * swell * clack;
                        });
                    }});
    list.push_back(
        {"dancerdeath", 0.9, 0.6, [] {
             auto noise = std::make_shared<Noise>();
             return Voice([noise](double t) {
                 // The frequency is the derivative of the phase: the thud slides as 80 - 60t Hz
                 // and the yelp as 900 - 1000t Hz. The yelp reaches 0 Hz just at 0.9 s, the end of
                 // the sound, so a longer sound would make its pitch climb again.
                 const double thud = std::sin(2 * PI * (80 * t - 30 * t * t)) * envelope(t, 0.002, 0.15);
                 const double yelp = std::sin(2 * PI * (900 * t - 500 * t * t)) * envelope(t, 0.01, 0.12);
                 return 0.8 * thud + 0.3 * yelp + 0.4 * noise->next(0.2) * envelope(t, 0.001, 0.08);
             });
         }});
    for (int i = 0; i < 2; ++i) {
        // carPass0 gets 150 Hz and carPass1 gets 180 Hz. The lambdas capture `pitch` by value
        // since they run after this loop has ended.
        const double pitch = i ? 180 : 150;
        list.push_back({"carPass" + std::to_string(i), 2.0, 0.6, [pitch] {
                            auto noise = std::make_shared<Noise>();
                            return Voice([pitch, noise](double t) {
                                // Doppler: the engine note drops as the car goes by at 1 s.
                                const double f = pitch * (1.15 - 0.3 / (1 + std::exp(-(t - 1.0) * 8)));
                                // A bell curve around 1 s: 1 at the pass, 0.37 at 0.55 s and 1.45
                                // s, and below 0.01 at both ends, so the sound needs no further
                                // fade.
                                const double near = std::exp(-std::pow((t - 1.0) / 0.45, 2));
                                return near * (0.5 * softSquare(f, t) + 0.8 * noise->next(0.1));
                            });
                        }});
    }
    list.push_back({"ANGRY", 0.8, 0.55, [] {
                        return Voice([](double t) {
                            // A growl: a low buzz wobbling in pitch.
                            const double f = 95 + 15 * sine(11, t);
                            return softSquare(f, t) * envelope(t, 0.02, 0.35);
                        });
                    }});
}

// Chiptune sounds of the pixel week: square waves only.
double square(double f, double t) {
    // High for the first half of each cycle and low for the second. It expects t of zero or more,
    // as fmod of a negative number is negative and would always count as the first half.
    return std::fmod(f * t, 1.0) < 0.5 ? 1.0 : -1.0;
}

void pixelSounds(std::vector<Sound>& list) {
    // The pitches rise while the numbers in the names fall, so entry i of one array belongs to
    // entry i of the other. Each beep sounds for 0.18 s and is silent for the rest of its 0.25 s.
    const double countPitch[3] = {523.25, 587.33, 659.25};
    const char* countNames[3] = {"intro3-pixel", "intro2-pixel", "intro1-pixel"};
    for (int i = 0; i < 3; ++i) {
        const double f = countPitch[i];
        list.push_back({countNames[i], 0.25, 0.3, [f] {
                            return Voice([f](double t) { return square(f, t) * (t < 0.18 ? 1.0 : 0.0); });
                        }});
    }
    list.push_back({"introGo-pixel", 0.5, 0.3, [] {
                        return Voice([](double t) {
                            const double f = t < 0.12 ? 783.99 : 1046.5;
                            return square(f, t) * std::min(1.0, (0.5 - t) / 0.2);
                        });
                    }});
    // The pixel player's death: a square wave tumbling down an octave and a half.
    list.push_back({"bsx_loss_sfx-pixel", 0.9, 0.3, [] {
                        return Voice([](double t) {
                            // The integer cast makes the pitch fall in steps of 0.1 s rather than
                            // glide: 440 Hz, then 367, then 314, down to about 169 Hz in the last
                            // step.
                            const double f = 440.0 / (1 + int(t / 0.1) * 0.2);
                            return square(f, t) * std::min(1.0, (0.9 - t) / 0.3);
                        });
                    }});
    list.push_back({"pixelText", 0.04, 0.25, [] {
                        return Voice([](double t) { return square(1200, t) * (t < 0.025 ? 1.0 : 0.0); });
                    }});
    list.push_back({"clickText", 0.1, 0.3,
                    [] { return Voice([](double t) { return square(t < 0.04 ? 880 : 1320, t); }); }});
    list.push_back({"ANGRY_TEXT_BOX", 0.6, 0.3, [] {
                        return Voice([](double t) {
                            // Three harsh stabs falling in pitch.
                            const int hit = int(t / 0.2);
                            return square(220.0 / (1 + hit * 0.25), t) *
                                   (std::fmod(t, 0.2) < 0.14 ? 1.0 : 0.0);
                        });
                    }});
    // The prefect's scream: a long falling wail breaking into noise; about 4.6 s, so the white
    // fade that starts 3.2 s in has nearly finished when it ends.
    list.push_back({"Prefect_Dies", 4.6, 0.45, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            // The pitch falls as 700 - 120t Hz, from 700 to 148 Hz at 4.6 s. The
                            // square is built from this phase directly because square() takes a
                            // fixed frequency.
                            const double phase = 700 * t - 60 * t * t;
                            const double wail = std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
                            // Multiplies the wail, so it swings the loudness between 0.5 and 1.5
                            // times, seven times a second, and leaves the pitch alone.
                            const double vibrato = 1 + 0.5 * sine(7, t);
                            // Crossfades from wail to noise: at 2 s both have weight 0.5, and from
                            // 4 s only noise is left. The noise's own fade over the last 0.6 s
                            // starts at that same moment.
                            const double breakUp = std::min(1.0, t / 4.0);
                            return (1 - breakUp) * wail * vibrato * 0.5 +
                                   breakUp * noise->next(0.5) * 1.2 * std::min(1.0, (4.6 - t) / 0.6);
                        });
                    }});
}

// Builds the whole list without rendering anything. Its order only decides the order in which
// files are written.
std::vector<Sound> sounds() {
    std::vector<Sound> list;
    list.push_back({"scrollMenu", 0.09, 0.5, [] {
                        return Voice([](double t) {
                            return (sine(1320, t) + 0.3 * sine(2640, t)) * envelope(t, 0.002, 0.025);
                        });
                    }});
    list.push_back({"confirmMenu", 0.8, 0.45, [] {
                        return Voice([](double t) {
                            const double a = (sine(880, t) + 0.4 * sine(1760, t) + 0.2 * sine(2640, t)) *
                                             envelope(t, 0.003, 0.25);
                            // The second note, a fifth higher, enters at 0.09 s while the first
                            // still rings; its envelope counts from its own start.
                            const double b = t < 0.09 ? 0
                                                      : (sine(1318.5, t) + 0.4 * sine(2637, t)) *
                                                            envelope(t - 0.09, 0.003, 0.3);
                            return 0.6 * a + 0.6 * b;
                        });
                    }});
    list.push_back({"cancelMenu", 0.3, 0.35, [] {
                        return Voice([](double t) {
                            // Falling pitch: integrate 700 Hz -> 350 Hz over the sound.
                            const double phase = 700 * t - 350 * t * t / (2 * 0.3);
                            return std::sin(2 * PI * phase) * envelope(t, 0.004, 0.09);
                        });
                    }});
    const double missPitch[3] = {110, 98, 123};
    for (int i = 0; i < 3; ++i) {
        const double f = missPitch[i];
        list.push_back({"missnote" + std::to_string(i + 1), 0.35, 0.6, [f] {
                            auto noise = std::make_shared<Noise>();
                            return Voice([f, noise](double t) {
                                // The pitch drops by 120 Hz per second, so the lowest note goes
                                // from 98 Hz to 56 Hz over its 0.35 s and stays above zero.
                                const double thump =
                                    std::sin(2 * PI * (f * t - 60 * t * t)) * envelope(t, 0.002, 0.08);
                                return 0.8 * thump + 0.5 * noise->next(0.15) * envelope(t, 0.001, 0.04);
                            });
                        }});
    }
    const double countPitch[3] = {523.25, 587.33, 659.25};
    const char* countNames[3] = {"intro3", "intro2", "intro1"};
    for (int i = 0; i < 3; ++i) {
        const double f = countPitch[i];
        list.push_back({countNames[i], 0.3, 0.5, [f] {
                            return Voice([f](double t) {
                                return (sine(f, t) + 0.5 * sine(2 * f, t)) * envelope(t, 0.003, 0.08);
                            });
                        }});
    }
    list.push_back({"introGo", 0.7, 0.4, [] {
                        return Voice([](double t) {
                            // Three chord notes and a quiet octave can add up to 3.3. Halved and
                            // multiplied by the gain of 0.4, the peak stays below 0.66.
                            return (sine(783.99, t) + sine(987.77, t) + sine(1174.66, t) +
                                    0.3 * sine(1567.98, t)) *
                                   envelope(t, 0.004, 0.22) / 2;
                        });
                    }});
    // The player's death: a hit and a long falling tone.
    list.push_back({"bsx_loss_sfx", 1.2, 0.45, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            const double phase = 330 * t - 90 * t * t;
                            return 0.7 * std::sin(2 * PI * phase) * envelope(t, 0.005, 0.5) +
                                   0.5 * noise->next(0.3) * envelope(t, 0.001, 0.06);
                        });
                    }});
    list.push_back({"dialogue", 0.045, 0.25, [] {
                        return Voice([](double t) { return softSquare(1800, t) * envelope(t, 0.001, 0.01); });
                    }});
    list.push_back({"dialogueClose", 0.28, 0.5, [] {
                        auto noise = std::make_shared<Noise>();
                        return Voice([noise](double t) {
                            // A whoosh: the low-pass opens then closes as the noise swells and fades.
                            const double k = 0.05 + 0.4 * std::sin(PI * t / 0.28);
                            return noise->next(k) * std::sin(PI * t / 0.28);
                        });
                    }});
    list.push_back({"ChartingTick", 0.03, 0.5, [] {
                        return Voice([](double t) { return sine(2200, t) * envelope(t, 0.0005, 0.006); });
                    }});
    list.push_back({"Metronome_Tick", 0.06, 0.5, [] {
                        return Voice([](double t) {
                            return (sine(1000, t) + 0.5 * sine(2500, t)) * envelope(t, 0.0005, 0.012);
                        });
                    }});
    const double hitPitch[4] = {659.25, 783.99, 880.0, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double f = hitPitch[i];
        list.push_back(
            {"GF_" + std::to_string(i + 1), 0.14, 0.45,
             [f] { return Voice([f](double t) { return softSquare(f, t) * envelope(t, 0.002, 0.04); }); }});
    }
    stageSounds(list);
    pixelSounds(list);
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenSounds <assetsDir>\n");
        return 2;
    }
    int status = 0;
    for (const auto& s : sounds()) {
        // The factory is called here, once per sound, so each rendering starts with noise in its
        // initial state.
        const auto audio = render(s.length, s.make(), s.gain);
        // A failed write is remembered and the loop goes on, so one bad file does not stop the
        // others; the exit code is then 1, while 2 means wrong arguments.
        if (!content::writeOgg(std::string(argv[1]) + "/sounds/" + s.name + ".ogg", audio)) status = 1;
    }
    return status;
}
