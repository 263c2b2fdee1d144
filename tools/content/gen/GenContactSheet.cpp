// GenContactSheet <assetsDir> <out.png>: one picture with every frame of the character, note,
// splash, check box and letter atlases (each animation labelled with its prefix), the health
// icons and a mock-up of the stage, for looking the art over; then <out>-2.png with the later
// weeks' singers, <out>-3.png with the pixel week and the dialogue art, <out>-4.png with the
// later stages' props. Not shipped.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Canvas.hpp"
#include "FontFace.hpp"

namespace {

using content::Rgb;

// One SubTexture entry. x, y, w and h are the stored rectangle in the sheet; fw and fh are the
// size of the whole frame before its empty border was trimmed. fx and fy are zero or negative for
// a trimmed frame: fx = -12 means the stored pixels begin 12 to the right of the frame's left
// edge.
struct Frame {
    std::string name;
    int x, y, w, h, fx, fy, fw, fh;
};

// Cuts the four-digit frame number, so "dad idle0003" gives "dad idle". A name of four characters
// or fewer comes back whole.
std::string prefixOf(const std::string& name) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

constexpr int SHEET_W = 3000;
constexpr int MARGIN = 20;

// Places items from top to bottom. Each public method takes the caller's y as its start and moves
// it below what it placed, by the same amount with or without a context; anything that changes y
// must therefore stay outside the tests of cr. The font is held by reference and has to outlive
// the sheet.
class Sheet {
public:
    explicit Sheet(const content::FontFace& font) : font_(font) {}
    // Every item is drawn twice: once to measure (cr null), once to paint.
    void atlas(cairo_t* cr, const std::string& base, double cell, int& y, bool pixel = false) {
        // The files are read in the measuring pass too, since frame sizes decide where rows break.
        // Cairo returns an error surface instead of null, so the failed one can still be
        // destroyed. A missing atlas leaves y alone in both passes, so it takes no space, and its
        // message appears once per pass.
        cairo_surface_t* img = cairo_image_surface_create_from_png((base + ".png").c_str());
        pugi::xml_document doc;
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS || !doc.load_file((base + ".xml").c_str())) {
            std::fprintf(stderr, "%s: missing atlas\n", base.c_str());
            cairo_surface_destroy(img);
            return;
        }
        std::vector<Frame> frames;
        for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
            Frame f{st.attribute("name").value(),        st.attribute("x").as_int(),
                    st.attribute("y").as_int(),          st.attribute("width").as_int(),
                    st.attribute("height").as_int(),     st.attribute("frameX").as_int(),
                    st.attribute("frameY").as_int(),     st.attribute("frameWidth").as_int(),
                    st.attribute("frameHeight").as_int()};
            // pugixml reads an absent attribute as 0, so a frame stored without trimming data gets
            // its stored size as the full size, with offsets of 0.
            if (f.fw == 0) f.fw = f.w, f.fh = f.h;
            frames.push_back(f);
        }
        // Skips the eight characters of "/images/", leaving a title such as "characters/dad". The
        // base path has to contain that folder.
        title(cr, base.substr(base.find("/images/") + 8), y);
        int x = MARGIN;
        std::string last;
        for (const auto& f : frames) {
            // Every frame is scaled to the same cell height and its width follows. A 420 by 440
            // frame in a cell of 200 becomes 190 wide, plus a gap of 6.
            const double s = cell / f.fh;
            const int w = int(f.fw * s) + 6;
            const bool starts = prefixOf(f.name) != last;
            // A row ends when the frame would cross the right margin, at 2980. The first frame of
            // an animation also needs 200 pixels spare, so that its label is not cut: with w = 196
            // it may start at 2584 at most, a later frame at 2784. The 40 added to the cell height
            // makes room for the label line.
            if (x + w > SHEET_W - MARGIN || (starts && x + w + 200 > SHEET_W - MARGIN))
                x = MARGIN, y += int(cell) + 40;
            if (cr) {
                cairo_save(cr);
                // The grey panel covers the whole untrimmed frame, which shows how the figure sits
                // in it.
                cairo_rectangle(cr, x, y, f.fw * s, cell);
                content::setColour(cr, Rgb::hex(0xDDE3EA));
                cairo_fill(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, s, s);
                // After the translate and scale, units are frame pixels. The clip keeps
                // neighbouring frames of the sheet out of the picture.
                cairo_rectangle(cr, -f.fx, -f.fy, f.w, f.h);
                cairo_clip(cr);
                // Shifts the whole sheet so that its pixel (x, y) lands on (-fx, -fy). With x =
                // 100 and fx = -12 the sheet starts at -88, and column 100 falls on 12, the left
                // edge of the clip.
                cairo_set_source_surface(cr, img, -f.fx - f.x, -f.fy - f.y);
                if (pixel) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                cairo_paint(cr);
                // Drops the scale and clip before the label, which would otherwise be shrunk and
                // cut away.
                cairo_restore(cr);
                if (starts) label(cr, prefixOf(f.name), x, y + cell + 22);
            }
            last = prefixOf(f.name);
            x += w;
        }
        y += int(cell) + 60;
        cairo_surface_destroy(img);
    }

    // Lays pictures out in rows of one height, each labelled with its file name. A picture that
    // cannot be read is skipped without a message and takes no place, in both passes alike.
    void images(cairo_t* cr, const std::vector<std::string>& paths, double height, int& y,
                bool pixel = false) {
        int x = MARGIN;
        for (const auto& p : paths) {
            cairo_surface_t* img = cairo_image_surface_create_from_png(p.c_str());
            if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(img);
                continue;
            }
            const double s = height / cairo_image_surface_get_height(img);
            const int w = int(cairo_image_surface_get_width(img) * s) + 10;
            if (x + w > SHEET_W - MARGIN) x = MARGIN, y += int(height) + 40;
            if (cr) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, img, 0, 0);
                if (pixel) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                cairo_paint(cr);
                cairo_restore(cr);
                label(cr, p.substr(p.find_last_of('/') + 1), x, y + height + 22);
            }
            x += w;
            cairo_surface_destroy(img);
        }
        y += int(height) + 60;
    }

    // The "stage" stage as the play screen lays it out, at half size around the camera.
    void stage(cairo_t* cr, const std::string& images, int& y) {
        // ox and oy shift stage coordinates so that the point (-700, -200) falls on the top left
        // corner of the mock-up. The opponent at (100, 250) thus stands 400 to the right and 225
        // down.
        const double s = 0.5, ox = 700, oy = 200;
        if (cr) {
            struct Prop {
                const char* file;
                double x, y, widthScale;
                bool mirror;
            };
            // Painted in this order, back to front: the singers cover the backdrop, and the lights
            // and curtains cover the singers.
            const Prop props[] = {
                {"stageback", -600, -200, 1, false},      {"stagefront", -650, 600, 1.1, false},
                {"characters/dad", 100, 250, 1, false},   {"characters/BOYFRIEND", 770, 450, 1, false},
                {"stage_light", -125, -100, 1.1, false},  {"stage_light", 1225, -100, 1.1, true},
                {"stagecurtains", -500, -300, 0.9, false}};
            cairo_save(cr);
            // The strip is 550 pixels high, and the props reach beyond it; without the clip they
            // would paint over the items above.
            cairo_rectangle(cr, MARGIN, y, SHEET_W - 2 * MARGIN, 1100 * s);
            cairo_clip(cr);
            for (const auto& p : props) {
                cairo_surface_t* img =
                    cairo_image_surface_create_from_png((images + p.file + ".png").c_str());
                if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                    const bool sheet = std::string(p.file).rfind("characters/", 0) == 0;
                    cairo_save(cr);
                    cairo_translate(cr, MARGIN + (p.x + ox) * s, y + (p.y + oy) * s);
                    cairo_scale(cr, s * p.widthScale, s * p.widthScale);
                    // Flipping about x = 0 would throw the picture to the left of its place.
                    // Moving by its width first brings it back: column 0 lands on the right edge
                    // and the last column on the left.
                    if (p.mirror) {
                        cairo_translate(cr, cairo_image_surface_get_width(img), 0);
                        cairo_scale(cr, -1, 1);
                    }
                    if (sheet) {
                        // First frame of the sheet only: the idle pose sits at its top left.
                        pugi::xml_document doc;
                        doc.load_file((images + p.file + ".xml").c_str());
                        // child() gives the first entry of the sheet. If the XML did not load, the
                        // attributes read as 0, the clip is empty and the singer is left out.
                        auto st = doc.child("TextureAtlas").child("SubTexture");
                        cairo_rectangle(cr, -st.attribute("frameX").as_int(),
                                        -st.attribute("frameY").as_int(), st.attribute("width").as_int(),
                                        st.attribute("height").as_int());
                        cairo_clip(cr);
                        cairo_set_source_surface(
                            cr, img, -st.attribute("frameX").as_int() - st.attribute("x").as_int(),
                            -st.attribute("frameY").as_int() - st.attribute("y").as_int());
                    } else {
                        cairo_set_source_surface(cr, img, 0, 0);
                    }
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
                cairo_surface_destroy(img);
            }
            cairo_restore(cr);
        }
        // Outside the test of cr, so the measuring pass reserves the same 590 pixels although it
        // draws nothing.
        y += int(1100 * s) + 40;
    }

    // The text's baseline lies 30 below y, and the title takes 48 in all, measured or painted.
    void title(cairo_t* cr, const std::string& text, int& y) {
        if (cr) {
            font_.use(cr, 34);
            cairo_move_to(cr, MARGIN, y + 30);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
            cairo_show_text(cr, text.c_str());
        }
        y += 48;
    }

