// GenCharts <assetsDir>: writes every chart of the song book under <assetsDir>/data.
#include <cstdio>
#include <fstream>

#include "Canvas.hpp"
#include "ChartWriter.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenCharts <assetsDir>\n");
        return 2;
    }
    // An ofstream does not create missing folders, hence ensureParent before the open. Binary mode
    // keeps the line ends the same on every platform.
    for (const auto& chart : content::allCharts()) {
        const std::string path = std::string(argv[1]) + "/" + chart.relativePath;
        content::ensureParent(path);
        std::ofstream out(path, std::ios::binary);
        out << chart.text;
        // A failed open also leaves the stream in a failed state, so one test serves both. The
        // first failure ends the run, and charts already written stay.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
