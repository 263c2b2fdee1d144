/*
 * Builds the achievements screen once in create() and afterwards only moves the selection.
 * create() filters the achievement table into parallel lists, where position k stands for the same
 * entry in options, achievementIndex, grpOptions and achievementArray. changeSelection() relies on
 * that match to light one row and to find its description. The selected position is static, so it
 * outlives the screen and is checked against the new list on each opening.
 */
#include "menus/AchievementsMenuState.hpp"

#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxText.hpp"
#include "menus/AttachedAchievement.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/MenuRows.hpp"
#include "play/Achievements.hpp"

namespace {
constexpr double BG_SCALE = 1.1;
constexpr double ROW_TOP = 210;
constexpr double ROW_SPACING = 100;
constexpr double ROW_SHIFT_X = 280;
constexpr double ROW_X_ADD = 200;
constexpr double ICON_DX = -105;
constexpr double DESC_X = 150;
constexpr double DESC_Y = 600;
constexpr double DESC_WIDTH = 980;
constexpr double UNSELECTED_ALPHA = 0.6;
}  // namespace

AchievementsMenuState::AchievementsMenuState() = default;

void AchievementsMenuState::create() {
    DiscordClient::changePresence("Achievements Menu", std::nullopt);

    auto bg = std::make_shared<FlxSprite>();
    if (auto graphic = Paths::image("menuBGBlue")) bg->loadGraphic(graphic);
    // Widened by a tenth and cut to a whole number: 1280 becomes 1408. The hitbox must be updated
    // before centring, which works from the sprite's size.
    bg->setGraphicSize(std::trunc(bg->width * BG_SCALE));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    const auto& table = Achievements::achievementsStuff;
    for (size_t i = 0; i < table.size(); ++i) {
        // A hidden entry is listed only if the map holds its id. If row 1 of three is left out,
        // achievementIndex reads 0, 2.
        if (!table[i].hidden || Achievements::achievementsMap.count(table[i].id) > 0) {
            options.push_back(table[i].name);
            achievementIndex.push_back(static_cast<int>(i));
        }
    }

    for (size_t k = 0; k < achievementIndex.size(); ++k) {
        const AchievementRow& row = table[static_cast<size_t>(achievementIndex[k])];
        const std::string text = Achievements::isAchievementUnlocked(row.id) ? row.name : "?";
        // Rows start 100 apart, the first at 210, so the third begins at 410.
        auto label =
            std::make_shared<Alphabet>(0, ROW_SPACING * static_cast<double>(k) + ROW_TOP, text, false, false);
        label->isMenuItem = true;
        label->x += ROW_SHIFT_X;
        label->xAdd = ROW_X_ADD;
        label->targetY = static_cast<double>(k);
        grpOptions->add(label);

        auto icon = std::make_shared<AttachedAchievement>(label->x + ICON_DX, label->y, row.id);
        // The position given above is only a start; from the first update the icon takes its place
        // from the label.
        icon->sprTracker = label;
        achievementArray.push_back(icon);
        add(icon);
    }

    descText = MenuRows::description(DESC_X, DESC_Y, DESC_WIDTH);
    add(descText);

    // Called without a step to light the remembered row and fill descText, which therefore has to
    // exist by now.
    changeSelection();
    MusicBeatState::create();
}

void AchievementsMenuState::changeSelection(int change) {
    const int n = static_cast<int>(options.size());
    // With nothing listed, the lookup in achievementIndex below would read past its end.
    if (n == 0) {
        curSelected = 0;
        return;
    }
    curSelected += change;
    // The ends join: with 5 entries, going up from 0 gives 4 and down from 4 gives 0. A remembered
    // position beyond a shorter list also falls back to 0.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;

    for (int k = 0; k < grpOptions->length(); ++k) {
        const auto& label = grpOptions->members[static_cast<size_t>(k)];
        if (!label) continue;
        // The signed distance from the selection: with row 2 selected, rows 0 to 3 get -2, -1, 0
        // and 1.
        label->targetY = k - curSelected;
        label->alpha = label->targetY == 0 ? 1.0 : UNSELECTED_ALPHA;
    }
    for (int k = 0; k < static_cast<int>(achievementArray.size()); ++k)
        achievementArray[static_cast<size_t>(k)]->alpha = k == curSelected ? 1.0 : UNSELECTED_ALPHA;
    // Goes from list position to table row first, since hidden entries make the two differ. A
    // locked entry shows its description too.
    descText->setText(Achievements::achievementsStuff[static_cast<size_t>(
                                                          achievementIndex[static_cast<size_t>(curSelected)])]
                          .description);
}

void AchievementsMenuState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    auto controls = this->controls();
    if (!controls) return;
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (controls->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        // The engine's own switch: no fade-out here.
        FlxG::switchState(std::make_shared<MainMenuState>());
    }
}
