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
constexpr double PI = 3.14159265358979323846;

// Shape of one sound: value at time t (s) of a sound `length` s long, in -1..1.
using Voice = std::function<double(double t)>;

double envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

content::StereoBuffer render(double length, const Voice& voice, double gain) {
    content::StereoBuffer out;
    const size_t n = size_t(length * SAMPLE_RATE);
    out.resize(n);
    // The last 5 ms fade to silence so no sound ends in a click.
    const double fade = 0.005;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        const double end = std::min(1.0, (length - t) / fade);
        const float v = float(voice(t) * gain * end);
        out.left[i] = out.right[i] = v;
    }
    return out;
}

double sine(double f, double t) {
    return std::sin(2 * PI * f * t);
}
// A square softened to its first three odd partials.
double softSquare(double f, double t) {
    return sine(f, t) + sine(3 * f, t) / 3 + sine(5 * f, t) / 5;
}

struct Noise {
    content::Dice dice{0x5EED};
    double low = 0;
    // Noise through a one-pole low-pass; k near 0 is darker.
    double next(double k) {
        const double white = dice.unit() * 2 - 1;
        low += (white - low) * k;
        return low;
    }
};

struct Sound {
    std::string name;
    double length;
    double gain;
    std::function<Voice()> make;  // a fresh voice per sound, so noise state starts the same
};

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
                            return (sine(783.99, t) + sine(987.77, t) + sine(1174.66, t) +
                                    0.3 * sine(1567.98, t)) *
                                   envelope(t, 0.004, 0.22) / 2;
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
        const auto audio = render(s.length, s.make(), s.gain);
        if (!content::writeOgg(std::string(argv[1]) + "/sounds/" + s.name + ".ogg", audio)) status = 1;
    }
    return status;
}
