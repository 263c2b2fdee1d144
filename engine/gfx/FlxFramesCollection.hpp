#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/FlxFrame.hpp"

class FlxGraphic;

// The frames cut from one graphic, in order, with a lookup by frame name. A collection may be
// empty (a failed atlas load gives one) and is still valid: a sprite showing it draws nothing.
class FlxFramesCollection {
public:
    explicit FlxFramesCollection(std::shared_ptr<FlxGraphic> parent);
    virtual ~FlxFramesCollection() = default;

    std::shared_ptr<FlxGraphic> parent;
    std::vector<std::shared_ptr<FlxFrame>> frames;

    int numFrames() const { return static_cast<int>(frames.size()); }
    // nullptr when the index is out of range.
    std::shared_ptr<FlxFrame> getByIndex(int index) const;
    // nullptr when no frame has that name.
    std::shared_ptr<FlxFrame> getByName(std::string_view name) const;
    // Index of the frame in `frames`, -1 when it is not in this collection.
    int getIndexByName(std::string_view name) const;

    // Adds a frame cut at `rect` (pixels of the graphic, as stored). A frame whose name is
    // already taken is not added again: the first one wins, as the engine's atlases do.
    std::shared_ptr<FlxFrame> addAtlasFrame(const FlxRect& rect, const FlxPoint& sourceSize,
                                            const FlxPoint& offset, const std::string& name,
                                            bool rotated = false);

    // Cuts the graphic into cells of frameWidth x frameHeight, row by row (a value <= 0 means the
    // whole width or height of the graphic). Partial cells at the right and bottom edge are left out.
    static std::shared_ptr<FlxFramesCollection> fromGrid(std::shared_ptr<FlxGraphic> graphic, int frameWidth,
                                                         int frameHeight);

private:
    std::unordered_map<std::string, int> framesHash_;
};
