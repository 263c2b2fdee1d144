// A dialogue file through the game's reader (DialogueBoxNimbus::parseDialogue of a file in a temp
// game folder), then through the editor's save and load, and the defaults the box gives each line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTree.hpp"
#include "characters/DialogueBoxNimbus.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    FuzzTree::write("assets/data/fuzz/dialogue.json", FuzzTree::text(data, size));
    auto dialogue = DialogueBoxNimbus::parseDialogue("assets/data/fuzz/dialogue.json");
    if (!dialogue) std::abort();

    auto reread = Json::parse(Json::stringify(dialogue->toJson(), "\t"), "fuzz-saved");
    if (!reread) std::abort();
    auto again = DialogueFile::fromJson(*reread, "fuzz-saved");
    if (!again || again->dialogue.size() != dialogue->dialogue.size()) std::abort();

    for (auto& line : dialogue->dialogue) {
        if (!line) continue;
        (void)line->portrait.value_or(DialogueCharacter::DEFAULT_CHARACTER);
        if (!line->text || line->text->empty()) line->text.emplace(1, ' ');
        if (!line->speed || std::isnan(*line->speed)) line->speed = 0.05;
        (void)line->toJson();
    }
    return 0;
}
