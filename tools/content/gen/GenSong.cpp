// GenSong <assetsDir> <song> <Inst|Voices>: renders one track of a song from the song book into
// songs/<song>/<track>.ogg. One track per process: FluidSynth shares state between synths of one
// process, and two rendering side by side there do not give reproducible output.
#include <cstdio>
#include <string>

#include "OggWriter.hpp"
#include "SongBook.hpp"
#include "SynthRenderer.hpp"

int main(int argc, char** argv) {
    const std::string track = argc == 4 ? argv[3] : "";
    if (argc != 4 || (track != "Inst" && track != "Voices")) {
        std::fprintf(stderr, "usage: GenSong <assetsDir> <song> <Inst|Voices>\n");
        return 2;
    }
    const auto plan = content::composeSong(argv[2]);
    if (!plan) {
        std::fprintf(stderr, "%s: no such song\n", argv[2]);
        return 2;
    }
    // The voices carry one line only, so they get less gain than the full band would clip at.
    const bool voices = track == "Voices";
    content::StereoBuffer audio;
    const std::string path = std::string(argv[1]) + "/songs/" + plan->id + "/" + track + ".ogg";
    return content::renderScore(voices ? plan->voices : plan->inst, audio, voices ? 0.9 : 0.8) &&
                   content::writeOgg(path, audio)
               ? 0
               : 1;
}
