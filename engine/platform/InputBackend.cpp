/*
 * Translates SDL events into the engine's InputEvent and owns the open game controllers.
 * translate() is the way in: it maps keys, mouse buttons and pad buttons to engine codes and
 * returns nullopt for whatever has no counterpart. Controllers are opened when SDL announces them
 * and kept in one map until they are removed or shutdown() closes the rest. init() needs SDL's
 * event system to be running first.
 */
#include "platform/InputBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/Log.hpp"

namespace {

// FlxKey codes, written out because this layer sits below the input layer; the values are the
// stable codes stored in save data.
namespace Key {
constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, WINDOWS = 15, SHIFT = 16, CONTROL = 17, ALT = 18;
constexpr int BREAK = 19, CAPSLOCK = 20, ESCAPE = 27, SPACE = 32, PAGEUP = 33, PAGEDOWN = 34, END = 35;
constexpr int HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45, DELETE = 46;
constexpr int ZERO = 48, A = 65, NUMPADZERO = 96, NUMPADMULTIPLY = 106, NUMPADPLUS = 107;
constexpr int NUMPADMINUS = 109, NUMPADPERIOD = 110, F1 = 112, NUMLOCK = 144, SCROLL_LOCK = 145;
constexpr int SEMICOLON = 186, PLUS = 187, COMMA = 188, MINUS = 189, PERIOD = 190, SLASH = 191;
constexpr int GRAVEACCENT = 192, LBRACKET = 219, BACKSLASH = 220, RBRACKET = 221, QUOTE = 222;
constexpr int PRINTSCREEN = 301, MENU = 302;
// The marker for "no engine code": keyFromSdl() takes it as the cue to try the scancode, and
// translate() drops events that still carry it.
constexpr int NONE = -1;
}  // namespace Key

// Maps by what the key means in the current layout. Letters, digits and F1 to F12 are consecutive
// in both numberings, so an offset is enough: SDLK_c gives 65 + 2 = 67.
int fromKeycode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key::A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Key::ZERO + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key::F1 + (k - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so zero cannot share this offset and is handled in
    // the switch. Keypad 5 gives 96 + 1 + 4 = 101.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key::NUMPADZERO + 1 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::BACKSPACE;
        case SDLK_TAB:
            return Key::TAB;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        // The keypad's Enter reports the same code as the main one, so the engine cannot tell them
        // apart.
        case SDLK_KP_ENTER:
            return Key::ENTER;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return Key::WINDOWS;
        // Left and right modifiers fold into one code here and below; an event does not say which
        // side moved.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::ALT;
        case SDLK_PAUSE:
            return Key::BREAK;
        case SDLK_CAPSLOCK:
            return Key::CAPSLOCK;
        case SDLK_ESCAPE:
            return Key::ESCAPE;
        case SDLK_SPACE:
            return Key::SPACE;
        case SDLK_PAGEUP:
            return Key::PAGEUP;
        case SDLK_PAGEDOWN:
            return Key::PAGEDOWN;
        case SDLK_END:
            return Key::END;
        case SDLK_HOME:
            return Key::HOME;
        case SDLK_LEFT:
            return Key::LEFT;
        case SDLK_UP:
            return Key::UP;
        case SDLK_RIGHT:
            return Key::RIGHT;
        case SDLK_DOWN:
            return Key::DOWN;
        case SDLK_INSERT:
            return Key::INSERT;
        case SDLK_DELETE:
            return Key::DELETE;
        case SDLK_KP_0:
            return Key::NUMPADZERO;
        case SDLK_KP_MULTIPLY:
            return Key::NUMPADMULTIPLY;
        case SDLK_KP_PLUS:
            return Key::NUMPADPLUS;
        case SDLK_KP_MINUS:
            return Key::NUMPADMINUS;
        case SDLK_KP_PERIOD:
        case SDLK_KP_DECIMAL:
            return Key::NUMPADPERIOD;
        case SDLK_NUMLOCKCLEAR:
            return Key::NUMLOCK;
        case SDLK_SCROLLLOCK:
            return Key::SCROLL_LOCK;
        case SDLK_SEMICOLON:
            return Key::SEMICOLON;
        // The engine's PLUS is the key that types "=" (and "+" shifted) on a US board.
        case SDLK_EQUALS:
        case SDLK_PLUS:
            return Key::PLUS;
        case SDLK_COMMA:
            return Key::COMMA;
        case SDLK_MINUS:
            return Key::MINUS;
        case SDLK_PERIOD:
            return Key::PERIOD;
        case SDLK_SLASH:
            return Key::SLASH;
        case SDLK_BACKQUOTE:
            return Key::GRAVEACCENT;
        case SDLK_LEFTBRACKET:
            return Key::LBRACKET;
        case SDLK_BACKSLASH:
            return Key::BACKSLASH;
        case SDLK_RIGHTBRACKET:
            return Key::RBRACKET;
        case SDLK_QUOTE:
            return Key::QUOTE;
        case SDLK_PRINTSCREEN:
            return Key::PRINTSCREEN;
        case SDLK_APPLICATION:
        case SDLK_MENU:
            return Key::MENU;
        // The keypad's "/" has no engine code; left unmapped rather than bound under a name
        // that would read as "no key".
        default:
            return Key::NONE;
    }
}

