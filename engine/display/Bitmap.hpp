#pragma once

#include <memory>

#include "display/BitmapData.hpp"
#include "display/DisplayObject.hpp"

// Shows a BitmapData on the display list, scaled to its width and height.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smooth = false)
        : bitmapData(std::move(data)), smoothing(smooth) {}

    std::shared_ptr<BitmapData> bitmapData;
    bool smoothing = false;

    void render(const RenderContext& context) override;

protected:
    double contentWidth() const override { return bitmapData ? bitmapData->width() : 0; }
    double contentHeight() const override { return bitmapData ? bitmapData->height() : 0; }
};
