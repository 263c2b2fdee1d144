// The engine knows nothing of the game: no file under engine/ may include a header that lives
// under source/ (or anything that is not an engine header or a system header). Inside the engine
// the modules are layered, lowest first; a module includes only itself and the layers below it,
// never a peer of its own layer, and its build target links only those. The game's folders under
// source/ are layered the same way, with a short list of named exceptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Module name to layer: reflect < core < platform < gfx, audio, input, tween, save < assets,
// display < ui < game.
const std::map<std::string, int> LAYERS = {
    {"reflect", 0}, {"core", 1}, {"platform", 2}, {"gfx", 3},     {"audio", 3}, {"input", 3},
    {"tween", 3},   {"save", 3}, {"assets", 4},   {"display", 4}, {"ui", 5},    {"game", 6},
};

bool mayUse(const std::string& module, const std::string& used) {
    return module == used || LAYERS.at(used) < LAYERS.at(module);
}

const fs::path ENGINE = fs::path(VSQ_SOURCE_DIR) / "engine";

// The engine module a header of an include line belongs to, looked up from the engine folder
// and from the including file's folder; nothing when it is no engine header.
std::optional<std::string> moduleOf(const std::string& header, const fs::path& includer) {
    for (const fs::path& base : {ENGINE, includer.parent_path()}) {
        fs::path candidate = (base / header).lexically_normal();
        if (!fs::exists(candidate)) continue;
        fs::path relative = candidate.lexically_relative(ENGINE);
        if (relative.empty() || *relative.begin() == "..") continue;
        return relative.begin()->string();
    }
    return std::nullopt;
}

const fs::path GAME = fs::path(VSQ_SOURCE_DIR) / "source";

// Game folder to layer, lowest first. Peers (same layer) never include each other.
const std::map<std::string, int> GAME_LAYERS = {
    {"controls", 0},     // actions, bindings, players
    {"app", 1},          // paths and mod folders, preferences, scores, presence, utilities, widgets
    {"songdata", 2},     // music clock, charts, stages, weeks
    {"characters", 3},   // characters, icons, stage props, shaders, dialogue boxes
    {"screens", 3},      // beat-aware screen and overlay, fade, loading step
    {"video", 4},        // libvlc bitmap and player, the cut-scene front ends
    {"play", 5},         // the play screen and its overlays, achievements
    {"play/stages", 6},  // the built-in stages (reached from below through play/BuiltInStage.hpp)
    {"lua", 6},          // the play screen's script host (reaches the play screen; the play
                         // screen calls it only through play/PlayScriptHost.hpp)
    {"menus", 6},        // title, main, story, free play, options, credits; reached from below
                         // through app/MenuRoutes.hpp
    {"editors", 7},      // what the editors share
    {"editors/chart", 8},
    {"editors/content", 8},
    {"startup", 9},  // start-up and the routes' implementation: knows every screen
};

// Includes that point up or sideways, each with the reason it stays. The header in each is
// header-only where it is used (the symbol check below holds it so).
struct UpwardInclude {
    std::string file;    // under source/
    std::string header;  // as included
    std::string why;
};
const std::vector<UpwardInclude> GAME_EXCEPTIONS = {
    {"controls/Controls.cpp", "app/ClientPrefs.hpp",
     "the action set reads the preferences' key-bind table, which the preferences save"},
    {"app/ClientPrefs.cpp", "play/Achievements.hpp",
     "the unlocked achievements are saved with the preferences, in one flush"},
    {"app/DiscordClient.cpp", "menus/MainMenuState.hpp",
     "the presence shows the engine version that the main menu owns"},
    {"menus/MainMenuState.cpp", "startup/ApplicationMain.hpp",
     "the version line reads the application's data, which start-up sets"},
};

bool gameMayUse(const std::string& folder, const std::string& used) {
    return folder == used || GAME_LAYERS.at(used) < GAME_LAYERS.at(folder);
}

// The game folder of a file or include under source/ ("editors/chart" for a chart editor file).
std::string gameFolderOf(const fs::path& relative) {
    return relative.parent_path().generic_string();
}

// Calls `use` with the line number and the header of every quoted include in `file`.
void forEachInclude(const fs::path& file, const std::function<void(int, const std::string&)>& use) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(file);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::smatch m;
        if (std::regex_search(line, m, include)) use(lineNo, m[1]);
    }
}

bool isSourceFile(const fs::path& p) {
    auto ext = p.extension();
    return ext == ".hpp" || ext == ".cpp" || ext == ".h" || ext == ".c";
}

}  // namespace

TEST(Layering, EngineIncludesNoGameHeader) {
    fs::path game = fs::path(VSQ_SOURCE_DIR) / "source";

    std::vector<std::string> offences;
    for (auto& entry : fs::recursive_directory_iterator(ENGINE)) {
        if (!isSourceFile(entry.path())) continue;
        forEachInclude(entry.path(), [&](int lineNo, const std::string& header) {
            bool inEngine = fs::exists(ENGINE / header) || fs::exists(entry.path().parent_path() / header);
            bool inGame = fs::exists(game / header);
            if (!inEngine || inGame)
                offences.push_back(entry.path().string() + ":" + std::to_string(lineNo) + " includes " +
                                   header);
        });
    }
    for (auto& o : offences) ADD_FAILURE() << o;
}

