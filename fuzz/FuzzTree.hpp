#pragma once

// A game folder in a temp dir, made the game's folder, for targets that drive a reader through its
// own file lookup. One per process (each libFuzzer job gets its own); removed at exit. The log is
// silenced: the readers log every bad input, and the fuzzer would spend its time printing.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/Log.hpp"

namespace FuzzTree {

inline std::filesystem::path& root() {
    static std::filesystem::path path;
    return path;
}

inline void removeRoot() {
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
}

// Writes `content` at root()/relative, creating folders as needed.
inline void write(const std::string& relative, std::string_view content) {
    const std::filesystem::path path = root() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// assets/images/<key>.png and .xml: a Sparrow atlas with four 4 x 4 frames "<prefix>0000" .. for each
// prefix, so that the animations a record names find frames.
inline void writeAtlas(const std::string& key, const std::vector<std::string>& prefixes) {
    constexpr int CELL = 4, FRAMES = 4;
    const std::filesystem::path png = root() / ("assets/images/" + key + ".png");
    std::filesystem::create_directories(png.parent_path());
    std::vector<unsigned char> rgba(CELL * CELL * 4, 0xFF);
    stbi_write_png(png.string().c_str(), CELL, CELL, 4, rgba.data(), CELL * 4);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
    for (const auto& prefix : prefixes)
        for (int i = 0; i < FRAMES; ++i)
            xml += "  <SubTexture name=\"" + prefix + "000" + std::to_string(i) +
                   "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>\n";
    write("assets/images/" + key + ".xml", xml + "</TextureAtlas>\n");
}

// Creates the folder on first use; later calls do nothing.
inline void init() {
    static const bool done = [] {
        // VSQ_FUZZ_LOG=1 keeps the log, to see what a reproducer did.
        if (!std::getenv("VSQ_FUZZ_LOG")) Log::setSink([](const std::string&) {});
        // Shared memory when there is some: the targets rewrite one file per run.
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string name = (base / "vsq-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        root() = name;
        std::atexit(removeRoot);
        std::filesystem::create_directories(root() / "assets");
        std::filesystem::create_directories(root() / "mods");
        FileSystem::setBaseDir(root());
        Assets::reset();
        Paths::currentModDirectory = "";
        Paths::currentLevel.reset();
        Paths::getModFolders();
        return true;
    }();
    (void)done;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace FuzzTree
