// The older dialogue text through the game's reader (CoolUtil::coolTextFile of
// data/fuzz/fuzzDialogue.txt in a temp game folder) and the box's split of each line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTree.hpp"
#include "app/CoolUtil.hpp"
#include "characters/DialogueBox.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTree::init();
    FuzzTree::write("assets/data/fuzz/fuzzDialogue.txt", FuzzTree::text(data, size));
    for (const auto& line : CoolUtil::coolTextFile("assets/data/fuzz/fuzzDialogue.txt")) {
        DialogueBox::Line split = DialogueBox::splitLine(line);
        if (split.speaker.size() + split.text.size() > line.size()) std::abort();
    }
    return 0;
}
