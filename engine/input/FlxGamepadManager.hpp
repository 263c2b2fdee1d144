#pragma once

#include <memory>
#include <vector>

#include "input/FlxGamepad.hpp"
#include "input/FlxInputState.hpp"

// The connected gamepads (FlxG::gamepads), by slot. A pad takes the first free slot when it
// connects and frees it when it disconnects, so slot 0 may be empty while slot 1 holds a pad.
// Every query on a missing pad answers false / nullptr.
class FlxGamepadManager {
public:
    int numActiveGamepads() const;
    // The pad in that slot; nullptr for an empty slot or an id beyond the list.
    std::shared_ptr<FlxGamepad> getByID(int id) const;
    // The pad that most recently had a button or direction go down; nullptr when none did or it
    // has disconnected.
    std::shared_ptr<FlxGamepad> lastActive() const {
        auto pad = lastActive_.lock();
        return pad && pad->connected ? pad : nullptr;
    }
    // The connected pad in the lowest slot; nullptr when none is connected.
    std::shared_ptr<FlxGamepad> firstActive() const;
    std::vector<std::shared_ptr<FlxGamepad>> getActiveGamepads() const;

    // Across every connected pad.
    bool anyButton(FlxInputState state = FlxInputState::PRESSED) const;
    bool anyPressed(int inputID) const;
    bool anyJustPressed(int inputID) const;
    bool anyJustReleased(int inputID) const;
    bool anyHasState(int inputID, FlxInputState state) const;

    // Called by FlxInput.
    void onAdded(int instanceId);
    void onRemoved(int instanceId);
    void onButton(int instanceId, int inputID, bool down);
    void onAxis(int instanceId, int axis, double value);
    void update();
    // Releases every button of every pad; connections stay.
    void reset();
    // Forgets every pad (as if all were unplugged).
    void disconnectAll();

private:
    std::shared_ptr<FlxGamepad> byInstance(int instanceId) const;

    std::vector<std::shared_ptr<FlxGamepad>> slots_;
    std::weak_ptr<FlxGamepad> lastActive_;
};