private:
    // Needs a real context: both callers are already inside their own test of cr.
    void label(cairo_t* cr, const std::string& text, double x, double y) {
        font_.use(cr, 16);
        cairo_move_to(cr, x, y);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.25);
        cairo_show_text(cr, text.c_str());
    }
    const content::FontFace& font_;
};

// Each page function starts y at the margin itself, whatever the caller passed, and leaves it
// below the last item. main takes that value as the height of the page.
void layout(Sheet& sheet, cairo_t* cr, const std::string& images, int& y) {
    y = MARGIN;
    sheet.atlas(cr, images + "characters/BOYFRIEND", 200, y);
    sheet.atlas(cr, images + "characters/dad", 220, y);
    sheet.atlas(cr, images + "characters/gf", 200, y);
    sheet.title(cr, "icons", y);
    sheet.images(cr,
                 {images + "icons/icon-bf.png", images + "icons/icon-dad.png", images + "icons/icon-gf.png",
                  images + "icons/icon-face.png", images + "icons/icon-bf-old.png"},
                 120, y);
    sheet.atlas(cr, images + "purpleNOTE_assets", 110, y);
    sheet.atlas(cr, images + "noteSplashes", 110, y);
    sheet.atlas(cr, images + "checkboxThingie", 100, y);
    sheet.atlas(cr, images + "alphabet", 60, y);
    sheet.title(cr, "stage", y);
    sheet.stage(cr, images, y);
}

