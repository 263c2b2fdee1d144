// GenCast <assetsDir>: the opponents of the weeks after the first (atlases, health icons and
// story-menu characters), the headline opponent's sheet the preload screen caches, and the
// pixel week's opponents. Every opponent shares one frame size and anchor, so its character file
// needs no per-animation offsets.
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "AtlasBuilder.hpp"
#include "Canvas.hpp"
#include "Cast.hpp"
#include "Figure.hpp"

namespace {

using content::Character;
using content::Eyes;
using content::Look;
using content::PI;
using content::Pose;
using content::Rgb;

struct Opponent {
    std::string name;   // character and icon name
    std::string sheet;  // atlas under images/characters/
    std::string menu;   // story-menu atlas under images/menucharacters/, empty for none
    Look look;
    Pose idle;
    double pixel = 0;
};

Look base(uint32_t skin, uint32_t hair, uint32_t top, uint32_t sleeve, uint32_t legs, uint32_t shoes,
          uint32_t eyes, double size) {
    Look l;
    l.skin = Rgb::hex(skin), l.hair = Rgb::hex(hair), l.top = Rgb::hex(top), l.sleeve = Rgb::hex(sleeve);
    l.legs = Rgb::hex(legs), l.shoes = Rgb::hex(shoes), l.eyeColour = Rgb::hex(eyes);
    l.size = size, l.faceSide = 1;
    return l;
}

std::vector<Opponent> opponents() {
    std::vector<Opponent> v;
    Pose arms;  // one hand on the hip, the microphone held low
    arms.armL = -0.3, arms.elbowL = 2.3, arms.armR = 0.2, arms.elbowR = -0.2, arms.mouth = 0.05;

    // Week 2: a pale, moth-haired night creature.
    Look moth = base(0xE8E0F5, 0xF5F5FF, 0x4B4060, 0x3E3452, 0x2A2438, 0x1A1522, 0xFFB300, 1.1);
    moth.longHair = true;
    v.push_back({"mothkin", "characters/mothkin", "Menu_Mothkin", moth, arms});
    // Week 3: a broad dock worker in a watch cap.
    Look dock = base(0xC98E62, 0x2A1A10, 0xE8E8E8, 0x1F3A5F, 0x3A4A5E, 0x3B2A1A, 0x1B3B6F, 1.25);
    dock.hasCap = true, dock.cap = Rgb::hex(0x1F3A5F);
    Pose dockIdle = arms;
    dockIdle.armL = -0.5, dockIdle.elbowL = 2.6;
    v.push_back({"dockhand", "characters/dockhand", "Menu_Dockhand", dock, dockIdle});
    // Week 4: the convoy's leader in a magenta dress.
    Look vesper = base(0xF2D0C0, 0x101018, 0xC2185B, 0x2A2A2A, 0x6B1030, 0x101010, 0xC2185B, 1.15);
    vesper.longHair = true, vesper.dress = true;
    v.push_back({"vesper", "characters/vesper", "Menu_Vesper", vesper, arms});
    // Week 5: the mall's cheerful old shopkeeper, and what the frost makes of him.
    Look tinsel = base(0xF5C9A8, 0xF0F0F0, 0x2E7D32, 0x2E7D32, 0x5D4037, 0x212121, 0x3E2723, 1.2);
    tinsel.hasCap = true, tinsel.cap = Rgb::hex(0xC8102E);
    v.push_back({"tinsel", "characters/tinsel", "Menu_Tinsel", tinsel, arms});
    Look hollow = base(0xB0BEC5, 0x90A4AE, 0x1B3022, 0x1B3022, 0x263238, 0x101010, 0xFF1744, 1.3);
    hollow.hasCap = true, hollow.cap = Rgb::hex(0x4A0010);
    Pose hollowIdle = arms;
    hollowIdle.frown = true, hollowIdle.lean = 0.08;
    v.push_back({"tinsel-hollow", "characters/tinselHollow", "", hollow, hollowIdle});
    // Week 6 (pixel): the school prefect, angry, and as a spirit.
    Look prefect = base(0xFFE0C0, 0xF2C94C, 0x1A237E, 0x1A237E, 0x37474F, 0x3E2723, 0x1565C0, 1.0);
    v.push_back({"prefect", "characters/prefect", "Menu_Prefect", prefect, arms, 6});
    Pose angry = arms;
    angry.frown = true, angry.eyes = Eyes::Wide;
    v.push_back({"prefect-angry", "characters/prefectAngry", "", prefect, angry, 6});
    Look spirit = base(0xC8F7FF, 0x8B0000, 0x263238, 0x263238, 0x101820, 0x000000, 0xFF0000, 1.1);
    spirit.longHair = true;
    Pose spiritIdle = arms;
    spiritIdle.frown = true, spiritIdle.eyes = Eyes::Wide;
    v.push_back({"prefect-spirit", "characters/prefectSpirit", "", spirit, spiritIdle, 6});
    // Week 7: the one the game is named after, robed and tall.
    Look quelmor = base(0x6A5A8C, 0x0D0D1A, 0x2B0F3F, 0x3A1552, 0x1A0A26, 0x0D0D0D, 0x76FF03, 1.35);
    quelmor.longHair = true, quelmor.dress = true;
    Pose qIdle = arms;
    qIdle.armL = -0.6, qIdle.elbowL = -0.6;
    v.push_back({"quelmor", "characters/quelmor", "Menu_Quelmor", quelmor, qIdle});
    return v;
}

// One frame size for every opponent: room for the tallest with its arms up.
Character frameOf(const Opponent& o) {
    Character c{o.look, o.idle, 520, 640, 260, 625};
    c.pixel = o.pixel;
    return c;
}

void opponentAtlas(const std::string& images, const std::string& shared, const Opponent& o) {
    const Character c = frameOf(o);
    content::AtlasBuilder atlas(true);
    const Pose& i = c.idle;
    const std::string p = o.name + " ";
    content::addAnim(atlas, c, p + "idle", 12, [&](int f, int n) { return content::idleFrame(i, f, n); });
    const char* names[4] = {"left", "down", "up", "right"};
    for (int d = 0; d < 4; ++d) {
        content::addAnim(atlas, c, p + "sing " + names[d], 5,
                         [&, d](int f, int n) { return content::singFrame(i, content::Dir(d), f, n); });
        // The alternative sing: the same reach with the eyes shut, for alt-animation sections.
        content::addAnim(atlas, c, p + "alt " + names[d], 5, [&, d](int f, int n) {
            Pose q = content::singFrame(i, content::Dir(d), f, n);
            q.eyes = Eyes::Closed, q.mouth = 1;
            return q;
        });
    }
    content::addAnim(atlas, c, p + "hey", 6, [&](int f, int n) {
        Pose q = i;
        q.armR = 2.7, q.elbowR = 0.3, q.mouth = 0.7, q.eyes = Eyes::Closed;
        q.y = -10 * std::sin(PI * content::progress(f, n));
        return q;
    });
    atlas.write(images + o.sheet);
    // The preload screen caches the headline opponent's sheet from the shared library.
    if (o.name == "quelmor") atlas.write(shared + o.sheet);
}

void menuAtlas(const std::string& images, const Opponent& o) {
    if (o.menu.empty()) return;
    Character c = frameOf(o);
    c.pixel = 0;  // the story menu is not a pixel screen
    c.look.size *= 0.9;
    content::AtlasBuilder atlas(true);
    content::addAnim(atlas, c, o.name + " menu idle", 12,
                     [&](int f, int n) { return content::idleFrame(c.idle, f, n); });
    atlas.write(images + "menucharacters/" + o.menu);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenCast <assetsDir>\n");
        return 2;
    }
    const std::string images = std::string(argv[1]) + "/images/";
    const std::string shared = std::string(argv[1]) + "/shared/images/";
    const auto cast = opponents();
    std::vector<std::thread> jobs;
    for (const auto& o : cast) {
        jobs.emplace_back([&images, &shared, &o] {
            opponentAtlas(images, shared, o);
            menuAtlas(images, o);
            // The pixel prefect's angry form shares the prefect's icon.
            if (o.name != "prefect-angry")
                content::icon(images + "icons/icon-" + o.name + ".png", o.look, o.pixel > 0);
        });
    }
    for (auto& j : jobs) j.join();
    return 0;
}
