#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "gfx/FlxSprite.hpp"

// A sprite made of member sprites: the members' positions are relative to the group's while they
// belong to it, and the group's alpha, visible, color, scrollFactor and cameras pass to them.
//
// The group's fields are plain, so changes to them reach the members when the group next syncs:
// at update, draw, add, insert, remove and forEach, or when syncMembers() is called. Members may
// be added or removed during the group's update or draw (see FlxTypedGroup).
class FlxSpriteGroup : public FlxSprite {
public:
    explicit FlxSpriteGroup(double x = 0, double y = 0, int maxSize = 0);

    std::shared_ptr<FlxTypedGroup<FlxSprite>> group;
    // The inner group's members (slots may be nullptr after remove without splice).
    std::vector<std::shared_ptr<FlxSprite>>& members;

    int length() const { return group->length(); }

    // Shifts the sprite by the group's position, multiplies its alpha by the group's and gives it
    // the group's scrollFactor and cameras.
    std::shared_ptr<FlxSprite> add(std::shared_ptr<FlxSprite> sprite);
    std::shared_ptr<FlxSprite> insert(int position, std::shared_ptr<FlxSprite> sprite);
    // Takes the sprite out (its position becomes absolute again, its cameras the default ones).
    // Does not destroy it.
    std::shared_ptr<FlxSprite> remove(const std::shared_ptr<FlxSprite>& sprite, bool splice = false);
    int indexOf(const std::shared_ptr<FlxSprite>& sprite) const { return group->indexOf(sprite); }
    void clear() { group->clear(); }

    void forEach(const std::function<void(const std::shared_ptr<FlxSprite>&)>& fn);
    void forEachAlive(const std::function<void(const std::shared_ptr<FlxSprite>&)>& fn);

    // Passes the changes made to the group's fields since the last sync to the members, and makes
    // width and height those of the box around the members.
    void syncMembers();

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    void kill() override;
    void revive() override;
    FlxObject& screenCenter(Axes axes = Axes::XY) override;

private:
    void preAdd(FlxSprite& sprite);
    void updateBounds();

    // What the members were last given.
    double syncedX_, syncedY_;
    double syncedAlpha_ = 1.0;
    bool syncedVisible_ = true;
    uint32_t syncedColor_ = FlxColor::WHITE;
    FlxPoint syncedScrollFactor_{1.0, 1.0};
    std::vector<std::shared_ptr<FlxCamera>> syncedCameras_;
};
