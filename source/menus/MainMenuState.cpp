/*
 * Shows the main menu and carries the player's choice to the next screen. create sets up two
 * cameras, the pictures, one sprite per menu entry and the version lines, and may hand out a
 * time-based achievement. update moves the selection until selectedSomethin is set, which stops
 * all further input. An accepted entry, apart from the donation link, flickers first, and only
 * when that ends does choose switch the screen by the entry's id. The credits entry plays a video
 * and relies on a timer to come back.
 */
#include "menus/MainMenuState.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "menus/AchievementsMenuState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/AchievementObject.hpp"
#include "play/Achievements.hpp"
#include "startup/ApplicationMain.hpp"
#include "tween/FlxEase.hpp"
#include "tween/FlxFlicker.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "video/MP4Handler.hpp"

// Checked at compile time, so a page with another scheme stops the build instead of reaching the
// browser call.
static_assert(MainMenuState::DONATE_PAGE.substr(0, 8) == "https://", "the donation page is an https page");

namespace {
constexpr double BG_X = 150;
constexpr double BG_SCALE = 0.75;
constexpr double ITEM_X = 30;
constexpr double ITEM_TOP = 160;
constexpr double ITEM_SPACING = 100;
constexpr double ITEM_SCALE = 0.9;
constexpr double ITEM_FPS = 24;
// The selected item is drawn this share of its frame height higher.
constexpr double SELECTED_LIFT = 0.15;
constexpr double FADE_SECONDS = 0.4;
constexpr double FLICKER_SECONDS = 1.0;
constexpr double FLICKER_INTERVAL = 0.06;
constexpr double MUSIC_RISE_PER_SECOND = 0.5;
constexpr double MUSIC_FADE_SECONDS = 4;
constexpr double MUSIC_VOLUME = 0.7;
constexpr int VERSION_SIZE = 16;
constexpr int ACHIEVEMENT_WEEKDAY = 5;  // Sunday = 0
constexpr int ACHIEVEMENT_HOUR = 18;
const char* const WEEKDAY_ACHIEVEMENT = "midweek_groove_play";

// A clock set in localTime takes precedence, which allows the date check in create to run for a
// chosen moment. Otherwise localtime_r fills the local struct rather than a shared static one.
std::tm nowLocal() {
    if (MainMenuState::localTime) return MainMenuState::localTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}
}  // namespace

