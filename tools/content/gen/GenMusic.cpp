// GenMusic <assetsDir>: renders the menu, pause and game-over music into <assetsDir>/music.
#include <cstdio>
#include <thread>
#include <vector>

#include "OggWriter.hpp"
#include "SongBook.hpp"
#include "SynthRenderer.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenMusic <assetsDir>\n");
        return 2;
    }
    const auto& names = content::musicNames();
    std::vector<int> ok(names.size(), 0);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < names.size(); ++i) {
        workers.emplace_back([&, i] {
            const auto score = content::composeMusic(names[i]);
            content::StereoBuffer audio;
            ok[i] = score && content::renderScore(*score, audio, 0.75) &&
                    content::writeOgg(std::string(argv[1]) + "/music/" + names[i] + ".ogg", audio);
        });
    }
    for (auto& w : workers) w.join();
    for (int v : ok)
        if (!v) return 1;
    return 0;
}
