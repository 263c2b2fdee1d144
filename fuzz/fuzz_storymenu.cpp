// A week file through the game's week list into the story menu and free play of a headless game
// (assets/weeks/fuzz.json, the only week of the list), each moved through with the arrow keys.
#include <cstdint>
#include <string>

#include "FuzzGame.hpp"
#include "input/FlxKey.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/StoryMenuState.hpp"

namespace {
// The moves update the menu; only the frame after them is drawn (each text's picture is made
// when it is drawn, which costs more than the rest of the frame).
void browse(Harness& game, std::shared_ptr<FlxState> menu) {
    game.pushState(std::move(menu));
    game.setDrawing(false);
    for (int key : {FlxKey::DOWN, FlxKey::RIGHT, FlxKey::UP, FlxKey::LEFT}) game.tapKey(key);
    game.setDrawing(true);
    game.step(1, 1.0 / 60.0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& game = FuzzGame::harness();
    static const bool listed = [] {
        FuzzTree::write("assets/weeks/weekList.txt", "fuzz\n");
        return true;
    }();
    (void)listed;
    FuzzTree::write("assets/weeks/fuzz.json", FuzzTree::text(data, size));
    StoryMenuState::curWeek = 0;
    FreeplayState::curSelected = 0;
    if (size > 0 && (data[size - 1] & 1))
        browse(game, std::make_shared<FreeplayState>());
    else
        browse(game, std::make_shared<StoryMenuState>());
    FuzzGame::reset();
    return 0;
}
