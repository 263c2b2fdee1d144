#include "gfx/FlxAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "gfx/FlxAnimationController.hpp"

namespace {
// Frames one update may step through. A looped animation at an absurd rate (a character file's
// "fps": 2147483647) would otherwise step millions of times per update and stall the game; no
// real rate comes near this (it is over 10,000 fps at 10 updates per second).
constexpr int MAX_ADVANCES_PER_UPDATE = 1024;

int randomFrame(int maxIndex) {
    static std::minstd_rand engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, std::max(0, maxIndex))(engine);
}

// One allocation for an animation and the definition it alone plays (the holder is built first).
struct DefinitionHolder {
    FlxAnimation::Definition definition;
};
// The pointer to it does not own it: it lives and dies with the animation.
struct OwnAnimation : DefinitionHolder, FlxAnimation {
    OwnAnimation(FlxAnimationController* parent, FlxAnimation::Definition d)
        : DefinitionHolder{std::move(d)},
          FlxAnimation(parent,
                       std::shared_ptr<const Definition>(std::shared_ptr<const Definition>(), &definition)) {}
};
struct SharedAnimation : FlxAnimation {
    SharedAnimation(FlxAnimationController* parent, std::shared_ptr<const Definition> d)
        : FlxAnimation(parent, std::move(d)) {}
};
}  // namespace

FlxAnimation::FlxAnimation(FlxAnimationController* parent, std::shared_ptr<const Definition> definition)
    : frameRate(definition->frameRate),
      looped(definition->looped),
      flipX(definition->flipX),
      flipY(definition->flipY),
      definition_(std::move(definition)),
      parent_(parent) {}

std::shared_ptr<FlxAnimation> FlxAnimation::make(FlxAnimationController* parent, Definition definition) {
    return std::make_shared<OwnAnimation>(parent, std::move(definition));
}

std::shared_ptr<FlxAnimation> FlxAnimation::make(FlxAnimationController* parent,
                                                 std::shared_ptr<const Definition> definition) {
    return std::make_shared<SharedAnimation>(parent, std::move(definition));
}

void FlxAnimation::setCurFrame(int frame) {
    int maxIndex = numFrames() - 1;
    if (maxIndex < 0) return;
    // A frame counted in the direction of play; past the end finishes a non-looped animation.
    int counted = reversed ? maxIndex - frame : frame;
    if (counted >= 0) {
        if (!looped && counted > maxIndex) {
            finished = true;
            curFrame_ = reversed ? 0 : maxIndex;
        } else {
            curFrame_ = std::clamp(frame, 0, maxIndex);
        }
    } else {
        curFrame_ = randomFrame(maxIndex);
    }
    if (parent_) {
        parent_->onFrameShown(*this);
        if (finished) parent_->fireFinishCallback(name());
    }
}
void FlxAnimation::play(bool force, bool reversed_, int frame) {
    if (!force && !finished && reversed == reversed_) {
        paused = false;
        return;
    }
    reversed = reversed_;
    paused = false;
    frameTimer_ = 0.0;
    finished = frameDuration() == 0.0;

    int maxIndex = numFrames() - 1;
    if (frame < 0) {
        setCurFrame(randomFrame(maxIndex));
    } else {
        frame = std::min(frame, maxIndex);
        setCurFrame(reversed ? maxIndex - frame : frame);
    }
    // setCurFrame already reported a finish when the frame rate is 0.
}

void FlxAnimation::restart() {
    play(true, reversed);
}

void FlxAnimation::stop() {
    finished = true;
    paused = true;
}

void FlxAnimation::reset() {
    stop();
    setCurFrame(reversed ? numFrames() - 1 : 0);
}

void FlxAnimation::update(double elapsed) {
    double duration = frameDuration();
    if (duration == 0.0 || finished || paused) return;
    // Most updates show no new frame: they need not read the frame list.
    if (frameTimer_ + elapsed <= duration) {
        frameTimer_ += elapsed;
        return;
    }
    if (frames().empty()) return;
    frameTimer_ += elapsed;
    int advances = 0;
    while (frameTimer_ > duration && !finished) {
        if (++advances > MAX_ADVANCES_PER_UPDATE) {
            frameTimer_ = std::fmod(frameTimer_, duration);
            break;
        }
        frameTimer_ -= duration;
        if (reversed) {
            if (looped && curFrame_ == loopPoint)
                setCurFrame(numFrames() - 1);
            else
                setCurFrame(curFrame_ - 1);
        } else {
            if (looped && curFrame_ == numFrames() - 1)
                setCurFrame(loopPoint);
            else
                setCurFrame(curFrame_ + 1);
        }
    }
}
