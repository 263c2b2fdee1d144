#pragma once

// A keyboard layout of a player's controls. Solo binds the saved key bindings
// (ClientPrefs::keyBinds); Duo binds a fixed half of the keyboard so two players can share one;
// None and Custom bind no key (Custom records that another set's scheme was merged in).
class KeyboardScheme {
public:
    enum class Kind { Solo, Duo, None, Custom };

    static constexpr KeyboardScheme Solo() { return KeyboardScheme(Kind::Solo, false); }
    // true: the left half (W A S D, G Z, H X, ONE, R); false: the right half (arrows, O, P, ENTER,
    // BACKSPACE).
    static constexpr KeyboardScheme Duo(bool leftHalf) { return KeyboardScheme(Kind::Duo, leftHalf); }
    static constexpr KeyboardScheme None() { return KeyboardScheme(Kind::None, false); }
    static constexpr KeyboardScheme Custom() { return KeyboardScheme(Kind::Custom, false); }

    constexpr Kind kind() const { return kind_; }
    // Duo's parameter; false for the other kinds.
    constexpr bool leftHalf() const { return leftHalf_; }

    constexpr bool operator==(const KeyboardScheme&) const = default;

private:
    constexpr KeyboardScheme(Kind kind, bool leftHalf) : kind_(kind), leftHalf_(leftHalf) {}

    Kind kind_;
    bool leftHalf_;
};