TEST(Layering, EngineModulesIncludeOnlyTheLayersBelowThem) {
    std::vector<std::string> offences;
    for (auto& folder : fs::directory_iterator(ENGINE)) {
        if (!folder.is_directory()) continue;
        const std::string module = folder.path().filename().string();
        // A new module needs its place in the layers first.
        if (!LAYERS.count(module)) {
            ADD_FAILURE() << "engine/" << module << " has no layer";
            continue;
        }
        for (auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (!isSourceFile(entry.path())) continue;
            forEachInclude(entry.path(), [&](int lineNo, const std::string& header) {
                auto used = moduleOf(header, entry.path());
                if (!used || !LAYERS.count(*used)) return;  // not an engine header: the test above
                if (!mayUse(module, *used))
                    offences.push_back(entry.path().lexically_relative(ENGINE).string() + ":" +
                                       std::to_string(lineNo) + ": " + module + " includes " + header);
            });
        }
    }
    for (auto& o : offences) ADD_FAILURE() << o;
}

TEST(Layering, EngineTargetsLinkOnlyTheLayersBelowThem) {
    const std::regex dependency(R"re(\bengine_([a-z]+)\b)re");
    for (const auto& [module, layer] : LAYERS) {
        std::ifstream in(ENGINE / module / "CMakeLists.txt");
        ASSERT_TRUE(in) << "engine/" << module << "/CMakeLists.txt";
        std::stringstream text;
        text << in.rdbuf();
        const std::string build = text.str();
        for (std::sregex_iterator it(build.begin(), build.end(), dependency), end; it != end; ++it) {
            const std::string used = (*it)[1];
            if (used == "module") continue;  // the engine_module() call itself
            ASSERT_TRUE(LAYERS.count(used)) << module << " links engine_" << used << ", which has no layer";
            EXPECT_TRUE(mayUse(module, used)) << "engine_" << module << " links engine_" << used;
        }
    }
}

TEST(Layering, GameFoldersIncludeOnlyTheLayersBelowThem) {
    std::vector<std::string> offences;
    std::vector<std::string> usedExceptions;
    for (auto& entry : fs::recursive_directory_iterator(GAME)) {
        if (entry.is_directory()) {
            const std::string folder = entry.path().lexically_relative(GAME).generic_string();
            // A new folder needs its place in the layers first.
            if (!GAME_LAYERS.count(folder)) ADD_FAILURE() << "source/" << folder << " has no layer";
            continue;
        }
        if (!isSourceFile(entry.path())) continue;
        const fs::path relative = entry.path().lexically_relative(GAME);
        const std::string folder = gameFolderOf(relative);
        if (folder.empty()) {
            ADD_FAILURE() << "source/" << relative.generic_string() << " is in no folder";
            continue;
        }
        if (!GAME_LAYERS.count(folder)) continue;  // reported with its folder
        forEachInclude(entry.path(), [&](int lineNo, const std::string& header) {
            if (!fs::exists(GAME / header)) return;  // engine, test or system header
            const std::string used = gameFolderOf(fs::path(header));
            if (!GAME_LAYERS.count(used) || gameMayUse(folder, used)) return;
            bool named = false;
            for (const auto& e : GAME_EXCEPTIONS)
                if (e.file == relative.generic_string() && e.header == header) named = true;
            if (named)
                usedExceptions.push_back(relative.generic_string() + " " + header);
            else
                offences.push_back("source/" + relative.generic_string() + ":" + std::to_string(lineNo) +
                                   ": " + folder + " includes " + header);
        });
    }
    for (auto& o : offences) ADD_FAILURE() << o;
    // An exception nobody needs any more goes from the table.
    for (const auto& e : GAME_EXCEPTIONS) {
        const std::string key = e.file + " " + e.header;
        EXPECT_NE(std::find(usedExceptions.begin(), usedExceptions.end(), key), usedExceptions.end())
            << "unused exception: " << key;
    }
}

