// Writes the asset manifests of a built game folder:
//   manifest_tool <gameDir> [<manifestDir>]
// lists <gameDir>/assets into <manifestDir>/<library>.json (default <gameDir>/manifest), one file
// per library of Assets::LIBRARY_NAMES. Exit code 0 on success, 1 when a file could not be written,
// 2 on wrong arguments.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/Json.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <gameDir> [<manifestDir>]\n", argc > 0 ? argv[0] : "manifest_tool");
        return 2;
    }
    std::filesystem::path gameDir = std::filesystem::absolute(FileSystem::toPath(argv[1]));
    if (!std::filesystem::is_directory(gameDir / "assets")) {
        std::fprintf(stderr, "%s: no assets folder\n", argv[1]);
        return 2;
    }
    std::filesystem::path manifestDir =
        argc == 3 ? std::filesystem::absolute(FileSystem::toPath(argv[2])) : gameDir / "manifest";
    FileSystem::setBaseDir(gameDir);

    int status = 0;
    for (auto name : Assets::LIBRARY_NAMES) {
        auto library = Assets::scanLibrary(name);
        auto target = manifestDir / (std::string(name) + ".json");
        if (!FileSystem::writeFile(target, Json::stringify(library->toManifest(), "\t"))) {
            status = 1;
            continue;
        }
        std::printf("%s: %zu assets\n", FileSystem::toUtf8(target).c_str(), library->size());
    }
    return status;
}
