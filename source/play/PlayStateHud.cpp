// The heads-up display: time text and bar, health bar with the two icons, score line and the
// auto-play label.
#include <cmath>

#include "app/AttachedSprite.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxText.hpp"
#include "play/PlayState.hpp"
#include "ui/FlxBar.hpp"

namespace {

// Gives HUD text its shared look; the zero scroll factor pins it to the screen while the camera
// moves.
void hudText(FlxText& text, int size, double border) {
    text.setFormat(Paths::font("vcr.ttf"), size, FlxColor::WHITE, FlxTextAlign::CENTER,
                   FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    text.scrollFactor.set(0, 0);
    text.setBorderSize(border);
}

}  // namespace

// Builds from the text outwards: the background takes its place from the text and the bar from the
// background, so the downscroll move of the text must come before both.
void PlayState::buildTimeBar() {
    strumLine = std::make_shared<FlxSprite>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    strumLine->makeGraphic(FlxG::width, 10);
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->scrollFactor.set(0, 0);

    timeTxt = std::make_shared<FlxText>(STRUM_X + FlxG::width / 2.0 - 248, 20, 400, "", 32);
    hudText(*timeTxt, 32, 2);
    // The time display starts transparent. The visible flag is kept apart from alpha, so hideTime
    // still holds if the alpha is raised later.
    timeTxt->alpha = 0.0;
    timeTxt->visible = !ClientPrefs::hideTime;
    if (ClientPrefs::downScroll) timeTxt->y = FlxG::height - 45;

    timeBarBG = std::make_shared<AttachedSprite>("timeBar");
    timeBarBG->x = timeTxt->x;
    timeBarBG->y = timeTxt->y + timeTxt->height / 4;
    timeBarBG->scrollFactor.set(0, 0);
    timeBarBG->alpha = 0.0;
    timeBarBG->visible = !ClientPrefs::hideTime;
    timeBarBG->color = FlxColor::BLACK;
    // Cancels the 4 pixels by which the bar sits inside its background, so that tracking the bar
    // leaves the background where it was placed.
    timeBarBG->xAdd = -4;
    timeBarBG->yAdd = -4;
    add(timeBarBG);

    timeBar = std::make_shared<FlxBar>(timeBarBG->x + 4, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                                       Std::toInt(timeBarBG->width - 8), Std::toInt(timeBarBG->height - 8));
    // Weak, because the state owns the bar and the bar keeps this callback; a strong pointer would
    // be a cycle that frees neither.
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    timeBar->setParent(self, [self] {
        auto s = self.lock();
        return s ? s->songPercent : 0.0;
    });
    timeBar->setRange(0, 1);
    timeBar->scrollFactor.set(0, 0);
    timeBar->createFilledBar(FlxColor::BLACK, FlxColor::WHITE);
    // The bar moves in steps of 1/800 of its length, fine enough to look smooth over a song.
    timeBar->numDivisions = 800;
    timeBar->alpha = 0.0;
    timeBar->visible = !ClientPrefs::hideTime;
    // Added after the background and before the text, so the text is drawn on top.
    add(timeBar);
    add(timeTxt);
    timeBarBG->sprTracker = timeBar;
}

// Needs boyfriend and dad to be set already, as the icons and colours come from them. If an early
// event has swapped them, the swapped ones are used.
void PlayState::buildHealthBar() {
    healthBarBG = std::make_shared<AttachedSprite>("healthBar");
    healthBarBG->y = FlxG::height * 0.89;
    healthBarBG->screenCenter(FlxObject::Axes::X);
    healthBarBG->scrollFactor.set(0, 0);
    healthBarBG->visible = !ClientPrefs::hideHud;
    healthBarBG->xAdd = -4;
    healthBarBG->yAdd = -4;
    add(healthBarBG);
    // Must come before the bar and icons are made, since they copy this position. On a screen 720
    // high the background sits at 640.8, or at 79.2 with downscroll.
    if (ClientPrefs::downScroll) healthBarBG->y = 0.11 * FlxG::height;

    // Fills from the right, so rising health pushes the boundary to the left, towards the
    // opponent's side.
    healthBar =
        std::make_shared<FlxBar>(healthBarBG->x + 4, healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                                 Std::toInt(healthBarBG->width - 8), Std::toInt(healthBarBG->height - 8));
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    healthBar->setParent(self, [self] {
        auto s = self.lock();
        return s ? s->health : 0.0;
    });
    // Health runs from 0 to 2, so a value of 1 puts the boundary in the middle.
    healthBar->setRange(0, 2);
    healthBar->scrollFactor.set(0, 0);
    healthBar->visible = !ClientPrefs::hideHud;
    add(healthBar);
    healthBarBG->sprTracker = healthBar;

    iconP1 = std::make_shared<HealthIcon>(boyfriend->healthIcon, true);
    // Centres the icon on the bar's top edge: a 150 pixel icon on a bar at 640 starts at 565.
    iconP1->y = healthBar->y - iconP1->height / 2;
    iconP1->visible = !ClientPrefs::hideHud;
    add(iconP1);
    iconP2 = std::make_shared<HealthIcon>(dad->healthIcon, false);
    iconP2->y = healthBar->y - iconP2->height / 2;
    iconP2->visible = !ClientPrefs::hideHud;
    add(iconP2);
    reloadHealthBarColors();
}

// Call after buildTimeBar and buildHealthBar, because both labels are placed relative to those
// backgrounds.
void PlayState::buildScoreTexts() {
    scoreTxt = std::make_shared<FlxText>(0, healthBarBG->y + 36, FlxG::width, "", 20);
    hudText(*scoreTxt, 20, 1.25);
    scoreTxt->visible = !ClientPrefs::hideHud;
    add(scoreTxt);

    // Leaves 400 pixels free on each side, so the label stays centred whatever the screen width.
    botplayTxt = std::make_shared<FlxText>(400, timeBarBG->y + 55, FlxG::width - 800, "BOTPLAY", 32);
    hudText(*botplayTxt, 32, 1.25);
    botplayTxt->visible = cpuControlled;
    add(botplayTxt);
    if (ClientPrefs::downScroll) botplayTxt->y = timeBarBG->y - 78;
}

void PlayState::reloadHealthBarColors() {
    // Events at the song's start run before the HUD is built; create() colours the bar then.
    if (!healthBar || !dad || !boyfriend) return;
    auto colorOf = [](const Character& c) {
        // Missing colour parts count as 0, so a list of {255, 128} gives (255, 128, 0) and an
        // empty one gives black.
        const auto& rgb = c.healthColorArray;
        return FlxColor::fromRGB(rgb.size() > 0 ? rgb[0] : 0, rgb.size() > 1 ? rgb[1] : 0,
                                 rgb.size() > 2 ? rgb[2] : 0);
    };
    // The first colour is the empty part and the second the filled part, so the player's health
    // shows in the boyfriend's colour.
    healthBar->createFilledBar(colorOf(*dad), colorOf(*boyfriend));
    healthBar->updateBar();
}

void PlayState::updateScoreText() {
    std::string text = "Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(songMisses) +
                       " | Rating: " + ratingString.value_or("?");
    // The percentage is left out while there is no rating. It is rounded down, so 0.9567 reads as
    // 95%.
    if (ratingString && *ratingString != "?")
        text += " (" + std::to_string(Std::toInt(std::floor(ratingPercent * 100))) + "%)";
    scoreTxt->setText(text);
}