// Maps by physical position, named after a US board. It serves keys whose layout character has no
// engine code: a key that types é in the place of the US 2 still comes out as 50, the code of 2.
int fromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key::A + (s - SDL_SCANCODE_A);
    // The digit row's scancodes also run 1 to 9 and then 0, hence the separate case for 0.
    // Scancode 3 gives 48 + 1 + 2 = 51.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key::ZERO + 1 + (s - SDL_SCANCODE_1);
    switch (s) {
        case SDL_SCANCODE_0:
            return Key::ZERO;
        case SDL_SCANCODE_MINUS:
            return Key::MINUS;
        case SDL_SCANCODE_EQUALS:
            return Key::PLUS;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LBRACKET;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RBRACKET;
        case SDL_SCANCODE_BACKSLASH:
            return Key::BACKSLASH;
        case SDL_SCANCODE_SEMICOLON:
            return Key::SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::QUOTE;
        case SDL_SCANCODE_GRAVE:
            return Key::GRAVEACCENT;
        case SDL_SCANCODE_COMMA:
            return Key::COMMA;
        case SDL_SCANCODE_PERIOD:
            return Key::PERIOD;
        case SDL_SCANCODE_SLASH:
            return Key::SLASH;
        default:
            return Key::NONE;
    }
}

// Full deflection of an SDL axis.
constexpr double AXIS_FULL_SCALE = 32767.0;

// Owns the open handles, keyed by instance id. A device index would not do as a key, since it can
// shift when pads come and go, while the instance id stays with a pad for as long as it is
// connected.
std::unordered_map<SDL_JoystickID, SDL_GameController*>& openPads() {
    static std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
    return pads;
}

// Takes a device index, which is good for opening the pad, and reports the instance id, which
// later button, axis and removal events carry.
std::optional<InputEvent> padAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::trace(std::string("gamepad ") + std::to_string(deviceIndex) + ": " + SDL_GetError() +
                   "; not used");
        return std::nullopt;
    }
    SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    auto& pads = openPads();
    if (pads.count(instance)) {  // announced twice: keep the first handle
        // Opening a pad that is already open returns the same handle with a raised reference
        // count, so this close gives back the extra reference and the stored handle stays valid.
        SDL_GameControllerClose(pad);
        return std::nullopt;
    }
    pads[instance] = pad;
    InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    e.gamepadId = instance;
    return e;
}

// The instance is unknown when its opening failed or it was already removed; no event is raised
// then, so removals pair up with reported additions.
std::optional<InputEvent> padRemoved(SDL_JoystickID instance) {
    auto& pads = openPads();
    auto it = pads.find(instance);
    if (it == pads.end()) return std::nullopt;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    InputEvent e;
    e.type = InputEvent::Type::GamepadRemoved;
    e.gamepadId = instance;
    return e;
}

// Side buttons and other extras have no engine id and yield nothing.
std::optional<int> mouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return InputEvent::MOUSE_LEFT;
        case SDL_BUTTON_MIDDLE:
            return InputEvent::MOUSE_MIDDLE;
        case SDL_BUTTON_RIGHT:
            return InputEvent::MOUSE_RIGHT;
        default:
            return std::nullopt;
    }
}

}  // namespace

