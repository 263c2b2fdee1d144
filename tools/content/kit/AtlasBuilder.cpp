#include "AtlasBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Canvas.hpp"

namespace content {

namespace {
// 2 px of clear space between frames keeps linear filtering from bleeding neighbours in.
constexpr int PADDING = 2;
// Largest sheet side most GL drivers accept.
constexpr int MAX_SHEET_SIDE = 8192;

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
            f.cutX = x0, f.cutY = y0, f.cutW = x1 - x0 + 1, f.cutH = y1 - y0 + 1;
        } else {
            f.cutX = f.cutY = 0, f.cutW = w, f.cutH = h;
        }
        frames_.push_back(f);
    }
}

bool AtlasBuilder::write(const std::string& base) {
    // Shelf packing in insertion order, rows as wide as a square sheet of the same area would be.
    double area = 0;
    int widest = 1;
    for (auto& f : frames_) {
        area += double(f.cutW + PADDING) * (f.cutH + PADDING);
        widest = std::max(widest, f.cutW + PADDING);
    }
    const int sheetW = std::min(MAX_SHEET_SIDE, std::max(widest, int(std::ceil(std::sqrt(area) * 1.1))));
    int x = 0, y = 0, rowH = 0;
    for (auto& f : frames_) {
        if (x + f.cutW > sheetW) x = 0, y += rowH + PADDING, rowH = 0;
        f.x = x, f.y = y;
        x += f.cutW + PADDING;
        rowH = std::max(rowH, f.cutH);
    }
    const int sheetH = std::max(1, y + rowH);
    if (sheetH > MAX_SHEET_SIDE)
        std::fprintf(stderr, "%s: sheet %dx%d is very large\n", base.c_str(), sheetW, sheetH);

    cairo_surface_t* sheet = newImage(sheetW, sheetH);
    cairo_t* cr = cairo_create(sheet);
    for (auto& f : frames_) {
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.cutW, f.cutH);
        cairo_clip(cr);
        cairo_set_source_surface(cr, f.image, f.x - f.cutX, f.y - f.cutY);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const std::string png = base + ".png";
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
            xml << " frameX=\"" << -f.cutX << "\" frameY=\"" << -f.cutY << "\" frameWidth=\"" << f.fullW
                << "\" frameHeight=\"" << f.fullH << "\"";
        }
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    return ok && bool(xml);
}

}  // namespace content
