// The engine knows nothing of the game: no file under engine/ may include a header that lives
// under source/ (or anything that is not an engine header or a system header).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Layering, EngineIncludesNoGameHeader) {
    const char* root = VSQ_SOURCE_DIR;
    fs::path engine = fs::path(root) / "engine";
    fs::path game = fs::path(root) / "source";
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");

    std::vector<std::string> offences;
    for (auto& entry : fs::recursive_directory_iterator(engine)) {
        auto ext = entry.path().extension();
        if (ext != ".hpp" && ext != ".cpp" && ext != ".h" && ext != ".c") continue;
        std::ifstream in(entry.path());
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string header = m[1];
            bool inEngine = fs::exists(engine / header) || fs::exists(entry.path().parent_path() / header);
            bool inGame = fs::exists(game / header);
            if (!inEngine || inGame)
                offences.push_back(entry.path().string() + ":" + std::to_string(lineNo) + " includes " +
                                   header);
        }
    }
    for (auto& o : offences) ADD_FAILURE() << o;
}
