/*
 * Keeps a short history of the target's position and look, and shows each entry through one
 * prebuilt copy. update() counts calls, records the target when the delay is reached, then
 * reassigns the records to the copies. Copies without a record stay hidden.
 */
#include "ui/FlxTrail.hpp"

#include <algorithm>

#include "gfx/FlxGraphic.hpp"

FlxTrail::FlxTrail(const std::shared_ptr<FlxSprite>& target_, std::shared_ptr<FlxGraphic> graphic, int length,
                   int delay_, double alpha_, double diff)
    : FlxSpriteGroup(0, 0),
      target(target_),
      delay(delay_),
      length_(std::max(length, 0)),
      ownFrames_(!graphic) {
    // Matching the target's scroll factor makes the trail move with the camera as the target does.
    if (target_) scrollFactor = target_->scrollFactor;
    double copyAlpha = alpha_;
    for (int i = 0; i < length_; ++i) {
        auto copy = std::make_shared<FlxSprite>(0, 0);
        if (graphic)
            copy->loadGraphic(graphic);
        else if (target_ && target_->frames())
            copy->setFrames(target_->frames());
        if (target_) copy->antialiasing = target_->antialiasing;
        // Alpha belongs to the slot, not the record: by default 0.4, 0.35, 0.3 and so on.
        copy->alpha = copyAlpha;
        copyAlpha -= diff;
        copy->exists = false;  // until a position is recorded for it
        add(copy);
    }
}

void FlxTrail::resetTrail() {
    recent_.clear();
    // The next record then waits a full delay.
    counter_ = 0;
    for (auto& m : members)
        if (m) m->exists = false;
}

void FlxTrail::update(double elapsed) {
    auto source = target.lock();
    ++counter_;
    // A delay of 3 records on the 3rd, 6th and 9th update; 1 or less records on every one.
    if (source && counter_ >= delay && length_ >= 1) {
        counter_ = 0;
        // The copies have no offset: record where the target's picture is drawn.
        recent_.push_front(Record{source->x - source->offset.x, source->y - source->offset.y, source->angle,
                                  source->scale, source->origin, source->animation.frameIndex(),
                                  source->flipX, source->flipY});
        if (static_cast<int>(recent_.size()) > length_) recent_.pop_back();
        syncMembers();
        // Records shift through fixed copies: a new one enters at copy 0 and the previous one
        // moves to copy 1, so it fades as it ages.
        for (size_t i = 0; i < recent_.size() && i < members.size(); ++i) {
            auto& copy = members[i];
            if (!copy) continue;
            const Record& r = recent_[i];
            copy->x = r.x;
            copy->y = r.y;
            copy->angle = r.angle;
            copy->scale = r.scale;
            copy->origin = r.origin;
            // Frame numbers of the target mean nothing for a separately given graphic, so they are
            // copied only when the frames are shared.
            if (ownFrames_ && copy->numFrames() > 0) copy->animation.setFrameIndex(r.frameIndex);
            copy->flipX = r.flipX;
            copy->flipY = r.flipY;
            copy->exists = true;
        }
    }
    FlxSpriteGroup::update(elapsed);
}

void FlxTrail::destroy() {
    recent_.clear();
    target.reset();
    FlxSpriteGroup::destroy();
}
