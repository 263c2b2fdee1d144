// GenStagePictures <assetsDir> <outDir>: one 1280 x 720 picture per built-in stage, the props laid
// out where the play screen puts them (position, scroll factor, resizing), the three characters
// placed from the stage file and their character files, the camera at the stage's default zoom
// halfway between the opponent and the player. For looking the stages over; not shipped.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Canvas.hpp"

namespace {

// Composes one still picture per stage from a built-in table of props and the JSON files of the
// stage and its characters. For each stage main estimates the centres of the opponent and the
// player, aims a camera between them, and has a Picture draw props and characters from back to
// front before writing a PNG. Everything drawn passes through Picture::draw, which turns world
// positions into screen positions, so the order of calls alone decides what covers what. A missing
// prop or character is reported and left out, and only a missing stage file makes the exit code
// non-zero.
constexpr int W = 1280, H = 720;

// x, y, w, h are the rectangle in the sheet. fx, fy, fw, fh describe the full frame it was trimmed
// from, with fx and fy zero or negative for a trimmed sprite. `ok` tells a found frame from an
// empty one.
struct Frame {
    int x = 0, y = 0, w = 0, h = 0, fx = 0, fy = 0, fw = 0, fh = 0;
    bool ok = false;
};

// The first frame of an animation prefix in a Sparrow atlas, or the first packer frame.
Frame firstFrame(const std::string& base, const std::string& prefix) {
    Frame f;
    pugi::xml_document doc;
    // The XML is tried first. If it cannot be loaded, or has no matching name, the search goes on
    // to the text file.
    if (doc.load_file((base + ".xml").c_str())) {
        for (auto st : doc.child("TextureAtlas").children("SubTexture")) {
            const std::string name = st.attribute("name").value();
            // Keeps names that begin with the prefix and returns the first in file order, which
            // need not be the lowest frame number. An empty prefix matches any name.
            if (name.rfind(prefix, 0) != 0) continue;
            f = {st.attribute("x").as_int(),
                 st.attribute("y").as_int(),
                 st.attribute("width").as_int(),
                 st.attribute("height").as_int(),
                 st.attribute("frameX").as_int(),
                 st.attribute("frameY").as_int(),
                 st.attribute("frameWidth").as_int(),
                 st.attribute("frameHeight").as_int(),
                 true};
            // Untrimmed entries carry no frame attributes, which read as 0; the full frame is then
            // the rectangle itself. Without this, sizes computed from fw would be zero.
            if (f.fw == 0) f.fw = f.w, f.fh = f.h;
            return f;
        }
    }
    std::ifstream txt(base + ".txt");
    std::string line;
    // Only the first line is read and the prefix plays no part here. A line of the form "name = 0
    // 16 32 48" gives x 0, y 16, w 32, h 48; fewer than four numbers leave `ok` false.
    if (std::getline(txt, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos &&
            std::sscanf(line.c_str() + eq + 1, "%d %d %d %d", &f.x, &f.y, &f.w, &f.h) == 4)
            f.fw = f.w, f.fh = f.h, f.ok = true;
    }
    return f;
}

// The stage table fills this by position, so the order of the fields matters and new ones belong
// at the end. sx and sy are scroll factors: 1 moves with the world, and smaller values lag behind
// the camera as distant things do. Of the three sizing fields a prop normally sets one at most;
// the zeros mean unset.
struct Prop {
    std::string key;  // image key under images/
    double x, y;      // world position
    double sx = 1, sy = 1;
    std::string prefix = "";  // atlas prefix, empty for a still image (or a packer atlas's first frame)
    double widthFactor = 0;   // > 0: width x factor (setGraphicSize + updateHitbox)
    double width = 0;         // > 0: resized to this width
    double scale = 0;         // > 0: scaled about its centre without a new hitbox
    bool behind = true;       // false: drawn in front of the characters
    bool flip = false;
};

// cx and cy are the world point shown at the middle of the picture for things with scroll factor
// 1.
struct Camera {
    double cx, cy, zoom;
};

// Owns the target surface, its cairo context and every sheet loaded for it, and frees them in its
// destructor. Copying is deleted because two copies would free the same handles. One instance
// serves one stage, so the sheets are released before the next stage starts.
class Picture {
public:
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(const std::string& assets, bool pixel) : assets_(assets), pixel_(pixel) {
        img_ = content::newImage(W, H);
        cr_ = cairo_create(img_);
        // Grey fills the picture first and stays visible wherever no prop covers it.
        cairo_set_source_rgb(cr_, 0.5, 0.5, 0.5);
        cairo_paint(cr_);
    }
    ~Picture() {
        for (auto& [k, s] : cache_) cairo_surface_destroy(s);
        cairo_destroy(cr_);
        cairo_surface_destroy(img_);
    }
    void write(const std::string& path) { content::writePng(img_, path); }
    cairo_surface_t* image() { return img_; }

