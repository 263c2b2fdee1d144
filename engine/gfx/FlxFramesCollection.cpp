/*
 * Stores frames in order and maps their names to positions in that order. Name lookups go through
 * the index, and both atlas loading and grid cutting add frames by the same method. The stored
 * positions stay right as long as frames are only appended.
 */
#include "gfx/FlxFramesCollection.hpp"

#include "gfx/FlxGraphic.hpp"

FlxFramesCollection::FlxFramesCollection(std::shared_ptr<FlxGraphic> parent_) : parent(std::move(parent_)) {}

std::shared_ptr<FlxFrame> FlxFramesCollection::getByIndex(int index) const {
    if (index < 0 || index >= numFrames()) return nullptr;
    return frames[index];
}

std::shared_ptr<FlxFrame> FlxFramesCollection::getByName(std::string_view name) const {
    // An unknown name gives index -1, which getByIndex turns into nullptr.
    return getByIndex(getIndexByName(name));
}

int FlxFramesCollection::getIndexByName(std::string_view name) const {
    auto it = framesHash_.find(std::string(name));
    return it == framesHash_.end() ? -1 : it->second;
}

std::shared_ptr<FlxFrame> FlxFramesCollection::addAtlasFrame(const FlxRect& rect, const FlxPoint& sourceSize,
                                                             const FlxPoint& offset, const std::string& name,
                                                             bool rotated) {
    if (!name.empty()) {
        // On a duplicate name the caller gets the earlier frame, and the new rectangle, size and
        // offset are ignored.
        if (auto existing = getByName(name)) return existing;
    }
    auto frame = std::make_shared<FlxFrame>();
    frame->name = name;
    frame->parent = parent;
    frame->frame = rect;
    frame->rotated = rotated;
    frame->sourceSize = sourceSize;
    frame->offset = offset;
    // Must come before the push_back: numFrames() is still the index the new frame is about to
    // take.
    if (!name.empty()) framesHash_.emplace(name, numFrames());
    frames.push_back(frame);
    return frame;
}

std::shared_ptr<FlxFramesCollection> FlxFramesCollection::fromGrid(std::shared_ptr<FlxGraphic> graphic,
                                                                   int frameWidth, int frameHeight) {
    auto collection = std::make_shared<FlxFramesCollection>(graphic);
    if (!graphic) return collection;
    int gw = graphic->width, gh = graphic->height;
    if (frameWidth <= 0) frameWidth = gw;
    if (frameHeight <= 0) frameHeight = gh;
    // A graphic without size would leave a step of 0 here, and the loops below would never end.
    if (frameWidth <= 0 || frameHeight <= 0) return collection;
    for (int y = 0; y + frameHeight <= gh; y += frameHeight) {
        // For a graphic 100 wide and cells of 32, x takes 0, 32 and 64; at 96 the cell would end
        // at 128, so the last 4 columns are left out.
        for (int x = 0; x + frameWidth <= gw; x += frameWidth) {
            collection->addAtlasFrame(FlxRect(x, y, frameWidth, frameHeight),
                                      FlxPoint(frameWidth, frameHeight), FlxPoint(0, 0), "");
        }
    }
    return collection;
}
