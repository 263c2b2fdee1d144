/*
 * Draws the bitmap's texture as an upright rectangle, corners clockwise from the top left, at the
 * parent's stage offset plus its own position; asking for the texture first uploads pixels changed
 * since the last draw.
 */
#include "display/Bitmap.hpp"

#include "gfx/Renderer.hpp"

void Bitmap::render(const RenderContext& context) {
    if (!visible || alpha <= 0 || !bitmapData || !context.renderer) return;
    const StreamTexture* texture = bitmapData->texture();
    if (!texture) return;
    const float left = static_cast<float>(context.offsetX + x), top = static_cast<float>(context.offsetY + y);
    const float right = left + static_cast<float>(contentWidth() * scaleX);
    const float bottom = top + static_cast<float>(contentHeight() * scaleY);
    const float xy[8] = {left, top, right, top, right, bottom, left, bottom};
    texture->draw(*context.renderer, xy, alpha, smoothing);
}
