/*
 * Draws animation frames into images of their own, packs them onto one sheet and writes that sheet
 * with its XML description. Drawing and packing are separate stages: addAnimation stores finished
 * images and, when trimming, the rectangle worth keeping, and write later reads those images to
 * share equal cuts, place them and copy them over. All animations must therefore be added before
 * write is called. Frame positions mean nothing until write has packed the sheet, and the images
 * stay with the builder until it is destroyed.
 */
#include "AtlasBuilder.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

#include "Canvas.hpp"

namespace content {

namespace {
// 2 px of clear space between frames keeps linear filtering from bleeding neighbours in.
constexpr int PADDING = 2;
// Largest sheet side most GL drivers accept, and the side sheets keep within where they can.
constexpr int MAX_SHEET_SIDE = 8192;
constexpr int PREFERRED_SIDE = 4096;

// Returns inclusive corners of the pixels with any alpha. The bounds start inverted, x1 at -1, so
// a frame with nothing drawn can be told apart after the scan.
void findInk(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;  // an empty frame keeps one pixel
}
}  // namespace

// Reads one input character at a time and never rereads its output, so the ampersand of an entity
// just added is not escaped again.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Frames hold bare cairo pointers and write does not release them, so each image is destroyed
// here, once.
AtlasBuilder::~AtlasBuilder() {
    for (auto& f : frames_) cairo_surface_destroy(f.image);
}

void AtlasBuilder::addAnimation(const std::string& prefix, int count, int w, int h, const DrawFrame& draw) {
    for (int i = 0; i < count; ++i) {
        Frame f;
        char index[16];
        std::snprintf(index, sizeof index, "%04d", i);
        f.name = prefix + index;
        f.image = newImage(w, h);
        f.fullW = w, f.fullH = h;
        cairo_t* cr = cairo_create(f.image);
        draw(cr, i, count);
        cairo_destroy(cr);
        if (trim_) {
            int x0, y0, x1, y1;
            findInk(f.image, x0, y0, x1, y1);
            // The corners are inclusive, hence the + 1: ink from x 3 to x 7 is 5 pixels wide.
            f.cutX = x0, f.cutY = y0, f.cutW = x1 - x0 + 1, f.cutH = y1 - y0 + 1;
        } else {
            f.cutX = f.cutY = 0, f.cutW = w, f.cutH = h;
        }
        frames_.push_back(f);
    }
}

namespace {
// The cut pixels of a frame, row by row, as bytes to compare.
std::string cutPixels(cairo_surface_t* s, int x0, int y0, int w, int h) {
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::string out;
    out.reserve(size_t(w) * h * 4);
    // Rows are copied one by one because the stride may exceed the cut's width, and bytes outside
    // the cut must not affect the comparison.
    for (int y = y0; y < y0 + h; ++y)
        out.append(reinterpret_cast<const char*>(data + size_t(y) * stride + size_t(x0) * 4), size_t(w) * 4);
    return out;
}

// One shared region of the sheet. The size includes clear space on the right and below, so boxes
// may touch while their pictures stay apart.
struct Box {
    int w, h;  // padded size
    int x = 0, y = 0;
};

// Skyline bottom-left packing into a sheet `width` wide; returns the height used.
int packSkyline(std::vector<Box*>& boxes, int width) {
    struct Segment {
        int x, y, w;
    };
    // The skyline is a list of ledges from left to right that covers the whole width without gaps.
    // With width 10, a 6 x 5 box leaves ledges at height 5 (x 0 to 6) and 0 (x 6 to 10); a 4 x 3
    // box then lands at (6, 0), and the height used stays 5.
    std::vector<Segment> sky{{0, 0, width}};
    int height = 0;
    for (Box* b : boxes) {
        int bestY = INT32_MAX, bestX = 0;
        size_t bestI = 0;
        for (size_t i = 0; i < sky.size(); ++i) {
            // Ledges run left to right, so once a box sticks out on the right, later starts would
            // too. No box may be wider than the sheet, or it would find no place at all.
            if (sky[i].x + b->w > width) break;
            int y = 0, span = 0;
            for (size_t j = i; j < sky.size() && span < b->w; ++j)
                y = std::max(y, sky[j].y), span += sky[j].w;
            // A box rests on the highest ledge beneath it. The strict comparison keeps the
            // leftmost of equally low places.
            if (y < bestY) bestY = y, bestX = sky[i].x, bestI = i;
        }
        b->x = bestX, b->y = bestY;
        height = std::max(height, bestY + b->h);
        // The placed box covers [bestX, bestX + w) at its bottom.
        std::vector<Segment> next(sky.begin(), sky.begin() + long(bestI));
        next.push_back({bestX, bestY + b->h, b->w});
        const int end = bestX + b->w;
        for (size_t j = bestI; j < sky.size(); ++j) {
            const int segEnd = sky[j].x + sky[j].w;
            // Ledges wholly under the box vanish, and one that is partly covered keeps its
            // right-hand rest: a box ending at 4 on a ledge from 0 to 6 leaves 4 to 6.
            if (segEnd <= end) continue;
            const int from = std::max(sky[j].x, end);
            next.push_back({from, sky[j].y, segEnd - from});
        }
        // Neighbours at one height merge, so later boxes see the whole ledge.
        sky.clear();
        for (const auto& s : next) {
            if (!sky.empty() && sky.back().y == s.y)
                sky.back().w += s.w;
            else
                sky.push_back(s);
        }
    }
    return height;
}
}  // namespace

bool AtlasBuilder::write(const std::string& base) {
    // Frames whose kept pixels match share one region of the sheet; each entry keeps its own cut.
    std::vector<int> regionOf(frames_.size());
    std::vector<size_t> regions;  // frame index that owns each region
    {
        std::map<std::string, int> seen;
        for (size_t i = 0; i < frames_.size(); ++i) {
            auto& f = frames_[i];
            // The size is part of the key because the bytes alone cannot tell a 2 x 8 cut from a 4
            // x 4 one.
            std::string key = std::to_string(f.cutW) + "x" + std::to_string(f.cutH) + ":" +
                              cutPixels(f.image, f.cutX, f.cutY, f.cutW, f.cutH);
            auto [it, fresh] = seen.emplace(std::move(key), int(regions.size()));
            if (fresh) regions.push_back(i);
            regionOf[i] = it->second;
        }
    }

    // Box k belongs to region k, so regionOf also indexes this list. It must not grow once order
    // holds pointers into it.
    std::vector<Box> boxes;
    double area = 0;
    int widest = 1;
    for (size_t r : regions) {
        const auto& f = frames_[r];
        boxes.push_back({f.cutW + PADDING, f.cutH + PADDING});
        area += double(f.cutW + PADDING) * (f.cutH + PADDING);
        widest = std::max(widest, f.cutW + PADDING);
    }
    // Tallest first suits frames of one height; widest or largest first packs mixed sizes closer.
    // Each order is tried at several sheet widths around the square one; the smallest sheet wins.
    using Before = bool (*)(const Box*, const Box*);
    const Before orders[] = {
        [](const Box* a, const Box* b) { return a->h != b->h ? a->h > b->h : a->w > b->w; },
        [](const Box* a, const Box* b) { return a->w != b->w ? a->w > b->w : a->h > b->h; },
        [](const Box* a, const Box* b) {
            const long areaA = long(a->w) * a->h, areaB = long(b->w) * b->h;
            return areaA != areaB ? areaA > areaB : a->h > b->h;
        },
    };
    std::vector<Box*> order, bestOrder;
    for (auto& b : boxes) order.push_back(&b);
    int sheetW = 0;
    double bestArea = INFINITY;
    const int square = int(std::ceil(std::sqrt(area)));
    for (const Before before : orders) {
        std::stable_sort(order.begin(), order.end(), before);
        for (int step = 0; step <= 40; ++step) {
            // Widths run from 80% to 160% of the square side: 800, 820 and so on up to 1600 for a
            // side of 1000. The cap includes the padding that is trimmed off later, and the widest
            // box overrides the cap so that every box fits.
            const int w =
                std::max(widest, std::min(PREFERRED_SIDE + PADDING, square * (80 + 2 * step) / 100));
            const int h = packSkyline(order, w);
            const double cost = double(w) * h;
            if (cost < bestArea) bestArea = cost, sheetW = w, bestOrder = order;
        }
    }
    // Every trial overwrote the positions in the same boxes, so the winning order and width are
    // packed once more to restore theirs.
    packSkyline(bestOrder, sheetW);
    // The padding after the last column and row is not needed.
    int sheetH = 1;
    sheetW = 1;
    for (const auto& b : boxes)
        sheetW = std::max(sheetW, b.x + b.w - PADDING), sheetH = std::max(sheetH, b.y + b.h - PADDING);
    if (sheetW > MAX_SHEET_SIDE || sheetH > MAX_SHEET_SIDE)
        std::fprintf(stderr, "%s: sheet %dx%d is very large\n", base.c_str(), sheetW, sheetH);
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Box& b = boxes[size_t(regionOf[i])];
        frames_[i].x = b.x, frames_[i].y = b.y;
    }

