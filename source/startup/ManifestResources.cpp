#include "startup/ManifestResources.hpp"

#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/Log.hpp"
#include "gfx/FontRegistry.hpp"

namespace {

struct EmbeddedFont {
    const char* family;
    const char* file;
};

// In registration order: the game's two fonts, then the engine's two defaults.
constexpr EmbeddedFont FONTS[] = {
    {"Pixel Arial 11 Bold", "assets/fonts/pixel.otf"},
    {"VCR OSD Mono", "assets/fonts/vcr.ttf"},
    {"nokiafc22", "assets/fonts/nokiafc22.ttf"},
    {"monsterrat", "assets/fonts/monsterrat.ttf"},
};

}  // namespace

void ManifestResources::init(const std::optional<std::string>& rootPathOverride) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath = rootPathOverride ? *rootPathOverride : "./";

    // Registered by absolute path: the font renderer opens files from the working folder, which
    // need not be the game's.
    // A font file not there (yet) is registered where it would be; the renderer reports it.
    for (const auto& font : FONTS) {
        auto file = FileSystem::resolve(font.file);
        FontRegistry::registerFont(font.family,
                                   FileSystem::toUtf8(file ? *file : FileSystem::baseDir() / font.file));
    }

    for (auto name : Assets::LIBRARY_NAMES) {
        if (auto library = Assets::getLibrary(name))
            preloadLibraries.push_back(library);
        else
            preloadLibraryNames.emplace_back(name);
    }
}

std::string ManifestResources::manifestPath(const std::string& library) {
    return rootPath + "manifest/" + library + ".json";
}

bool ManifestResources::loadLibraries() {
    if (preloadLibraryNames.empty()) return true;
    // Assets::init reads every manifest of one folder, which is where all nine live.
    const bool allRead = Assets::init(rootPath + "manifest");
    for (const auto& name : preloadLibraryNames)
        if (!Assets::hasLibrary(name)) Log::trace(manifestPath(name) + ": library not loaded");
    return allRead;
}
