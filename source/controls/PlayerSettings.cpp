#include "controls/PlayerSettings.hpp"

#include <string>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "input/FlxGamepadManager.hpp"

namespace {

// Slots beyond the second are never bound: the game has two players at most.
constexpr int PLAYER2_MIN_PADS = 2;

// Binds the default layout of pad `slot` to the player, or logs that the slot is empty (the
// manager counts connected pads, which need not sit in the lowest slots).
void bindDefaultPad(PlayerSettings& player, int slot) {
    if (!FlxG::gamepads.getByID(slot)) {
        Log::trace("Unexpected null gamepad. id:" + std::to_string(slot));
        return;
    }
    player.controls->addDefaultGamepad(slot);
}

}  // namespace

PlayerSettings::PlayerSettings(int player, KeyboardScheme scheme)
    : id(player), controls(std::make_shared<Controls>("player" + std::to_string(player), scheme)) {}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
    controls->setKeyboardScheme(scheme);
}

void PlayerSettings::init() {
    if (!player1) {
        player1 = std::make_shared<PlayerSettings>(0, KeyboardScheme::Solo());
        ++numPlayers;
    }
    int pads = FlxG::gamepads.numActiveGamepads();
    if (pads >= 1) bindDefaultPad(*player1, 0);
    if (pads >= PLAYER2_MIN_PADS) {
        if (!player2) {
            player2 = std::make_shared<PlayerSettings>(1, KeyboardScheme::None());
            ++numPlayers;
        }
        bindDefaultPad(*player2, 1);
    }
}

void PlayerSettings::reset() {
    player1 = nullptr;
    player2 = nullptr;
    numPlayers = 0;
}
