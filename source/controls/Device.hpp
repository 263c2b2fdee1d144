#pragma once

// An input device of the binding operations: the keyboard, or one gamepad by the engine's slot
// id (0 for the first slot). Where inputs are filtered by pad, id -1 stands for any pad.
class Device {
public:
    enum class Kind { Keys, Gamepad };

    static constexpr Device Keys() { return Device(Kind::Keys, 0); }
    static constexpr Device Gamepad(int id) { return Device(Kind::Gamepad, id); }

    constexpr Kind kind() const { return kind_; }
    constexpr bool isKeys() const { return kind_ == Kind::Keys; }
    // The gamepad id; 0 for Keys.
    constexpr int id() const { return id_; }

    constexpr bool operator==(const Device&) const = default;

private:
    constexpr Device(Kind kind, int id) : kind_(kind), id_(id) {}

    Kind kind_;
    int id_;
};
