// The engine knows nothing of the game: no file under engine/ may include a header that lives
// under source/ (or anything that is not an engine header or a system header). Inside the engine
// the modules are layered, lowest first; a module includes only itself and the layers below it,
// never a peer of its own layer, and its build target links only those.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

bool isSourceFile(const fs::path& p) {
    auto ext = p.extension();
    return ext == ".hpp" || ext == ".cpp" || ext == ".h" || ext == ".c";
}

}  // namespace

TEST(Layering, EngineIncludesNoGameHeader) {
    fs::path game = fs::path(VSQ_SOURCE_DIR) / "source";
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");

    std::vector<std::string> offences;
    for (auto& entry : fs::recursive_directory_iterator(ENGINE)) {
        if (!isSourceFile(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string header = m[1];
            bool inEngine = fs::exists(ENGINE / header) || fs::exists(entry.path().parent_path() / header);
            bool inGame = fs::exists(game / header);
            if (!inEngine || inGame)
                offences.push_back(entry.path().string() + ":" + std::to_string(lineNo) + " includes " +
                                   header);
        }
    }
    for (auto& o : offences) ADD_FAILURE() << o;
}

TEST(Layering, EngineModulesIncludeOnlyTheLayersBelowThem) {
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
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
            std::ifstream in(entry.path());
            std::string line;
            int lineNo = 0;
            while (std::getline(in, line)) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                auto used = moduleOf(m[1], entry.path());
                if (!used || !LAYERS.count(*used)) continue;  // not an engine header: the test above
                if (!mayUse(module, *used))
                    offences.push_back(entry.path().lexically_relative(ENGINE).string() + ":" +
                                       std::to_string(lineNo) + ": " + module + " includes " +
                                       std::string(m[1]));
            }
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
