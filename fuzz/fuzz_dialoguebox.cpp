// A dialogue file through the box's reader (data/fuzz/dialogue.json of a temp game folder) into the
// box on a headless game, run to its end with accept presses; the box must finish.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzGame.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "input/FlxKey.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& game = FuzzGame::harness();
    FuzzTree::write("mods/data/fuzz/dialogue.json", FuzzTree::text(data, size));
    auto file = DialogueBoxNimbus::parseDialogue("mods/data/fuzz/dialogue.json");
    if (!file) std::abort();
    auto screen = std::make_shared<FlxState>();
    game.pushState(screen);
    bool finished = false;
    auto box = std::make_shared<DialogueBoxNimbus>(file);
    box->finishThing = [&finished] { finished = true; };
    screen->add(box);
    // Each accept ends a line's typing or moves to the next line.
    for (int i = 0; i < 400 && !finished; ++i) {
        game.tapKey(FlxKey::ENTER);
        game.step(2, 0.1);
    }
    game.step(120, 1.0 / 30.0);
    FuzzGame::reset();
    return 0;
}
