// GenSong <assetsDir> <song>: renders songs/<song>/Inst.ogg and Voices.ogg from the song book.
#include <cstdio>
#include <thread>

#include "OggWriter.hpp"
#include "SongBook.hpp"
#include "SynthRenderer.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenSong <assetsDir> <song>\n");
        return 2;
    }
    const auto plan = content::composeSong(argv[2]);
    if (!plan) {
        std::fprintf(stderr, "%s: no such song\n", argv[2]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/songs/" + plan->id + "/";
    bool instOk = false, voicesOk = false;
    // The two tracks are independent renders; one thread each halves the wait.
    std::thread voices([&] {
        content::StereoBuffer audio;
        // The voices carry one line only, so they get more gain than the full band.
        voicesOk = content::renderScore(plan->voices, audio, 0.9) && content::writeOgg(folder + "Voices.ogg", audio);
    });
    content::StereoBuffer audio;
    instOk = content::renderScore(plan->inst, audio, 0.8) && content::writeOgg(folder + "Inst.ogg", audio);
    voices.join();
    return instOk && voicesOk ? 0 : 1;
}
