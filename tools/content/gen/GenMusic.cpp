// GenMusic <assetsDir> <name>: renders one piece of menu, pause or game-over music into
// <assetsDir>/music/<name>.ogg (one piece per process, for the reason GenSong gives).
#include <cstdio>
#include <string>

#include "OggWriter.hpp"
#include "SongBook.hpp"
#include "SynthRenderer.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenMusic <assetsDir> <name>\n");
        return 2;
    }
    const auto score = content::composeMusic(argv[2]);
    if (!score) {
        std::fprintf(stderr, "%s: no such music\n", argv[2]);
        return 2;
    }
    content::StereoBuffer audio;
    return content::renderScore(*score, audio, 0.75) &&
                   content::writeOgg(std::string(argv[1]) + "/music/" + argv[2] + ".ogg", audio)
               ? 0
               : 1;
}
