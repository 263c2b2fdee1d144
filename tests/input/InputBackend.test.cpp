/*
 * Builds SDL events by hand and checks the engine event that InputBackend::translate makes of
 * them. The result is an optional: it is empty when the engine has no use for the event, and
 * otherwise its type decides which other fields carry meaning. No window or real device is
 * involved.
 */
#include "platform/InputBackend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "input/FlxGamepadInputID.hpp"
#include "input/FlxKey.hpp"

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, bool repeat = false) {
    // Zeroing the union first keeps fields that a test does not set from holding random values.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(InputBackend, KeyEvents) {
    auto down = InputBackend::translate(keyEvent(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEvent::Type::KeyDown);
    EXPECT_EQ(down->key, FlxKey::LEFT);
    EXPECT_FALSE(down->repeat);

    auto repeat =
        InputBackend::translate(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true));
    ASSERT_TRUE(repeat);
    EXPECT_TRUE(repeat->repeat);

    auto up = InputBackend::translate(keyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEvent::Type::KeyUp);
    EXPECT_EQ(up->key, FlxKey::A);

    // A key without an engine code yields no event at all, so NONE does not travel further.
    EXPECT_FALSE(InputBackend::translate(keyEvent(SDL_KEYDOWN, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE)));
}

TEST(InputBackend, MouseEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    auto right = InputBackend::translate(e);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->type, InputEvent::Type::MouseDown);
    EXPECT_EQ(right->button, InputEvent::MOUSE_RIGHT);
    EXPECT_EQ(right->x, 12);
    EXPECT_EQ(right->y, 34);

    e.button.button = SDL_BUTTON_X1;
    // Extra mouse buttons have no counterpart in the engine and are dropped.
    EXPECT_FALSE(InputBackend::translate(e));

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto wheel = InputBackend::translate(w);
    ASSERT_TRUE(wheel);
    // With a flipped direction SDL reports the values with opposite sign, so 2 is turned into -2.
    EXPECT_EQ(wheel->y, -2);  // still "away from the user" positive
    w.wheel.y = 0;
    w.wheel.x = 3;
    // Purely sideways scrolling gives no event, as the engine's wheel is vertical.
    EXPECT_FALSE(InputBackend::translate(w));
}

TEST(InputBackend, PadButtonsAndAxes) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 7;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    auto start = InputBackend::translate(b);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->type, InputEvent::Type::GamepadButtonDown);
    // The SDL instance id passes through unchanged; turning it into a slot is left to the gamepad
    // manager.
    EXPECT_EQ(start->gamepadId, 7);
    EXPECT_EQ(start->button, FlxGamepadInputID::START);

    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.which = 7;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    a.caxis.value = -32768;
    auto axis = InputBackend::translate(a);
    ASSERT_TRUE(axis);
    // Axis events reuse the button field for the axis number. The value is divided by 32767, so
    // -32768 would give slightly less than -1 without the clamp.
    EXPECT_EQ(axis->button, InputEvent::LEFT_Y);
    EXPECT_DOUBLE_EQ(axis->axisValue, -1.0);  // clamped: SDL's range is one step longer downwards

    // Removing a pad that was never opened is not an event.
    SDL_Event r{};
    r.type = SDL_CONTROLLERDEVICEREMOVED;
    r.cdevice.which = 99;
    EXPECT_FALSE(InputBackend::translate(r));
}

}  // namespace
