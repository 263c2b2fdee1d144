/*
 * Keeps an ordered list of shared children and raw parent pointers that mirror it: insertion sets
 * the pointer, removal and destruction clear it. Rendering hands children this container's
 * position added to the offset; its scale and alpha are not passed down. A child joining a staged
 * tree is announced before its own descendants.
 */
#include "display/DisplayObjectContainer.hpp"

#include <algorithm>

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other shared pointers, and would keep a dangling
    // parent.
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    if (!child || child.get() == this) return child;
    if (child->parent_) child->parent_->removeChild(child.get());
    // Clamped only after the removal, which may have shortened this same list: re-adding the first
    // of three children asks for index 3, gets 2 and ends up last.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Announced last, so listeners find the child already in the list with its stage reachable.
    if (stage()) announceAddedToStage(*child);
    return child;
}

bool DisplayObjectContainer::removeChild(const DisplayObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    auto keep = *it;  // the child may be released by the erase; it still has its parent cleared
    children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

void DisplayObjectContainer::removeChildren() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& child : old) child->parent_ = nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    if (!object) return false;
    for (const DisplayObject* p = object; p; p = p->parent())
        if (p == this) return true;
    return false;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::render(const RenderContext& context) {
    if (!visible) return;
    RenderContext inner = context;
    inner.offsetX += x;
    inner.offsetY += y;
    const auto snapshot = children_;  // drawing never changes the list, but a child may be dropped
    for (auto& child : snapshot)
        if (child->visible) child->render(inner);
}

void DisplayObjectContainer::announceAddedToStage(DisplayObject& object) {
    object.dispatchEvent(Event{Event::ADDED_TO_STAGE});
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        // A listener may change the list meanwhile: the copy keeps the loop valid, and the parent
        // check skips children that have left.
        const auto snapshot = container->children_;
        for (auto& child : snapshot)
            if (child->parent() == container) announceAddedToStage(*child);
    }
}
