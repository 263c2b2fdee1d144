#pragma once
// A piece of music as timed General MIDI notes, the form the synthesiser renders.
#include <string>
#include <vector>

namespace content {

struct ChannelSetup {
    int channel = 0;   // 9 is the General MIDI drum channel
    int program = 0;   // 0-based General MIDI program
    int volume = 100;  // CC 7
    int pan = 64;      // CC 10
    int reverb = 40;   // CC 91
};

struct NoteEvent {
    double start = 0;   // s
    double length = 0;  // s
    int channel = 0;
    int key = 60;
    int velocity = 100;
};

struct Score {
    std::vector<ChannelSetup> channels;
    std::vector<NoteEvent> notes;
    double length = 0;  // s; the rendered audio is exactly this long
};

// Deterministic generator (splitmix64): the same seed gives the same piece on every machine,
// which the standard library's distributions do not promise.
class Dice {
public:
    explicit Dice(unsigned long long seed) : state_(seed) {}
    unsigned long long next();
    int below(int n) { return int(next() % (unsigned long long)(n)); }
    double unit() { return double(next() >> 11) / double(1ull << 53); }

private:
    unsigned long long state_;
};

}  // namespace content
