#pragma once
// Collects drawn frames and writes them as one PNG sheet plus a Sparrow XML description, frame
// names being the animation prefix followed by a 4-digit index ("idle0000"). Frames whose kept
// pixels match are stored once and named by several entries; the sheet is packed in whichever of
// a few orders and widths makes it smallest.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace content {

class AtlasBuilder {
public:
    // frame: 0-based index; count: frames in the animation; cr is set up on a clear w x h frame.
    using DrawFrame = std::function<void(cairo_t* cr, int frame, int count)>;

    // trim: cut away fully transparent borders and record the cut in frameX/frameY/frameWidth/
    // frameHeight, so big mostly-empty character frames keep the sheet small.
    explicit AtlasBuilder(bool trim = false) : trim_(trim) {}
    ~AtlasBuilder();
    AtlasBuilder(const AtlasBuilder&) = delete;
    AtlasBuilder& operator=(const AtlasBuilder&) = delete;

    void addAnimation(const std::string& prefix, int count, int w, int h, const DrawFrame& draw);
    // Writes <base>.png and <base>.xml; base is a path without extension.
    bool write(const std::string& base);
    int frameCount() const { return static_cast<int>(frames_.size()); }

private:
    struct Frame {
        std::string name;
        cairo_surface_t* image = nullptr;
        int fullW = 0, fullH = 0;                    // the untrimmed frame
        int cutX = 0, cutY = 0, cutW = 0, cutH = 0;  // the kept rectangle inside it
        int x = 0, y = 0;                            // place on the sheet
    };
    bool trim_;
    std::vector<Frame> frames_;
};

std::string xmlEscape(const std::string& text);

}  // namespace content