    cairo_surface_t* sheet = newImage(sheetW, sheetH);
    cairo_t* cr = cairo_create(sheet);
    for (size_t r : regions) {
        const auto& f = frames_[r];
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.cutW, f.cutH);
        cairo_clip(cr);
        // Shifts the whole image so that the cut's corner lands on its place: with cutX 30 and x
        // 100 the image starts at 70. The clip keeps the rest off neighbouring frames.
        cairo_set_source_surface(cr, f.image, f.x - f.cutX, f.y - f.cutY);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const std::string png = base + ".png";
    // Comes before the XML is opened because writePng creates the parent folder, which an ofstream
    // does not.
    const bool ok = writePng(sheet, png);
    cairo_surface_destroy(sheet);

    const std::string imageName = png.substr(png.find_last_of('/') + 1);
    std::ofstream xml(base + ".xml", std::ios::binary);
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" << xmlEscape(imageName)
        << "\">\n";
    for (auto& f : frames_) {
        xml << "\t<SubTexture name=\"" << xmlEscape(f.name) << "\" x=\"" << f.x << "\" y=\"" << f.y
            << "\" width=\"" << f.cutW << "\" height=\"" << f.cutH << "\"";
        if (trim_) {
            // The offsets are negative because they place the full frame relative to the cut: 30
            // columns removed on the left give frameX -30.
            xml << " frameX=\"" << -f.cutX << "\" frameY=\"" << -f.cutY << "\" frameWidth=\"" << f.fullW
                << "\" frameHeight=\"" << f.fullH << "\"";
        }
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    return ok && bool(xml);
}

}  // namespace content