    // Draws a sheet region at world (x, y), scaled by (kx, ky) from its top-left, seen with scroll
    // factor (sx, sy) through camera c.
    void draw(const std::string& key, const Frame* f, double x, double y, double kx, double ky, double sx,
              double sy, const Camera& c, bool flip = false) {
        cairo_surface_t* sheet = load(key);
        if (!sheet) return;
        // The camera's top-left corner at zoom 1, from which the scroll factors take their share.
        const double scrollX = c.cx - W / 2.0, scrollY = c.cy - H / 2.0;
        // Scrolls first, then zooms about the middle of the screen. With cx 840, scrollX is 200; a
        // prop at x -600 with factor 0.9 and zoom 0.9 lands at (-600 - 180 - 640) x 0.9 + 640 =
        // -638.
        const double screenX = (x - scrollX * sx - W / 2.0) * c.zoom + W / 2.0;
        const double screenY = (y - scrollY * sy - H / 2.0) * c.zoom + H / 2.0;
        // The matching restore drops the transform and the clip, which would otherwise add up from
        // one prop to the next.
        cairo_save(cr_);
        cairo_translate(cr_, screenX, screenY);
        cairo_scale(cr_, kx * c.zoom, ky * c.zoom);
        const int fullW = f ? f->fw : cairo_image_surface_get_width(sheet);
        // Mirrors within the full frame's width, so the picture keeps its place: x becomes fullW -
        // x. Scaling by -1 alone would throw it to the left of its position.
        if (flip) cairo_translate(cr_, fullW, 0), cairo_scale(cr_, -1, 1);
        if (f) {
            // Puts the trimmed rectangle back where it sat in its full frame and clips to it,
            // since the paint below would otherwise show the neighbouring sprites too. With fx -10
            // and x 300 the sheet's origin goes to -290, so its column 300 falls on column 10 of
            // the frame.
            cairo_rectangle(cr_, -f->fx, -f->fy, f->w, f->h);
            cairo_clip(cr_);
            cairo_set_source_surface(cr_, sheet, -f->fx - f->x, -f->fy - f->y);
        } else {
            cairo_set_source_surface(cr_, sheet, 0, 0);
        }
        // The filter belongs to the current source, so it has to be set after the source is
        // chosen. Nearest keeps the edges of enlarged pixel art hard.
        cairo_pattern_set_filter(cairo_get_source(cr_), pixel_ ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    void prop(const Prop& p, const Camera& c) {
        Frame f;
        const std::string base = assets_ + "/images/" + p.key;
        // A text file beside the image marks a packer atlas even if no prefix is given. Otherwise
        // an empty prefix means the whole image is one still picture.
        const bool atlas = !p.prefix.empty() || std::filesystem::exists(base + ".txt");
        if (atlas) {
            f = firstFrame(base, p.prefix);
            if (!f.ok) {
                std::fprintf(stderr, "%s: no frame \"%s\"\n", p.key.c_str(), p.prefix.c_str());
                return;
            }
        }
        cairo_surface_t* sheet = load(p.key);
        if (!sheet) return;
        // Uses the full frame and not the trimmed rectangle, so sizes do not depend on how tightly
        // a sprite was packed.
        const double w = atlas ? f.fw : cairo_image_surface_get_width(sheet);
        const double h = atlas ? f.fh : cairo_image_surface_get_height(sheet);
        double k = 1, x = p.x, y = p.y;
        // The new width is cut to whole pixels and k is taken from it, which keeps the aspect
        // ratio: a sheet 333 wide with factor 0.85 becomes 283 wide and k is about 0.8498. The
        // top-left corner stays put.
        if (p.widthFactor > 0) k = std::floor(w * p.widthFactor) / w;
        if (p.width > 0) k = std::floor(p.width) / w;
        // Grows about the centre, so the corner moves out by half the added size: a frame 100 wide
        // at scale 6 shifts 250 to the left. Being last, this overrides the k of the two lines
        // above.
        if (p.scale > 0) k = p.scale, x -= w * (k - 1) / 2, y -= h * (k - 1) / 2;
        draw(p.key, atlas ? &f : nullptr, x, y, k, k, p.sx, p.sy, c, p.flip);
    }

    // A character from its file at a stage anchor; returns the frame's centre in the world.
    void character(const std::string& name, double ax, double ay, const Camera& c, bool flip) {
        std::ifstream in(assets_ + "/characters/" + name + ".json");
        // The false argument turns parse exceptions off, so a missing or malformed file gives a
        // value that is not an object and ends up in the message below.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) {
            std::fprintf(stderr, "%s: no character file\n", name.c_str());
            return;
        }
        std::string prefix;
        // An "idle" or "danceLeft" entry replaces whatever was found before, and the last such
        // entry wins. "firstDeath" counts only while nothing has been found, so it serves
        // characters that have neither of the other two.
        for (const auto& a : j["animations"])
            if (a["anim"] == "idle" || a["anim"] == "danceLeft" ||
                (prefix.empty() && a["anim"] == "firstDeath"))
                prefix = a["name"];
        const std::string image = j["image"];
        const Frame f = firstFrame(assets_ + "/images/" + image, prefix);
        if (!f.ok) {
            std::fprintf(stderr, "%s: no frame \"%s\"\n", name.c_str(), prefix.c_str());
            return;
        }
        const double scale = j["scale"];
        // The anchor comes from the stage file and the offset from the character file. Comparing
        // the two flags with != makes them cancel out: a sheet marked flip_x is mirrored unless
        // the caller asks for a flip as well.
        draw(image, &f, ax + j["position"][0].get<double>(), ay + j["position"][1].get<double>(), scale,
             scale, 1, 1, c, flip != j["flip_x"].get<bool>());
    }

private:
    // Returns a sheet that the cache owns, so callers must not destroy it. A prop used several
    // times, like the lamp or the dancers, is read from disk once; failures are not remembered and
    // are reported at each use.
    cairo_surface_t* load(const std::string& key) {
        for (auto& [k, s] : cache_)
            if (k == key) return s;
        cairo_surface_t* s =
            cairo_image_surface_create_from_png((assets_ + "/images/" + key + ".png").c_str());
        // Cairo returns a surface in an error state instead of null, so the status has to be asked
        // for.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s: no image\n", key.c_str());
            cairo_surface_destroy(s);
            return nullptr;
        }
        cache_.push_back({key, s});
        return s;
    }

