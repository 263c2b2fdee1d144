#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CallbackSlot.hpp"
#include "gfx/FlxAnimation.hpp"

class FlxSprite;

// The animations of a controller as they were added (no playing state), for sprites that show
// the same frames the same way: a chart's notes of one skin. Read only once made.
class FlxAnimationSet {
public:
    using Definition = FlxAnimation::Definition;
    // In the order they were added.
    std::vector<Definition> definitions;

    const Definition* find(std::string_view name) const;
};

// The animations of one sprite, by name, and the one playing (`curAnim`). Owned by its sprite
// (a member of it), which it drives: the frame shown by curAnim becomes the sprite's frame.
//
// A request that names a missing animation, prefix or frame is logged and leaves the sprite as
// it was; an animation that would have no frames is not added.
class FlxAnimationController {
public:
    explicit FlxAnimationController(FlxSprite* sprite);
    ~FlxAnimationController();
    FlxAnimationController(const FlxAnimationController&) = delete;
    FlxAnimationController& operator=(const FlxAnimationController&) = delete;

    // Called with (animation name) when a non-looped animation finishes.
    CallbackSlot<void(const std::string&)> finishCallback;
    // Called with (animation name, frame number within it, frame index in the sprite's frames)
    // every time a frame is shown.
    CallbackSlot<void(const std::string&, int, int)> callback;

    // The animation playing, or nullptr.
    const std::shared_ptr<FlxAnimation>& curAnim() const { return curAnim_; }

    // frames: indices into the sprite's frames; indices out of range are dropped.
    void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Every frame whose name starts with prefix, ordered by the number that follows the prefix.
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    // The frames named prefix + index + postfix for each index, in the order given (the index is
    // matched as a number, so "idle0007" and "idle7" both answer 7).
    void addByIndices(const std::string& name, const std::string& prefix, const std::vector<int>& indices,
                      const std::string& postfix, double frameRate = 30, bool looped = true,
                      bool flipX = false, bool flipY = false);
    // The named frames, in the order given.
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                    double frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);

    // Starts the named animation. Without force, the animation already playing (and not
    // finished, same direction) keeps going. `frame` counts in the direction of play.
    void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void pause();
    void resume();
    void stop();
    // Stops and rewinds the current animation.
    void reset();

    std::shared_ptr<FlxAnimation> getByName(std::string_view name) const;
    bool exists(std::string_view name) const;
    void remove(std::string_view name);
    // Removes every animation (the sprite's frames changed).
    void destroyAnimations();

    // The animations added so far, to hand to sprites with the same frames.
    std::shared_ptr<const FlxAnimationSet> shareAnimations() const;
    // Replaces every animation by those of `set`, which must have been made for frames like this
    // sprite's. They behave exactly as if added here one by one: each one gets its own playing
    // state (the set's name and frames stay shared) the first time it is played or looked up, and
    // adding or removing any makes them all so.
    void useAnimations(std::shared_ptr<const FlxAnimationSet> set);
    std::vector<std::string> getNameList() const;

    // Name of the current animation; empty when none plays.
    std::string name() const { return curAnim_ ? curAnim_->name() : std::string(); }
    // True when there is no current animation or it has finished.
    bool finished() const { return !curAnim_ || curAnim_->finished; }
    bool paused() const { return !curAnim_ || curAnim_->paused; }

    // The frame index shown (into the sprite's frames). Setting it shows that frame directly.
    int frameIndex() const { return frameIndex_; }
    void setFrameIndex(int index);
    std::string frameName() const;
    void setFrameName(std::string_view name);

    // Advances the current animation by `elapsed` seconds.
    void update(double elapsed);

private:
    friend class FlxAnimation;
    void onFrameShown(const FlxAnimation& anim);
    void fireFinishCallback(const std::string& name);
    void store(const std::string& name, std::vector<int> frames, double frameRate, bool looped, bool flipX,
               bool flipY);
    int numSpriteFrames() const;
    // Position in animations_, or -1.
    int indexOf(std::string_view name) const;
    // Gives every animation of the shared set its own playing state, in the set's order.
    void unshare();

    // What update() reads first, beside the callbacks above.
    FlxSprite* sprite_;
    std::shared_ptr<FlxAnimation> curAnim_;
    int frameIndex_ = 0;
    std::shared_ptr<const FlxAnimationSet> shared_;
    // In the order they were added. While `shared_` is set: the shared ones looked up so far, in
    // the order they were looked up (the set gives the names and their order). A sprite has a
    // handful, so a list is searched faster than a tree is walked, and costs less.
    mutable std::vector<std::shared_ptr<FlxAnimation>> animations_;
};
