#pragma once

#include <memory>

#include "display/EventDispatcher.hpp"

class DisplayObjectContainer;
class Renderer;
class Stage;

// Where a display object draws: the renderer with the screen target bound; stage pixels are the
// screen target's pixels.
struct RenderContext {
    Renderer* renderer = nullptr;
    double offsetX = 0;  // stage position of the parent's origin
    double offsetY = 0;
};

// A node of the display list drawn over the game's cameras (video pictures). Positions and sizes
// are in stage pixels (the window's drawable pixels). Main thread only; made with make_shared.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    double x = 0;
    double y = 0;
    double alpha = 1;
    double scaleX = 1;
    double scaleY = 1;
    bool visible = true;

    // Width and height as shown: the content's size times the scale. Setting one changes the
    // scale; with no content (size 0) it changes nothing.
    virtual double getWidth() const { return contentWidth() * scaleX; }
    virtual void setWidth(double value);
    virtual double getHeight() const { return contentHeight() * scaleY; }
    virtual void setHeight(double value);

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on (through its parents); nullptr when it is not on one.
    virtual Stage* stage() const;

    virtual void render(const RenderContext& context);

protected:
    // Size of the content before scaling, in pixels.
    virtual double contentWidth() const { return 0; }
    virtual double contentHeight() const { return 0; }

private:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* parent_ = nullptr;
};