namespace InputBackend {

bool init() {
    static std::optional<bool> started;  // tried once the window system is up; never retried
    if (started) return *started;
    // Returns without setting started, so a call made too early does not count as the one try and
    // a later call can still succeed.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    // Skips the start when the controller subsystem is already running. Failure is not fatal: the
    // result is remembered and the game runs without pads.
    started = SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!*started) Log::trace(std::string("gamepads: ") + SDL_GetError() + "; playing without them");
    return *started;
}

// Must run while SDL is still up, since it closes SDL handles. Emptying the map afterwards makes a
// second call harmless and keeps padRemoved() from closing a handle twice.
void shutdown() {
    for (auto& [instance, pad] : openPads()) SDL_GameControllerClose(pad);
    openPads().clear();
}

// The keycode goes first so that letters follow the player's layout: on a French board the key
// that types A counts as A, although it sits where a US board has Q.
int keyFromSdl(int keycode, int scancode) {
    int key = fromKeycode(static_cast<SDL_Keycode>(keycode));
    if (key == Key::NONE) key = fromScancode(static_cast<SDL_Scancode>(scancode));
    return key;
}

// Buttons outside this table, such as paddles, give -1, which translate() filters out.
int gamepadButtonFromSdl(int button) {
    // FlxGamepadInputID ids.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 14;
        default:
            return -1;
    }
}

std::optional<InputEvent> translate(const SDL_Event& event) {
    InputEvent e;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = keyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
            e.repeat = event.key.repeat != 0;
            // Applies to key-down and key-up alike, so an unmapped key does not leave half a pair
            // behind.
            if (e.key == Key::NONE) return std::nullopt;
            return e;
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::TextInput;
            e.text = event.text.text;
            return e;
        case SDL_MOUSEMOTION:
            e.type = InputEvent::Type::MouseMove;
            // These are window coordinates; FlxMouse turns such positions into game pixels with
            // its own scale and offset.
            e.x = event.motion.x;
            e.y = event.motion.y;
            return e;
        case SDL_MOUSEBUTTONDOWN:
        // The braces are required: without them the later case labels would jump past the
        // initialisation of button, which C++ forbids.
        case SDL_MOUSEBUTTONUP: {
            auto button = mouseButton(event.button.button);
            if (!button) return std::nullopt;
            e.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            e.button = *button;
            e.x = event.button.x;
            e.y = event.button.y;
            return e;
        }
        case SDL_MOUSEWHEEL:
            e.type = InputEvent::Type::MouseWheel;
            // With a flipped ("natural") wheel SDL reports the opposite sign. Negating it keeps
            // positive as away from the user: a flipped -2 becomes 2.
            e.y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (e.y == 0) return std::nullopt;  // a purely sideways scroll
            return e;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL gives which two meanings: a device index in the added event, an instance id in
            // the removed one. The two helpers take their argument accordingly.
            return padAdded(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED:
            return padRemoved(event.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown
                                                            : InputEvent::Type::GamepadButtonUp;
            e.button = gamepadButtonFromSdl(event.cbutton.button);
            // The same instance id that padAdded() reported, so the receiver can match the event
            // to its pad.
            e.gamepadId = event.cbutton.which;
            if (e.button < 0) return std::nullopt;
            return e;
        case SDL_CONTROLLERAXISMOTION:
            // Axes beyond the engine's count are dropped, because the axis number is passed on
            // unchanged as e.button.
            if (event.caxis.axis >= InputEvent::AXIS_COUNT) return std::nullopt;
            e.type = InputEvent::Type::GamepadAxis;
            e.gamepadId = event.caxis.which;
            // SDL's axis order is the engine's (left x, left y, right x, right y, triggers).
            e.button = event.caxis.axis;
            // SDL's range is lopsided, -32768 to 32767, so full negative deflection comes to about
            // -1.00003 and is clamped to -1. A value of 16384 gives about 0.5.
            e.axisValue = std::clamp(event.caxis.value / AXIS_FULL_SCALE, -1.0, 1.0);
            return e;
        default:
            return std::nullopt;
    }
}

void setCursorVisible(bool visible) {
    // The cursor belongs to SDL's video subsystem; before that is up, or after it is gone, the
    // request is dropped and not remembered.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace InputBackend
