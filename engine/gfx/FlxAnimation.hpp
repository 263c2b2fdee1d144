#pragma once

#include <memory>
#include <string>
#include <vector>

class FlxAnimationController;

// One named animation: a list of frame indices into the sprite's frames, played at a frame rate.
//
// Timing (seconds): the shown frame advances once each time more than 1/frameRate has gathered
// since the last advance. A looped animation wraps to `loopPoint`; one that is not looped sets
// `finished` when it would step past its last frame (its first, when reversed) and stays there.
//
// The name and the frame list never change once made, so sprites showing the same frames the
// same way (a chart's notes of one skin) share them; the rest is each animation's own.
class FlxAnimation {
public:
    struct Definition {
        std::string name;
        std::vector<int> frames;
        double frameRate = 30;
        bool looped = true;
        bool flipX = false;
        bool flipY = false;
    };

    // An animation of its own, holding its definition.
    static std::shared_ptr<FlxAnimation> make(FlxAnimationController* parent, Definition definition);
    // One that plays a definition shared with other sprites (kept alive by the pointer).
    static std::shared_ptr<FlxAnimation> make(FlxAnimationController* parent,
                                              std::shared_ptr<const Definition> definition);

    FlxAnimation(const FlxAnimation&) = delete;
    FlxAnimation& operator=(const FlxAnimation&) = delete;

    const std::string& name() const { return definition_->name; }
    const std::vector<int>& frames() const { return definition_->frames; }
    // Frames per second; 0 holds the current frame (and play() reports the animation finished at once).
    double frameRate = 30;
    bool looped = true;
    bool flipX = false;
    bool flipY = false;
    bool paused = true;
    bool finished = true;
    bool reversed = false;
    int loopPoint = 0;

    int numFrames() const { return static_cast<int>(definition_->frames.size()); }
    // Seconds each frame is shown; 0 when frameRate is 0 or less.
    double frameDuration() const { return frameRate > 0 ? 1.0 / frameRate : 0.0; }

    // Position in `frames` (0-based). Setting it shows that frame; a non-looped animation set past
    // its end finishes on its last frame. A negative value picks a random frame.
    int curFrame() const { return curFrame_; }
    void setCurFrame(int frame);
    // The frame index (into the sprite's frames) currently shown.
    int curIndex() const { return frames().empty() ? 0 : frames()[curFrame_]; }

    // Starts playing. Without force, an animation already running in the same direction just
    // resumes. `frame` counts from the start in the direction of play.
    void play(bool force = false, bool reversed = false, int frame = 0);
    void restart();
    void stop();
    void pause() { paused = true; }
    void resume() { paused = false; }
    // Stops and rewinds to the first frame of the direction of play.
    void reset();

    void update(double elapsed);

protected:
    FlxAnimation(FlxAnimationController* parent, std::shared_ptr<const Definition> definition);

private:
    friend class FlxAnimationController;
    int curFrame_ = 0;  // beside loopPoint: sprites hold thousands of these
    // Shared, or (not owning) the definition allocated with this animation.
    std::shared_ptr<const Definition> definition_;
    FlxAnimationController* parent_;  // owner; cleared when the owner goes away
    double frameTimer_ = 0.0;
};