void MainMenuState::create() {
    DiscordClient::changePresence("In the Menus", std::nullopt);

    camGame = std::make_shared<FlxCamera>();
    camAchievement = std::make_shared<FlxCamera>();
    camAchievement->bgColor = 0x00000000;
    // reset makes camGame the base camera, and the second camera is added after it so that it
    // draws on top. Its clear background lets the menu show through, and false keeps it from being
    // a default target, so only objects assigned to it appear there.
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camAchievement, false);

    auto bg = std::make_shared<FlxSprite>(BG_X, 0);
    if (auto graphic = Paths::image("quelmor/mmenu/Edited_Menu", "shared")) bg->loadGraphic(graphic);
    bg->setGraphicSize(std::trunc(bg->width * BG_SCALE));
    // Resizing changes only the scale; updateHitbox then brings the sprite's size and offset in
    // line with it.
    bg->updateHitbox();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    auto vignette = std::make_shared<FlxSprite>();
    if (auto graphic = Paths::image("quelmor/mmenu/menu_vignette", "shared")) vignette->loadGraphic(graphic);
    vignette->setGraphicSize(std::trunc(vignette->width));
    vignette->updateHitbox();
    vignette->antialiasing = ClientPrefs::globalAntialiasing;
    add(vignette);

    menuItems = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(menuItems);
    const int n = static_cast<int>(optionShit.size());
    for (int i = 0; i < n; ++i) {
        const std::string& id = optionShit[static_cast<size_t>(i)];
        // Up to four entries start at 160 and stand 100 apart. Every further entry moves the whole
        // list up by 80, so six entries start at 160 - 160 = 0.
        auto item =
            std::make_shared<FlxSprite>(ITEM_X, ITEM_TOP - 80.0 * (std::max(n, 4) - 4) + ITEM_SPACING * i);
        if (auto frames = Paths::getSparrowAtlas("mainmenu/menu_" + id)) item->setFrames(frames);
        item->animation.addByPrefix("idle", id + " basic", ITEM_FPS);
        item->animation.addByPrefix("selected", id + " white", ITEM_FPS);
        item->animation.play("idle");
        // The ID ties the sprite to its place in optionShit; changeItem and update compare it with
        // curSelected.
        item->ID = i;
        menuItems->add(item);
        item->antialiasing = ClientPrefs::globalAntialiasing;
        item->setGraphicSize(std::trunc(item->width * ITEM_SCALE));
        item->updateHitbox();
    }

    const std::string appVersion = ApplicationMain::metaValue("version");
    // The first number is the distance from the bottom edge, so the lines stand 20 pixels apart
    // and the last one is the lowest.
    const std::pair<double, std::string> lines[] = {
        {64, "Vs Quelmor DEMO Ver"},
        {44, "Nimbus Engine v" + nimbusEngineVersion},
        {24, "Midweek Groove Stompin' v" + (appVersion.empty() ? std::string("null") : appVersion)},
    };
    for (const auto& [fromBottom, text] : lines) {
        auto version = std::make_shared<FlxText>(12, FlxG::height - fromBottom, 0, text, VERSION_SIZE);
        version->setFormat(Paths::font("vcr.ttf"), VERSION_SIZE, FlxColor::WHITE, FlxTextAlign::LEFT,
                           FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
        add(version);
    }

    // Called once all entries exist, so that the selected one is highlighted from the start and an
    // index out of range is corrected.
    changeItem();

    // The stored unlocks must be loaded before the check below, or an achievement already earned
    // would be given again.
    Achievements::loadAchievements();
    const std::tm local = nowLocal();
    // Passes on Friday from 18:00 to midnight, local time; 17:59 does not count.
    if (local.tm_wday == ACHIEVEMENT_WEEKDAY && local.tm_hour >= ACHIEVEMENT_HOUR) {
        const int row = Achievements::getAchievementIndex(WEEKDAY_ACHIEVEMENT);
        // A negative index means the achievement is not in the table, so nothing is given.
        if (row >= 0) {
            const std::string& id = Achievements::achievementsStuff[static_cast<size_t>(row)].id;
            if (!Achievements::isAchievementUnlocked(id)) {
                // Marked before saveSettings runs, so that the saved data includes the unlock and
                // a later visit finds it.
                Achievements::achievementsMap[id] = true;
                giveAchievement();
                ClientPrefs::saveSettings();
            }
        }
    }

    MusicBeatState::create();
}

// Needs camAchievement, so it can only run after create has made the cameras. It shows and
// announces the award; the unlock itself is recorded by the caller.
void MainMenuState::giveAchievement() {
    add(std::make_shared<AchievementObject>(WEEKDAY_ACHIEVEMENT, camAchievement));
    FlxG::sound.play(Paths::sound("confirmMenu"), 0.7);
    Log::trace(std::string("Giving achievement \"") + WEEKDAY_ACHIEVEMENT + "\"");
}

// Moves the selection with wrap-around and redraws every entry. With five entries, 4 plus 1 gives
// 0 and 0 minus 1 gives 4; with none, the result is 0.
void MainMenuState::changeItem(int huh) {
    curSelected += huh;
    const int count = menuItems ? menuItems->length() : 0;
    if (curSelected >= count)
        curSelected = 0;
    else if (curSelected < 0)
        curSelected = std::max(count - 1, 0);
    if (!menuItems) return;
    for (const auto& item : menuItems->members) {
        if (!item) continue;
        item->animation.play("idle");
        // Also resets the offset, which removes the lift from the entry that was selected before.
        // That is why it has to come before the lift is set.
        item->updateHitbox();
        if (item->ID == curSelected) {
            item->animation.play("selected");
            // A larger offset draws the sprite higher: a frame 200 high is lifted by 30 pixels.
            item->offset.y = SELECTED_LIFT * item->frameHeight;
        }
    }
}

