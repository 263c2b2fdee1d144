// A written sheet gives back every frame exactly as it was drawn, whatever was trimmed, shared
// or packed: the game places frames only by what the XML says.
#include "AtlasBuilder.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Canvas.hpp"
#include "support/TempDir.hpp"

namespace {

// A blob at (x, y) of w x h, in a colour picked by `shade`; frames with the same blob at other
// places differ only by where it sits.
void blob(cairo_t* cr, double x, double y, double w, double h, double shade) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, shade, 0.5, 1 - shade, 0.8);
    cairo_fill(cr);
}

struct Drawn {
    std::string prefix;
    int count, w, h;
    content::AtlasBuilder::DrawFrame draw;
};

// Every frame under test: still ones repeated, the same picture moved, growing ones, an empty one.
std::vector<Drawn> animations() {
    return {
        {"still", 3, 60, 40, [](cairo_t* cr, int, int) { blob(cr, 10, 5, 20, 12, 0.2); }},
        {"moved", 4, 60, 40, [](cairo_t* cr, int f, int) { blob(cr, 10 + 6 * (f % 2), 5, 20, 12, 0.2); }},
        {"grow", 5, 80, 50, [](cairo_t* cr, int f, int) { blob(cr, 3, 4, 10 + 12 * f, 7 + 8 * f, 0.1 * f); }},
        {"edge", 2, 30, 30, [](cairo_t* cr, int f, int) { blob(cr, 0, 0, 30, 30 - 10 * f, 0.7); }},
        {"empty", 1, 40, 20, [](cairo_t*, int, int) {}},
        {"tall", 2, 60, 70, [](cairo_t* cr, int, int) { blob(cr, 10, 5, 20, 60, 0.9); }},
    };
}

std::vector<uint32_t> drawFrame(const Drawn& a, int f) {
    cairo_surface_t* s = content::newImage(a.w, a.h);
    cairo_t* cr = cairo_create(s);
    a.draw(cr, f, a.count);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    std::vector<uint32_t> px;
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < a.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
        px.insert(px.end(), row, row + a.w);
    }
    cairo_surface_destroy(s);
    return px;
}

struct Entry {
    int x, y, w, h, fx, fy, fw, fh;
};

// The frame `e` names, rebuilt in its untrimmed box from the sheet.
std::vector<uint32_t> rebuild(cairo_surface_t* sheet, const Entry& e) {
    const int sw = cairo_image_surface_get_width(sheet), stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    std::vector<uint32_t> px(size_t(e.fw) * e.fh, 0);
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x) {
            const int bx = x - e.fx, by = y - e.fy;
            if (bx < 0 || by < 0 || bx >= e.fw || by >= e.fh || e.x + x >= sw) continue;
            px[size_t(by) * e.fw + bx] =
                reinterpret_cast<const uint32_t*>(data + (e.y + y) * stride)[e.x + x];
        }
    return px;
}

bool overlapOrTouch(const Entry& a, const Entry& b) {
    // Regions keep a gap of at least one pixel so filtering does not pull in a neighbour.
    return a.x < b.x + b.w + 1 && b.x < a.x + a.w + 1 && a.y < b.y + b.h + 1 && b.y < a.y + a.h + 1;
}

}  // namespace

TEST(AtlasBuilder, SheetGivesBackEveryFrameAndSharesMatchingOnes) {
    for (bool trim : {true, false}) {
        SCOPED_TRACE(trim ? "trimmed" : "untrimmed");
        TempDir dir;
        const std::string base = (dir.path() / "sheet").string();
        content::AtlasBuilder atlas(trim);
        for (const auto& a : animations()) atlas.addAnimation(a.prefix, a.count, a.w, a.h, a.draw);
        ASSERT_TRUE(atlas.write(base));

        cairo_surface_t* sheet = cairo_image_surface_create_from_png((base + ".png").c_str());
        ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((base + ".xml").c_str()));
        std::vector<Entry> entries;
        for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
            Entry e{st.attribute("x").as_int(),          st.attribute("y").as_int(),
                    st.attribute("width").as_int(),      st.attribute("height").as_int(),
                    st.attribute("frameX").as_int(),     st.attribute("frameY").as_int(),
                    st.attribute("frameWidth").as_int(), st.attribute("frameHeight").as_int()};
            if (!st.attribute("frameWidth")) e.fw = e.w, e.fh = e.h;
            entries.push_back(e);
        }

        size_t i = 0;
        for (const auto& a : animations())
            for (int f = 0; f < a.count; ++f, ++i) {
                ASSERT_LT(i, entries.size());
                EXPECT_EQ(entries[i].fw, a.w) << a.prefix << f;
                EXPECT_EQ(entries[i].fh, a.h) << a.prefix << f;
                EXPECT_TRUE(rebuild(sheet, entries[i]) == drawFrame(a, f)) << a.prefix << f << " changed";
            }
        EXPECT_EQ(i, entries.size());

        std::set<std::tuple<int, int, int, int>> regions;
        std::vector<Entry> distinct;
        double area = 0;
        for (const auto& e : entries)
            if (regions.emplace(e.x, e.y, e.w, e.h).second) distinct.push_back(e), area += double(e.w) * e.h;
        for (size_t a = 0; a < distinct.size(); ++a)
            for (size_t b = a + 1; b < distinct.size(); ++b)
                EXPECT_FALSE(overlapOrTouch(distinct[a], distinct[b])) << "regions " << a << " and " << b;
        // "still" and the first "moved" frame are one picture; trimmed, the moved one is too.
        // Then grow: 5, edge: 2, empty: 1, tall: 1.
        EXPECT_EQ(distinct.size(), trim ? 10u : 11u);
        const double sheetArea =
            double(cairo_image_surface_get_width(sheet)) * cairo_image_surface_get_height(sheet);
        EXPECT_LT(sheetArea, area * 2.0) << "sheet far larger than its frames";
        cairo_surface_destroy(sheet);
    }
}