// Page 2: the later weeks' singers, their icons and story-menu figures.
void layoutCast(Sheet& sheet, cairo_t* cr, const std::string& images, int& y) {
    y = MARGIN;
    for (const char* c : {"bfCar", "bfChristmas", "gfCar", "gfChristmas", "mothkin", "dockhand", "vesper",
                          "tinsel", "tinselHollow", "quelmor"})
        sheet.atlas(cr, images + "characters/" + c, 130, y);
    sheet.title(cr, "icons", y);
    std::vector<std::string> icons;
    // The angry prefect is absent because GenCast writes no icon for him.
    for (const char* i : {"mothkin", "dockhand", "vesper", "tinsel", "tinsel-hollow", "prefect",
                          "prefect-spirit", "quelmor", "bf-pixel"})
        icons.push_back(images + "icons/icon-" + i + ".png");
    sheet.images(cr, icons, 100, y);
    // Only the opponents that GenCast gives a story-menu atlas; the frost-changed shopkeeper and
    // the prefect's other two forms have none.
    for (const char* m :
         {"Menu_Mothkin", "Menu_Dockhand", "Menu_Vesper", "Menu_Tinsel", "Menu_Prefect", "Menu_Quelmor"})
        sheet.atlas(cr, images + "menucharacters/" + m, 110, y);
}

