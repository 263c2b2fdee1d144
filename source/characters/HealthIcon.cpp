/*
 * Turns an icon name into a two-frame image and keeps the icon beside a followed sprite. The
 * constructor, swapOldIcon and script calls all go through changeIcon, which finds the image,
 * loads it and records the name in charName, so that a repeated request does no work. update then
 * places the icon each frame while the followed sprite lives.
 */
#include "characters/HealthIcon.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// Gap between a followed text and its icon, and how far the icon sits above the text's top, in
// pixels: the icon is taller than a menu line and is centred on it by eye.
constexpr double TRACKER_GAP_X = 10;
constexpr double TRACKER_RAISE_Y = 30;
}  // namespace

HealthIcon::HealthIcon(const std::string& name, bool isPlayer_) : FlxSprite(0, 0) {
    registerMembers();
    const std::string shown = name.empty() ? "bf" : name;
    isOldIcon = shown == "bf-old";
    isPlayer = isPlayer_;
    // isPlayer must be set by now, since changeIcon passes it on as the animation's flip flag.
    changeIcon(shown);
    scrollFactor.set(0, 0);
}

void HealthIcon::changeIcon(const std::string& name) {
    if (name == charName) return;

    std::string file = "icons/" + name;
    // "dad" tries icons/dad, then icons/icon-dad, then icons/icon-face; the next line tests
    // whichever path this one left.
    if (!Paths::fileExists("images/" + file + ".png", AssetType::IMAGE)) file = "icons/icon-" + name;
    if (!Paths::fileExists("images/" + file + ".png", AssetType::IMAGE)) file = "icons/icon-face";

    if (auto graphic = Paths::image(file)) {
        loadGraphic(graphic, true, FRAME_SIZE, FRAME_SIZE);
        // Frame rate 0: the icon stays on the frame the owner sets.
        animation.add(name, {0, 1}, 0, false, isPlayer);
        animation.play(name);
    }
    charName = name;

    antialiasing = ClientPrefs::globalAntialiasing;
    // The suffix is tested on the name asked for, so a "-pixel" name that fell back to the face
    // icon is also drawn unsmoothed.
    if (name.ends_with("-pixel")) antialiasing = false;
}

void HealthIcon::swapOldIcon() {
    isOldIcon = !isOldIcon;
    changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::update(double elapsed) {
    FlxSprite::update(elapsed);
    // An expired or unset tracker leaves the icon where it is. A text at x 100, y 50 and 200 wide
    // puts it at 310, 20.
    if (auto tracker = sprTracker.lock())
        setPosition(tracker->x + tracker->width + TRACKER_GAP_X, tracker->y - TRACKER_RAISE_Y);
}

void HealthIcon::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<HealthIcon>("HealthIcon")
            .parent("FlxSprite")
            .field("sprTracker", &HealthIcon::sprTracker)
            .field("isOldIcon", &HealthIcon::isOldIcon)
            .field("isPlayer", &HealthIcon::isPlayer)
            .field("char", &HealthIcon::charName)
            .method("changeIcon",
                    [](HealthIcon& icon, const std::vector<Value>& a) {
                        icon.changeIcon(a.empty() ? std::string() : a[0].toString());
                    })
            .method("getCharacter",
                    [](HealthIcon& icon, const std::vector<Value>&) { return Value(icon.charName); })
            .method("swapOldIcon", [](HealthIcon& icon, const std::vector<Value>&) { icon.swapOldIcon(); });
        return true;
    }();
    (void)registered;
}
