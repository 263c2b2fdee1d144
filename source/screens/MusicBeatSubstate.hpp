#pragma once

#include <memory>

#include "core/FlxState.hpp"

class Controls;

// Base of every overlay: the same step and beat tracking as MusicBeatState, except that the step
// does not subtract the note-offset preference. Main thread only.
class MusicBeatSubstate : public FlxSubState {
public:
    MusicBeatSubstate();

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    std::shared_ptr<Controls> controls() const;

    void update(double elapsed) override;
    virtual void stepHit();
    virtual void beatHit() {}

    // Makes curStep and curBeat reachable by name. Idempotent.
    static void registerMembers();

protected:
    void updateCurStep();
};