TEST(Layering, GameTargetsLinkOnlyTheLayersBelowThem) {
    // game_module(<folder> DEPS ...) and target_link_libraries(game_<x> ...): who links whom.
    const std::regex module(R"re(game_module\(\s*([a-z/]+)([^)]*)\))re");
    const std::regex link(R"re(target_link_libraries\(\s*game_([a-z_]+)([^)]*)\))re");
    const std::regex dependency(R"re(\bgame_([a-z_]+)\b)re");
    auto folderOfTarget = [](std::string name) {
        for (const auto& [folder, layer] : GAME_LAYERS) {
            std::string target = folder;
            std::replace(target.begin(), target.end(), '/', '_');
            if (target == name) return folder;
        }
        return std::string();
    };
    int modules = 0;
    for (const auto& [folder, layer] : GAME_LAYERS) {
        std::ifstream in(GAME / folder / "CMakeLists.txt");
        ASSERT_TRUE(in) << "source/" << folder << "/CMakeLists.txt";
        std::stringstream text;
        text << in.rdbuf();
        const std::string build = text.str();
        std::vector<std::pair<std::string, std::string>> links;  // linker folder, linked text
        for (std::sregex_iterator it(build.begin(), build.end(), module), end; it != end; ++it) {
            EXPECT_EQ((*it)[1].str(), folder)
                << "source/" << folder << "/CMakeLists.txt builds another folder";
            links.emplace_back(folder, (*it)[2].str());
            ++modules;
        }
        for (std::sregex_iterator it(build.begin(), build.end(), link), end; it != end; ++it) {
            const std::string linker = folderOfTarget((*it)[1]);
            ASSERT_FALSE(linker.empty()) << "game_" << (*it)[1] << " has no layer";
            links.emplace_back(linker, (*it)[2].str());
        }
        for (const auto& [linker, deps] : links) {
            for (std::sregex_iterator it(deps.begin(), deps.end(), dependency), end; it != end; ++it) {
                const std::string used = folderOfTarget((*it)[1]);
                ASSERT_FALSE(used.empty())
                    << "game_" << linker << " links game_" << (*it)[1] << ", which has no layer";
                EXPECT_TRUE(gameMayUse(linker, used)) << "game_" << linker << " links game_" << used;
            }
        }
    }
    EXPECT_EQ(modules, static_cast<int>(GAME_LAYERS.size())) << "every folder is one library";
}

namespace {

// One built library of the engine or the game, with its rank: every engine module lies below
// every game folder; within each, the tables above give the order.
struct Library {
    std::string name;  // the target, "engine_core", "game_editors_chart"
    fs::path file;
    int rank;
};

std::vector<Library> builtLibraries() {
    constexpr int GAME_BASE = 100;
    std::vector<Library> libraries;
    for (const auto& [module, layer] : LAYERS)
        libraries.push_back({"engine_" + module,
                             fs::path(VSQ_BUILD_DIR) / "engine" / module / ("libengine_" + module + ".a"),
                             layer});
    for (const auto& [folder, layer] : GAME_LAYERS) {
        std::string target = folder;
        std::replace(target.begin(), target.end(), '/', '_');
        libraries.push_back({"game_" + target,
                             fs::path(VSQ_BUILD_DIR) / "source" / folder / ("libgame_" + target + ".a"),
                             GAME_BASE + layer});
    }
    return libraries;
}

struct Symbols {
    std::vector<std::string> defined;
    std::vector<std::string> undefined;
};

// The demangled symbols of a static library as `nm` lists them ("<address> <type> <name>", or
// "U <name>" padded for an undefined one).
std::optional<Symbols> symbolsOf(const fs::path& library) {
    const std::string command = "nm -C " + library.string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    Symbols symbols;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        // Weak references ("w", "v") need no definition and are left out.
        const char type = line.size() > 19 && line[16] == ' ' && line[18] == ' ' ? line[17] : '\0';
        if (type == 'U')
            symbols.undefined.push_back(line.substr(19));
        else if (type != '\0' && type != 'w' && type != 'v')
            symbols.defined.push_back(line.substr(19));
        line.clear();
    }
    if (pclose(pipe) != 0) return std::nullopt;
    return symbols;
}

}  // namespace

// The includes hold by the tests above; this holds the links. Every symbol a library leaves
// undefined and another of these libraries defines must come from itself or from a lower layer
// (a call upward would otherwise link only because of the order the linker happens to meet the
// libraries in). Symbols defined by none of them are the system's and third parties'.
TEST(Layering, LibrariesUseOnlyTheSymbolsOfTheLayersBelowThem) {
    const std::vector<Library> libraries = builtLibraries();
    std::map<std::string, Symbols> symbols;
    std::map<std::string, std::vector<const Library*>> definers;
    for (const Library& library : libraries) {
        auto read = symbolsOf(library.file);
        ASSERT_TRUE(read) << "nm could not read " << library.file << " (build the libraries first)";
        for (const std::string& name : read->defined) definers[name].push_back(&library);
        symbols[library.name] = std::move(*read);
    }
    std::vector<std::string> offences;
    for (const Library& library : libraries) {
        for (const std::string& name : symbols[library.name].undefined) {
            auto found = definers.find(name);
            if (found == definers.end()) continue;
            bool reachable = false;
            for (const Library* definer : found->second)
                if (definer == &library || definer->rank < library.rank) reachable = true;
            if (reachable) continue;
            std::string from;
            for (const Library* definer : found->second) from += (from.empty() ? "" : ", ") + definer->name;
            offences.push_back(library.name + " uses " + name + " from " + from);
        }
    }
    std::sort(offences.begin(), offences.end());
    offences.erase(std::unique(offences.begin(), offences.end()), offences.end());
    for (const auto& o : offences) ADD_FAILURE() << o;
}