// Page 3: the pixel week (drawn blown up without smoothing) and the dialogue art.
void layoutPixel(Sheet& sheet, cairo_t* cr, const std::string& images, int& y) {
    y = MARGIN;
    // The final true turns smoothing off, so the blocks of the pixel art keep hard edges when
    // scaled.
    for (const char* c : {"bfPixel", "gfPixel", "prefect", "prefectAngry", "prefectSpirit"})
        sheet.atlas(cr, images + "characters/" + c, 150, y, true);
    sheet.title(cr, "pixel UI", y);
    sheet.images(
        cr,
        {images + "pixelUI/purpleNOTE_assets.png", images + "pixelUI/purpleNOTE_assetsENDS.png",
         images + "pixelUI/HURTpurpleNOTE_assets.png", images + "pixelUI/HURTpurpleNOTE_assetsENDS.png"},
        200, y, true);
    std::vector<std::string> words;
    for (const char* w :
         {"sick", "good", "bad", "shit", "combo", "ready", "set", "date", "num0", "num5", "num9"})
        words.push_back(images + "pixelUI/" + w + "-pixel.png");
    sheet.images(cr, words, 90, y, true);
    for (const char* a : {"dojo/pixelUI/dialogueBox-pixel", "dojo/pixelUI/dialogueBox-prefectMad",
                          "dojo/pixelUI/dialogueBox-evil"})
        sheet.atlas(cr, images + a, 130, y, true);
    for (const char* a : {"dojo/prefectPortrait", "dojo/bfPortrait", "dojo/prefectCrazy", "dojo/bgFreaks",
                          "dojo/bgGhouls", "dojo/petals"})
        sheet.atlas(cr, images + a, 110, y, true);
    sheet.images(cr,
                 {images + "dojo/spiritFaceForward.png", images + "dojo/pixelUI/hand_textbox.png",
                  images + "dojo/dojoSky.png", images + "dojo/dojoSchool.png", images + "dojo/dojoStreet.png",
                  images + "dojo/dojoTreesBack.png", images + "dojo/animatedEvilSchool_low.png"},
                 160, y, true);
    // A call has a single height for all its pictures, so this one needs its own to be shown
    // larger.
    sheet.images(cr, {images + "dojo/dojoTrees.png"}, 400, y, true);
    sheet.title(cr, "dialogue", y);
    sheet.atlas(cr, images + "speech_bubble", 120, y);
    for (const char* p : {"bf_portrait", "dad_portrait", "quelmor_portrait"})
        sheet.atlas(cr, images + "dialogue/" + p, 110, y);
}

// Page 4: the later stages' props.
void layoutProps(Sheet& sheet, cairo_t* cr, const std::string& images, int& y) {
    y = MARGIN;
    for (const char* a :
         {"halloween_bg", "convoy/bgConvoy", "convoy/convoyDrive", "convoy/convoyDancer", "gore/noooooo",
          "gore/stupidBlood", "christmas/upperBop", "christmas/bottomBop", "christmas/santa"})
        sheet.atlas(cr, images + a, 140, y);
    // Each call begins a new row, which keeps the pictures of one call together.
    sheet.images(cr,
                 {images + "harbor/sky.png", images + "harbor/city.png", images + "harbor/win2.png",
                  images + "harbor/behindTrain.png", images + "harbor/street.png"},
                 160, y);
    sheet.images(cr,
                 {images + "harbor/train.png", images + "convoy/fastCarLol.png",
                  images + "gore/metalPole.png", images + "gore/coldHeartKiller.png"},
                 160, y);
    sheet.images(cr,
                 {images + "convoy/convoySunset.png", images + "christmas/bgWalls.png",
                  images + "christmas/bgEscalator.png", images + "christmas/christmasTree.png",
                  images + "christmas/fgSnow.png"},
                 160, y);
    sheet.images(cr,
                 {images + "christmas/evilBG.png", images + "christmas/evilTree.png",
                  images + "christmas/evilSnow.png", images + "halloween_bg_low.png"},
                 160, y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenContactSheet <assetsDir> <out.png>\n");
        return 2;
    }
    content::FontFace font(content::boldSansPath());
    if (!font.ok()) return 1;
    const std::string images = std::string(argv[1]) + "/images/";
    Sheet sheet(font);
    // The first page keeps the given name; the later pages are <out>-2.png and on.
    const std::string out = argv[2];
    // Takes off the last four characters, meant for ".png": "art.png" gives "art", and the second
    // page becomes "art-2.png". A name of four characters or fewer is kept whole.
    const std::string stem = out.size() > 4 ? out.substr(0, out.size() - 4) : out;
    using Layout = void (*)(Sheet&, cairo_t*, const std::string&, int&);
    const Layout pages[] = {layout, layoutCast, layoutPixel, layoutProps};
    bool ok = true;
    // Each page runs twice: first without a context to find its height, then on an image of
    // exactly that height. Both runs must take the same steps, or the content would not fit the
    // image. The white fill goes on before the second run, as the items are painted over it.
    for (size_t page = 0; page < std::size(pages); ++page) {
        int height = 0;
        pages[page](sheet, nullptr, images, height);
        cairo_surface_t* img = content::newImage(SHEET_W, height);
        cairo_t* cr = cairo_create(img);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        int y = 0;
        pages[page](sheet, cr, images, y);
        cairo_destroy(cr);
        // The write stands before && ok so that it happens even when an earlier page failed. With
        // the operands swapped, the first failure would skip all later pages. The exit status is 0
        // only when every page was written.
        ok = content::writePng(img, page == 0 ? out : stem + "-" + std::to_string(page + 1) + ".png") && ok;
        cairo_surface_destroy(img);
    }
    return ok ? 0 : 1;
}
