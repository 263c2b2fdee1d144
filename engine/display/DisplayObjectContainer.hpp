#pragma once

#include <memory>
#include <vector>

#include "display/DisplayObject.hpp"

// A display object with children, drawn first to last. A child added to a container that is on
// the stage (or whose container joins the stage later) receives "addedToStage".
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // A child already in another container moves here. Returns the child.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // index is clamped to 0..numChildren.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // false when `child` is not a direct child.
    bool removeChild(const DisplayObject* child);
    void removeChildren();
    // true for the container itself and for any descendant.
    bool contains(const DisplayObject* object) const;
    // -1 when not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    void render(const RenderContext& context) override;

protected:
    // Raises "addedToStage" on `object` and its descendants.
    static void announceAddedToStage(DisplayObject& object);

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
};
