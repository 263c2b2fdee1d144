/*
 * Lays out the achievement banner and runs its life as a chain of two tweens on the group's alpha.
 * The constructor builds the members and starts the fade in, whose completion creates the fade
 * out, whose completion calls onFinish. alphaTween follows whichever tween is current, so destroy
 * and the destructor can cancel it. show rejects unknown ids before building a banner, and
 * registerMembers opens two of the fields to scripts.
 */
#include "play/AchievementObject.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "core/FlxState.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxText.hpp"
#include "play/Achievements.hpp"
#include "reflect/ClassBuilder.hpp"
#include "tween/FlxTween.hpp"
#include "tween/NumTween.hpp"

namespace {
constexpr double BOX_X = 60;
constexpr double BOX_Y = 50;
// The box fits its contents: a 100-pixel icon with 10 above and below makes 120, and the texts run
// from x = 190 to 470, 10 short of the right edge at 480.
constexpr int BOX_WIDTH = 420;
constexpr int BOX_HEIGHT = 120;
constexpr double ICON_INSET = 10;
constexpr double TEXT_GAP = 20;      // icon to texts
constexpr double NAME_DROP = 16;     // icon top to the name
constexpr double LINE_SPACING = 32;  // name to description
constexpr double TEXT_WIDTH = 280;
constexpr int TEXT_SIZE = 16;
}  // namespace

AchievementObject::AchievementObject(const std::string& id, std::shared_ptr<FlxCamera> camera)
    : FlxSpriteGroup(0, 0) {
    ClientPrefs::saveSettings();

    const int index = Achievements::getAchievementIndex(id);
    const AchievementRow* row = index >= 0 ? &Achievements::achievementsStuff[index] : nullptr;
    if (!row) Log::trace("AchievementObject: no achievement \"" + id + "\"; the banner stays empty");

    auto background = std::make_shared<FlxSprite>(BOX_X, BOX_Y);
    background->makeGraphic(BOX_WIDTH, BOX_HEIGHT, FlxColor::BLACK);
    background->scrollFactor.set(0, 0);

    auto icon = std::make_shared<FlxSprite>(background->x + ICON_INSET, background->y + ICON_INSET);
    if (auto grid = Paths::image("achievementgrid")) {
        icon->loadGraphic(grid, true, ICON_CELL, ICON_CELL);
        // The table index doubles as the cell number, so the grid's cells must keep the order of
        // the achievement rows.
        icon->animation.add("icon", {index}, 0, false, false);
        icon->animation.play("icon");
    } else {
        // Without the grid the icon's place stays empty, so the texts keep theirs.
        icon->makeGraphic(ICON_CELL, ICON_CELL, FlxColor::TRANSPARENT);
    }
    icon->scrollFactor.set(0, 0);
    // 150 * 2/3 = 100. updateHitbox must follow before the texts are placed, because the name's x
    // uses icon->width: 70 + 100 + 20 = 190.
    icon->setGraphicSize(Std::toInt(icon->width * (2.0 / 3.0)));
    icon->updateHitbox();
    icon->antialiasing = ClientPrefs::globalAntialiasing;

    auto name = std::make_shared<FlxText>(icon->x + icon->width + TEXT_GAP, icon->y + NAME_DROP, TEXT_WIDTH,
                                          row ? row->name : "", TEXT_SIZE);
    name->setFormat(Paths::font("vcr.ttf"), TEXT_SIZE, FlxColor::WHITE, FlxTextAlign::LEFT);
    name->scrollFactor.set(0, 0);

    auto description = std::make_shared<FlxText>(name->x, name->y + LINE_SPACING, TEXT_WIDTH,
                                                 row ? row->description : "", TEXT_SIZE);
    description->setFormat(Paths::font("vcr.ttf"), TEXT_SIZE, FlxColor::WHITE, FlxTextAlign::LEFT);
    description->scrollFactor.set(0, 0);

    add(background);
    add(name);
    add(description);
    add(icon);

    // The group passes its own scroll factor on to the members.
    scrollFactor.set(0, 0);
    if (camera) cameras = {camera};
    // Transparent from the start, so the banner cannot show at full strength before the first
    // tween step.
    alpha = 0;
    syncMembers();
    startFades();
}

AchievementObject::~AchievementObject() {
    // The fades call back into this object.
    if (alphaTween) alphaTween->cancel();
}

// onFinish comes 0.5 + 2.5 + 0.5 = 3.5 s after the start. The callbacks hold a plain `this`, so
// alphaTween must be replaced at each stage for a cancel to reach the running tween.
void AchievementObject::startFades() {
    TweenOptions fadeIn;
    fadeIn.onComplete = [this](FlxTween&) {
        TweenOptions fadeOut;
        fadeOut.startDelay = HOLD_SECONDS;
        fadeOut.onComplete = [this](FlxTween&) {
            // Cleared before onFinish runs, so a destroy called from there finds no tween to
            // cancel.
            alphaTween = nullptr;
            // The owner may destroy the banner from here; nothing of it is touched afterwards.
            if (onFinish) {
                // Calls a copy, because the callback may destroy the banner or replace onFinish
                // while it is still running.
                auto finish = onFinish;
                finish();
            }
        };
        alphaTween = FlxTween::num(1, 0, FADE_SECONDS, fadeOut, [this](double value) { alpha = value; });
    };
    alphaTween = FlxTween::num(0, 1, FADE_SECONDS, fadeIn, [this](double value) { alpha = value; });
}

void AchievementObject::destroy() {
    if (alphaTween) {
        alphaTween->cancel();
        alphaTween = nullptr;
    }
    FlxSpriteGroup::destroy();
}

std::shared_ptr<AchievementObject> AchievementObject::show(FlxState& owner, const std::string& id,
                                                           std::shared_ptr<FlxCamera> camera,
                                                           std::function<void()> onFinish) {
    // Checked before construction, since the constructor already saves the settings and would
    // build an empty banner.
    if (Achievements::getAchievementIndex(id) < 0) {
        Log::trace("AchievementObject: no achievement \"" + id + "\"; no banner shown");
        return nullptr;
    }
    auto banner = std::make_shared<AchievementObject>(id, std::move(camera));
    banner->onFinish = std::move(onFinish);
    owner.add(banner);
    Log::trace("Giving achievement " + id);
    return banner;
}

void AchievementObject::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<AchievementObject>("AchievementObject")
            .parent("FlxSpriteGroup")
            .property(
                "onFinish",
                [](AchievementObject& banner) -> Value {
                    if (!banner.onFinish) return Value();
                    // The script gets a wrapper around a copy: it ignores its arguments and keeps
                    // calling the old callback after onFinish is replaced.
                    auto fn = banner.onFinish;
                    return Value::function([fn](std::vector<Value>) {
                        fn();
                        return Value();
                    });
                },
                [](AchievementObject& banner, Value v) {
                    // A value that is not a function clears the callback.
                    if (v.isFunction())
                        banner.onFinish = [v] { v.call(); };
                    else
                        banner.onFinish = nullptr;
                })
            // Tweens are no script objects: scripts can only see whether one runs.
            .property("alphaTween", [](AchievementObject& banner) { return banner.alphaTween != nullptr; });
        return true;
    }();
    (void)registered;
}
