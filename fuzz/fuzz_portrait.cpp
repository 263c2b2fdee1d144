// A dialogue portrait file through the game's lookup (assets/images/dialogue/fuzz.json of a temp
// game folder, with the built-in default portrait for the fallback) into a DialogueCharacter, whose
// animations are then played as the dialogue box plays them; or through the editor's save and load.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzTree.hpp"
#include "characters/DialogueBoxNimbus.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    static const bool prepared = [] {
        std::ifstream in(std::filesystem::path(VSQ_SOURCE_DIR) / "assets/images/dialogue/bf.json",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        FuzzTree::write("assets/images/dialogue/bf.json", text.str());
        if (auto root = Json::parse(text.str(), "built-in"))
            if (auto file = DialogueCharacterFile::fromJson(*root, "built-in")) {
                std::vector<std::string> prefixes;
                for (const auto& a : file->animations) {
                    if (a.loop_name) prefixes.push_back(*a.loop_name);
                    if (a.idle_name) prefixes.push_back(*a.idle_name);
                }
                if (file->image) FuzzTree::writeAtlas("dialogue/" + *file->image, prefixes);
            }
        return true;
    }();
    (void)prepared;
    FuzzTree::write("assets/images/dialogue/fuzz.json", FuzzTree::text(data, size));

    auto portrait = std::make_shared<DialogueCharacter>(0, 0, "fuzz");
    (void)portrait->dialoguePos();
    // The last byte picks the rest, so that a run costs about one parse.
    if (size > 0 && (data[size - 1] & 1)) {
        if (!portrait->jsonFile) std::abort();
        auto reread = Json::parse(Json::stringify(portrait->jsonFile->toJson(), "\t"), "fuzz-saved");
        if (!reread || !DialogueCharacterFile::fromJson(*reread, "fuzz-saved")) std::abort();
        return 0;
    }
    for (const auto& [name, a] : portrait->dialogueAnimations) {
        portrait->playAnim(name, false);
        portrait->playAnim(name, true);
        (void)portrait->animationIsLoop();
    }
    portrait->playAnim(std::nullopt);
    portrait->update(1.0 / 60);
    return 0;
}
