/*
 * Keeps the members of a sprite group in step with the group's own fields, which callers change
 * directly. The synced fields hold what the members were last given, and syncMembers() passes on
 * the difference, so a second call without changes alters no member. add(), insert() and remove()
 * sync before they convert a position between relative and absolute. update(), draw(), the forEach
 * variants and screenCenter() sync before they hand control to the inner group or the base class.
 */
#include "gfx/FlxSpriteGroup.hpp"

#include <algorithm>
#include <cmath>

#include "core/FlxG.hpp"

// members refers to the vector inside the object that group points to, so group has to be
// initialised first, which the declaration order gives. The synced position starts at x_, y_ so
// that the first sync moves nothing by itself.
FlxSpriteGroup::FlxSpriteGroup(double x_, double y_, int maxSize)
    : FlxSprite(x_, y_),
      group(std::make_shared<FlxTypedGroup<FlxSprite>>(maxSize)),
      members(group->members),
      syncedX_(x_),
      syncedY_(y_) {}

void FlxSpriteGroup::preAdd(FlxSprite& sprite) {
    sprite.x += x;
    sprite.y += y;
    sprite.alpha *= alpha;
    sprite.scrollFactor = scrollFactor;
    sprite.cameras = cameras;
}

std::shared_ptr<FlxSprite> FlxSpriteGroup::add(std::shared_ptr<FlxSprite> sprite) {
    if (!sprite || group->indexOf(sprite) >= 0) return sprite;
    // Pending group moves go to the existing members first. Otherwise, with the group moved from 0
    // to 100, preAdd() would put a sprite at 5 on 105 and the next sync would add the same 100
    // again.
    syncMembers();
    preAdd(*sprite);
    group->add(sprite);
    if (group->indexOf(sprite) < 0) {
        // The group is full: the sprite stays as it was.
        sprite->x -= x;
        sprite->y -= y;
        return sprite;
    }
    updateBounds();
    return sprite;
}

std::shared_ptr<FlxSprite> FlxSpriteGroup::insert(int position, std::shared_ptr<FlxSprite> sprite) {
    if (!sprite || group->indexOf(sprite) >= 0) return sprite;
    syncMembers();
    preAdd(*sprite);
    group->insert(position, sprite);
    if (group->indexOf(sprite) < 0) {
        sprite->x -= x;
        sprite->y -= y;
        return sprite;
    }
    updateBounds();
    return sprite;
}

std::shared_ptr<FlxSprite> FlxSpriteGroup::remove(const std::shared_ptr<FlxSprite>& sprite, bool splice) {
    if (!sprite || group->indexOf(sprite) < 0) return sprite;
    // Brings the sprite up to the group's current x, y, so that subtracting them leaves its
    // position relative to the group.
    syncMembers();
    sprite->x -= x;
    sprite->y -= y;
    sprite->cameras.clear();
    group->remove(sprite, splice);
    updateBounds();
    return sprite;
}

void FlxSpriteGroup::forEach(const std::function<void(const std::shared_ptr<FlxSprite>&)>& fn) {
    syncMembers();
    group->forEach(fn);
}

void FlxSpriteGroup::forEachAlive(const std::function<void(const std::shared_ptr<FlxSprite>&)>& fn) {
    syncMembers();
    group->forEachAlive(fn);
}

void FlxSpriteGroup::syncMembers() {
    double dx = x - syncedX_, dy = y - syncedY_;
    double newAlpha = alpha;
    bool alphaChanged = newAlpha != syncedAlpha_;
    // The engine's rule: members keep their own alpha relative to the group's, except from a
    // group alpha of 0, where they all take the new value.
    double factor = syncedAlpha_ > 0 ? newAlpha / syncedAlpha_ : 0.0;
    bool visibleChanged = visible != syncedVisible_;
    bool colorChanged = static_cast<uint32_t>(color) != syncedColor_;
    bool scrollChanged = !(scrollFactor == syncedScrollFactor_);
    bool camerasChanged = cameras != syncedCameras_;

    if (dx != 0 || dy != 0 || alphaChanged || visibleChanged || colorChanged || scrollChanged ||
        camerasChanged) {
        for (auto& m : group->members) {
            if (!m) continue;
            m->x += dx;
            m->y += dy;
            // A group going from 1.0 to 0.5 has a factor of 0.5, so a member at 0.8 goes to 0.4.
            if (alphaChanged) {
                if (syncedAlpha_ > 0)
                    m->alpha *= factor;
                else
                    m->alpha = newAlpha;
            }
            if (visibleChanged) m->visible = visible;
            if (colorChanged) m->color = color;
            if (scrollChanged) m->scrollFactor = scrollFactor;
            if (camerasChanged) m->cameras = cameras;
        }
    }
    syncedX_ = x;
    syncedY_ = y;
    syncedAlpha_ = newAlpha;
    syncedVisible_ = visible;
    syncedColor_ = color;
    syncedScrollFactor_ = scrollFactor;
    if (camerasChanged) syncedCameras_ = cameras;
    updateBounds();
}

void FlxSpriteGroup::updateBounds() {
    // The group's own x, y stay its origin; width and height span the members.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (auto& m : group->members) {
        if (!m) continue;
        minX = std::min(minX, m->x);
        maxX = std::max(maxX, m->x + m->width);
        minY = std::min(minY, m->y);
        maxY = std::max(maxY, m->y + m->height);
    }
    // Members at x 10 (width 20) and x 50 (width 30) give 80 - 10 = 70. With no members the bounds
    // are still infinite and reversed, and the comparison turns that into 0.
    width = maxX > minX ? maxX - minX : 0.0;
    height = maxY > minY ? maxY - minY : 0.0;
}

void FlxSpriteGroup::update(double elapsed) {
    syncMembers();
    group->update(elapsed);
    if (moves) updateMotion(elapsed);
    // Passes on whatever updateMotion() did to the group's position, so members and bounds follow
    // within the same update.
    syncMembers();
}

void FlxSpriteGroup::draw() {
    syncMembers();
    group->draw();
}

void FlxSpriteGroup::destroy() {
    group->destroy();
    FlxSprite::destroy();
}

void FlxSpriteGroup::kill() {
    FlxSprite::kill();
    group->kill();
}

void FlxSpriteGroup::revive() {
    FlxSprite::revive();
    group->revive();
}

FlxObject& FlxSpriteGroup::screenCenter(Axes axes) {
    // width / height must span the members first; moving x, y then moves them.
    syncMembers();
    FlxSprite::screenCenter(axes);
    syncMembers();
    return *this;
}