void MainMenuState::update(double elapsed) {
    // The music the title screen left playing; a menu reached without any has nothing to raise.
    if (FlxG::sound.music && FlxG::sound.music->volume() < MUSIC_TARGET_VOLUME)
        FlxG::sound.music->setVolume(FlxG::sound.music->volume() + MUSIC_RISE_PER_SECOND * FlxG::elapsed);

    auto controls = this->controls();
    if (!selectedSomethin && controls) {
        if (controls->UI_UP_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(-1);
        }
        if (controls->UI_DOWN_P()) {
            FlxG::sound.play(Paths::sound("scrollMenu"));
            changeItem(1);
        }
        if (controls->BACK()) {
            selectedSomethin = true;
            FlxG::sound.play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(std::make_shared<TitleState>());
        }
        // Kept in a variable because the editor shortcut below must not act in a frame that also
        // accepted an entry.
        const bool accept = controls->ACCEPT();
        if (accept && curSelected >= 0 && curSelected < static_cast<int>(optionShit.size())) {
            const std::string id = optionShit[static_cast<size_t>(curSelected)];
            // selectedSomethin stays false here, so the menu can still be used after the page has
            // been opened.
            if (id == "donate") {
                CoolUtil::browserLoad(std::string(DONATE_PAGE));
            } else {
                selectedSomethin = true;
                FlxG::sound.play(Paths::sound("confirmMenu"));
                // The flicker ends a second later, when the menu may already be gone; the weak
                // pointer makes the callback do nothing then.
                std::weak_ptr<MainMenuState> self = sharedAs<MainMenuState>();
                for (const auto& item : menuItems->members) {
                    if (!item) continue;
                    // The other entries fade out in 0.4 seconds and are then killed, well before
                    // the chosen entry's 1.0 second of flicker ends and the screen changes.
                    if (item->ID != curSelected) {
                        TweenOptions options;
                        options.ease = FlxEase::quadOut;
                        std::weak_ptr<FlxSprite> faded = item;
                        options.onComplete = [faded](FlxTween&) {
                            if (auto sprite = faded.lock()) sprite->kill();
                        };
                        FlxTween::tween(item, {{"alpha", 0}}, FADE_SECONDS, options);
                    } else {
                        FlxFlicker::flicker(item, FLICKER_SECONDS, FLICKER_INTERVAL, false, false,
                                            [self, id](FlxFlicker&) {
                                                if (auto s = self.lock()) s->choose(id);
                                            });
                    }
                }
            }
        }
        if (!accept && FlxG::keys.justPressed(FlxKey::SEVEN)) {
            // With no editor menu to open, the key does nothing and the menu keeps taking input.
            if (auto editors = MenuRoutes::editorMenu()) {
                selectedSomethin = true;
                MusicBeatState::switchState(editors);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

// Runs from the flicker's callback, after input has been stopped, so a branch that switches the
// screen is the way out of the menu.
void MainMenuState::choose(const std::string& id) {
    if (id == "story_mode") {
        MusicBeatState::switchState(std::make_shared<StoryMenuState>());
    } else if (id == "options") {
        // Until the options screen is part of the game the choice comes back to a fresh menu.
        auto options = MenuRoutes::options();
        MusicBeatState::switchState(options ? options : std::make_shared<MainMenuState>());
    } else if (id == "credits") {
        // Stopped so that the menu music does not play over the video.
        if (FlxG::sound.music) FlxG::sound.music->stop();
        // The handler keeps itself alive while the video runs and takes it off at its end.
        std::make_shared<MP4Handler>()->playMP4(Paths::video("Credits"));
        // The return depends on this timer, not on the end of the video. Keeping it in a member
        // lets destroy cancel it.
        creditsTimer_ = std::make_shared<FlxTimer>();
        creditsTimer_->start(CREDITS_SECONDS, [](FlxTimer&) {
            // The music starts silent and fades in to 0.7 over 4 seconds, beginning just before
            // the new menu is requested.
            FlxG::sound.playMusic(Paths::music(TitleState::MUSIC), 0);
            if (FlxG::sound.music) FlxG::sound.music->fadeIn(MUSIC_FADE_SECONDS, 0, MUSIC_VOLUME);
            MusicBeatState::switchState(std::make_shared<MainMenuState>());
        });
    } else if (id == "awards") {
        MusicBeatState::switchState(std::make_shared<AchievementsMenuState>());
    }
    // "freeplay" and unknown ids do nothing; the menu stays with its input stopped.
}

// A timer left running would later restart the music and pull the player back to the main menu
// from whatever screen is open by then.
void MainMenuState::destroy() {
    // The credits timer outlives the menu it came from only if the menu is left some other way.
    if (creditsTimer_ && !creditsTimer_->finished) creditsTimer_->cancel();
    MusicBeatState::destroy();
}