    std::string assets_;
    bool pixel_;
    cairo_surface_t* img_;
    cairo_t* cr_;
    std::vector<std::pair<std::string, cairo_surface_t*>> cache_;
};

// `props` is in drawing order, farthest first. `id` names both the stage file to read and the
// picture to write.
struct Stage {
    std::string id;
    std::vector<Prop> props;
    std::string bf, gf, dad;
};

std::vector<Stage> stages() {
    // 2400. Layers whose images differ in width are resized to it or to a fraction of it, such as
    // 1920 for the back row of trees.
    const double pixelW = std::floor(400 * 6.0);  // the school layers' common width
    std::vector<Stage> v;
    // The second lamp spells out two zeros for width and scale only to reach the last two fields,
    // which keep it behind the characters and mirror it.
    v.push_back({"stage",
                 {{"stageback", -600, -200, 0.9, 0.9},
                  {"stagefront", -650, 600, 0.9, 0.9, "", 1.1},
                  {"stage_light", -125, -100, 0.9, 0.9, "", 1.1},
                  {"stage_light", 1225, -100, 0.9, 0.9, "", 1.1, 0, 0, true, true},
                  {"stagecurtains", -500, -300, 1.3, 1.3, "", 0.9}},
                 "bf",
                 "gf",
                 "dad"});
    // Keys are joined onto images/, so the ".." steps out of that folder to reach the shared one.
    v.push_back({"cave",
                 {{"../shared/images/sky", 100, 0, 0.9, 0.9}, {"../shared/images/cave", -240, -40}},
                 "bf",
                 "gf",
                 "quelmor"});
    v.push_back({"spooky", {{"halloween_bg", -200, -100, 1, 1, "halloweem bg0"}}, "bf", "gf", "mothkin"});
    // Scroll factors grow from 0.1 for the sky to the default of 1 for the train and the street,
    // which gives the depth.
    v.push_back({"harbor",
                 {{"harbor/sky", -100, 0, 0.1, 0.1},
                  {"harbor/city", -10, 0, 0.3, 0.3, "", 0.85},
                  {"harbor/win1", -10, 0, 0.3, 0.3, "", 0.85},
                  {"harbor/behindTrain", -40, 50},
                  {"harbor/train", 200, 360},
                  {"harbor/street", -40, 50}},
                 "bf",
                 "gf",
                 "dockhand"});
    // The dancers are one sheet drawn five times, 370 apart. They share the factor 0.4 with the
    // vehicle under them, so they stay on it wherever the camera is.
    v.push_back({"convoy",
                 {{"convoy/convoySunset", -120, -50, 0.1, 0.1},
                  {"convoy/bgConvoy", -150, 480, 0.4, 0.4, "background convoy pink"},
                  {"convoy/convoyDancer", 130, 80, 0.4, 0.4, "bg dancer sketch PINK"},
                  {"convoy/convoyDancer", 500, 80, 0.4, 0.4, "bg dancer sketch PINK"},
                  {"convoy/convoyDancer", 870, 80, 0.4, 0.4, "bg dancer sketch PINK"},
                  {"convoy/convoyDancer", 1240, 80, 0.4, 0.4, "bg dancer sketch PINK"},
                  {"convoy/convoyDancer", 1610, 80, 0.4, 0.4, "bg dancer sketch PINK"},
                  {"gore/metalPole", 300, 220, 0.4, 0.4},
                  {"gore/coldHeartKiller", 120, 140, 0.4, 0.4},
                  {"gore/noooooo", 340, 90, 0.4, 0.4, "Henchmen on rail"},
                  {"convoy/fastCarLol", 200, 200},
                  // The girlfriend stands behind the convoy: the picture draws it in front of her.
                  {"convoy/convoyDrive", -120, 550, 1, 1, "Convoy stage", 0, 0, 0, false}},
                 "bf-car",
                 "gf-car",
                 "vesper"});
    // The lower crowd's factor of 1 leaves its size as it is.
    v.push_back({"mall",
                 {{"christmas/bgWalls", -1000, -500, 0.2, 0.2, "", 0.8},
                  {"christmas/upperBop", -240, -90, 0.33, 0.33, "Upper Crowd Bob", 0.85},
                  {"christmas/bgEscalator", -1100, -600, 0.3, 0.3, "", 0.9},
                  {"christmas/christmasTree", 370, -250, 0.4, 0.4},
                  {"christmas/bottomBop", -300, 140, 0.9, 0.9, "Bottom Level Boppers Idle", 1},
                  {"christmas/fgSnow", -600, 700},
                  {"christmas/santa", -840, 150, 1, 1, "santa idle in fear"}},
                 "bf-christmas",
                 "gf-christmas",
                 "tinsel"});
    v.push_back({"mallEvil",
                 {{"christmas/evilBG", -400, -500, 0.2, 0.2, "", 0.8},
                  {"christmas/evilTree", 300, -300, 0.2, 0.2},
                  {"christmas/evilSnow", -200, 700}},
                 "bf-christmas",
                 "gf-christmas",
                 "tinsel-hollow"});
    // Most layers give a target width, but the group at the end gives a factor of 6.
    v.push_back({"school",
                 {{"dojo/dojoSky", 0, 0, 0.1, 0.1, "", 0, pixelW},
                  {"dojo/dojoSchool", -200, 0, 0.6, 0.9, "", 0, pixelW},
                  {"dojo/dojoStreet", -200, 0, 0.95, 0.95, "", 0, pixelW},
                  {"dojo/dojoTreesBack", -30, 130, 0.9, 0.9, "", 0, std::floor(pixelW * 0.8)},
                  {"dojo/dojoTrees", -580, -800, 0.85, 0.85, "", 0, std::floor(pixelW * 1.4)},
                  {"dojo/petals", -200, -40, 0.85, 0.85, "PETALS ALL", 0, pixelW},
                  {"dojo/bgFreaks", -100, 190, 0.9, 0.9, "BG girls group", 6}},
                 "bf-pixel",
                 "gf-pixel",
                 "prefect"});
    // The school is scaled about its centre, so its position refers to the unscaled frame, while
    // the ghouls keep their top-left corner and grow to the right and down.
    v.push_back({"schoolEvil",
                 {{"dojo/animatedEvilSchool", 400, 200, 0.8, 0.9, "background 2", 0, 0, 6},
                  {"dojo/bgGhouls", -100, 190, 0.9, 0.9, "BG freaks glitch instance", 6}},
                 "bf-pixel",
                 "gf-pixel",
                 "prefect-spirit"});
    return v;
}

// Where a character's frame centre lands, for aiming the camera.
void centreOf(const std::string& assets, const std::string& name, double ax, double ay, double& cx,
              double& cy) {
    std::ifstream in(assets + "/characters/" + name + ".json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    // Set before the check, so a character without a usable file still gives the camera a point to
    // aim at. The message about it comes later, when the character is drawn.
    cx = ax, cy = ay;
    if (!j.is_object()) return;
    const double scale = j["scale"];
    const bool pixel = scale > 1;
    // The centre is an estimate that does not look at the image: 230 from the corner for normal
    // characters and 35 sheet pixels for enlarged ones, which makes 210 at scale 6.
    cx = ax + j["position"][0].get<double>() + (pixel ? 35 * scale : 230);
    cy = ay + j["position"][1].get<double>() + (pixel ? 35 * scale : 230);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: GenStagePictures <assetsDir> <outDir>\n");
        return 2;
    }
    const std::string assets = argv[1], out = argv[2];
    std::filesystem::create_directories(out);
    int status = 0;
    for (const auto& s : stages()) {
        std::ifstream in(assets + "/stages/" + s.id + ".json");
        const auto file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_object()) {
            std::fprintf(stderr, "%s: no stage file\n", s.id.c_str());
            status = 1;
            // The remaining stages are still drawn, and the exit code records the failure.
            continue;
        }
        // Chooses the image filter for the whole picture, characters included.
        const bool pixel = file["isPixelStage"].get<bool>();
        Picture pic(assets, pixel);
        const double bx = file["boyfriend"][0], by = file["boyfriend"][1];
        const double gx = file["girlfriend"][0], gy = file["girlfriend"][1];
        const double dx = file["opponent"][0], dy = file["opponent"][1];
        double c1x, c1y, c2x, c2y;
        centreOf(assets, s.dad, dx, dy, c1x, c1y);
        centreOf(assets, s.bf, bx, by, c2x, c2y);
        // The midpoint of the two centres: 330 and 1000 put the camera at 665. Both centres must
        // be known before anything is drawn, because every position on screen depends on the
        // camera.
        const Camera cam{(c1x + c2x) / 2, (c1y + c2y) / 2, file["defaultZoom"].get<double>()};
        for (const auto& p : s.props)
            if (p.behind) pic.prop(p, cam);
        // Drawn between the two passes over the props, so those marked as not behind cover her but
        // not the two singers, who follow last.
        pic.character(s.gf, gx, gy, cam, false);
        for (const auto& p : s.props)
            if (!p.behind) pic.prop(p, cam);
        pic.character(s.dad, dx, dy, cam, false);
        pic.character(s.bf, bx, by, cam, false);
        pic.write(out + "/" + s.id + ".png");
    }
    return status;
}
