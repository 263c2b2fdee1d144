#pragma once

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/FlxSprite.hpp"
#include "ui/FlxUI9SliceSprite.hpp"

// A button of the kit: a skin with a normal, a highlighted and a pressed face, and a label (a
// text or a sprite) drawn over it. It clicks on release: the left button went down over it and
// comes up over it.
class FlxUITypedButton : public FlxSprite {
public:
    enum Status { NORMAL = 0, HIGHLIGHT = 1, PRESSED = 2 };

    FlxUITypedButton(double x = 0, double y = 0, std::function<void()> onClick = nullptr);

    std::string name;
    bool broadcastToFlxUI = true;
    // While true the button ignores the mouse.
    bool skipButtonUpdate = false;
    int status = NORMAL;
    // Called on release over the button (the click).
    std::function<void()> onUp;
    std::vector<std::any> params;
    // The widget this button is part of: it may react while that widget holds the focus.
    const FlxBasic* focusOwner = nullptr;
    // Where the label sits in each state, relative to the button's position.
    std::array<FlxPoint, 3> labelOffsets{};

    // The skin: each state's image sliced to w x h. With one image and isOneImage false, the image
    // holds the three states stacked, each srcHeight pixels tall (srcWidth / srcHeight 0: square
    // states as wide as the image). slices: one grid for all states, or one per state.
    void loadGraphicSlice9(const std::vector<std::string>& images, int w, int h,
                           const std::vector<std::vector<int>>& slices, bool tile = false,
                           int resizeRatio = -1, bool isOneImage = false, int srcWidth = 0,
                           int srcHeight = 0);
    // Re-slices the skin to the new size and sizes the hitbox to it.
    virtual void resize(double w, double h);
    // Places the label in the middle of the button (the kit's label centring).
    virtual void autoCenterLabel();

    const std::shared_ptr<FlxSprite>& labelSprite() const { return label_; }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

protected:
    virtual void syncLabel();
    std::shared_ptr<FlxSprite> label_;

private:
    std::vector<std::string> skinImages_;
    std::vector<std::vector<int>> skinSlices_;
    bool skinTile_ = false;
    bool skinOneImage_ = false;
    int skinSrcW_ = 0, skinSrcH_ = 0;
    bool pressedHere_ = false;
};
