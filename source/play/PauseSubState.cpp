/*
 * Builds the pause overlay in its constructor, then each frame raises the music and turns key
 * presses into menu actions. The main menu and the difficulty list share one set of labels: an
 * action swaps menuItems and regenMenu rebuilds the group from it, so curSelected indexes both
 * alike. Choices are matched by their label text, which means renaming an entry in menuItemsOG
 * also needs the matching branch in update changed. Results go out through PlayStateStatics and a
 * screen change or close().
 */
#include "play/PauseSubState.hpp"

#include <algorithm>
#include <cctype>

#include "app/Alphabet.hpp"
#include "app/CoolUtil.hpp"
#include "app/Highscore.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/Log.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxText.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxEase.hpp"
#include "tween/FlxTween.hpp"
#include "ui/NoticeBar.hpp"

namespace {
constexpr double TEXT_X = 20;
constexpr int TEXT_SIZE = 32;
constexpr double RIGHT_MARGIN = 20;
constexpr double LEVEL_Y = 15;
constexpr double DIFFICULTY_Y = 47;
constexpr double FAILS_Y = 79;
constexpr double PRACTICE_Y = 116;
constexpr double BOTPLAY_FROM_BOTTOM = 40;
constexpr double INFO_DROP = 5;  // the info texts slide down this far as they appear
constexpr double TWEEN_SECONDS = 0.4;
constexpr double UNSELECTED_ALPHA = 0.6;

// Lowercases byte by byte. The cast to unsigned char is needed because std::tolower is undefined
// for negative values, which a plain char can hold for non-ASCII text.
std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The hitbox is refreshed last, once text and font are both set, because alignRight places the
// text by its width. The x given here is a placeholder for that call.
std::shared_ptr<FlxText> infoText(double y, const std::string& text) {
    auto info = std::make_shared<FlxText>(TEXT_X, y, 0, "", TEXT_SIZE);
    info->setText(text);
    info->scrollFactor.set(0, 0);
    info->setFormat(Paths::font("vcr.ttf"), TEXT_SIZE);
    info->updateHitbox();
    return info;
}

// Must run again if the text or font changes, as x is worked out once from the current width: on a
// 1280 pixel screen a 200 pixel text lands at 1060.
void alignRight(FlxText& text) {
    text.x = FlxG::width - (text.width + RIGHT_MARGIN);
}

}  // namespace

PauseSubState::PauseSubState(double /*x*/, double /*y*/) {
    curSelected = 0;
    menuItems = menuItemsOG;
    // The position of a name here is also its difficulty index, which update passes on to
    // chooseDifficulty, so the order must stay that of difficultyStuff and "BACK" must stay last.
    for (const auto& row : CoolUtil::difficultyStuff) difficultyChoices.push_back(row[0]);
    difficultyChoices.push_back("BACK");

    if (auto music = Paths::music("breakfast")) {
        pauseMusic = std::make_shared<FlxSound>();
        if (pauseMusic->loadEmbedded(music, true)) {
            pauseMusic->setVolume(0);
            // Starts silent at a random point in the first half, so a 60000 ms track begins
            // somewhere from 0 to 30000 ms. The volume is raised later by update.
            pauseMusic->play(false, FlxG::random.integer(0, static_cast<int>(pauseMusic->length() / 2)));
            FlxG::sound.list.add(pauseMusic);
        } else {
            // A null pauseMusic means a silent pause; update and destroy both test for it.
            pauseMusic = nullptr;
        }
    }

    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    bg->alpha = 0;
    bg->scrollFactor.set(0, 0);
    add(bg);

    const std::string song = PlayStateStatics::SONG ? PlayStateStatics::SONG->song() : std::string();
    auto levelInfo = infoText(LEVEL_Y, song);
    add(levelInfo);
    auto levelDifficulty = infoText(DIFFICULTY_Y, CoolUtil::difficultyString());
    add(levelDifficulty);
    auto blueballedTxt = infoText(FAILS_Y, "Fails: " + std::to_string(PlayStateStatics::deathCounter));
    add(blueballedTxt);

    practiceText = infoText(PRACTICE_Y, "PRACTICE MODE");
    alignRight(*practiceText);
    practiceText->updateHitbox();
    practiceText->visible = PlayStateStatics::practiceMode;
    add(practiceText);

    botplayText = infoText(FlxG::height - BOTPLAY_FROM_BOTTOM, "BOTPLAY");
    alignRight(*botplayText);
    botplayText->updateHitbox();
    botplayText->visible = PlayStateStatics::cpuControlled;
    add(botplayText);

    for (auto* info : {levelInfo.get(), levelDifficulty.get(), blueballedTxt.get()}) {
        info->alpha = 0;
        alignRight(*info);
    }

    auto ease = [](double delay) {
        TweenOptions options;
        options.ease = FlxEase::quartInOut;
        options.startDelay = delay;
        return options;
    };
    FlxTween::tween(bg, {{"alpha", DIM_ALPHA}}, TWEEN_SECONDS, ease(0));
    // The 20 is LEVEL_Y plus INFO_DROP written out as a number, so changing either constant does
    // not move this end point.
    FlxTween::tween(levelInfo, {{"alpha", 1}, {"y", 20}}, TWEEN_SECONDS, ease(0.3));
    FlxTween::tween(levelDifficulty, {{"alpha", 1}, {"y", levelDifficulty->y + INFO_DROP}}, TWEEN_SECONDS,
                    ease(0.5));
    FlxTween::tween(blueballedTxt, {{"alpha", 1}, {"y", blueballedTxt->y + INFO_DROP}}, TWEEN_SECONDS,
                    ease(0.7));

    grpMenuShit = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpMenuShit);
    addMenuItems();
    // Called without a step just to set the rows' places and highlight the first one; it plays the
    // scroll sound as well.
    changeSelection();

    // Picks the last camera in the list, then moves the finished members onto it. This has to
    // follow the add calls above, since the loop reaches only what is already a member.
    if (!FlxG::cameras.list.empty()) overlayCamera_ = FlxG::cameras.list.back();
    cameras = overlayCamera_ ? std::vector<std::shared_ptr<FlxCamera>>{overlayCamera_}
                             : std::vector<std::shared_ptr<FlxCamera>>{};
    for (const auto& member : members)
        if (member) useOverlayCamera(*member);
}

// Labels are given the camera one by one as well as their group. During construction the call from
// addMenuItems is skipped, as overlayCamera_ is still null, and the constructor's closing loop
// covers those labels instead.
void PauseSubState::useOverlayCamera(FlxBasic& object) const {
    if (!overlayCamera_) return;
    object.cameras = {overlayCamera_};
    if (&object == grpMenuShit.get())
        for (const auto& label : grpMenuShit->members)
            if (label) label->cameras = {overlayCamera_};
}

// Appends without clearing, so the group must be empty on entry. Rows start 70 pixels apart from y
// 30, which puts the third at 170.
void PauseSubState::addMenuItems() {
    for (std::size_t i = 0; i < menuItems.size(); ++i) {
        auto label = std::make_shared<Alphabet>(0, ROW_SPACING * static_cast<double>(i) + FIRST_ROW_Y,
                                                menuItems[i], true, false);
        label->isMenuItem = true;
        label->targetY = static_cast<double>(i);
        grpMenuShit->add(label);
    }
    if (overlayCamera_) useOverlayCamera(*grpMenuShit);
}

void PauseSubState::update(double elapsed) {
    // At 0.01 per second the rise to 0.5 takes about 50 seconds. The test comes before the step,
    // so the last step may pass the limit slightly.
    if (pauseMusic && pauseMusic->volume() < MUSIC_VOLUME)
        pauseMusic->setVolume(pauseMusic->volume() + MUSIC_RISE_PER_SECOND * elapsed);

    MusicBeatSubstate::update(elapsed);

    auto controls = this->controls();
    if (!controls) return;
    if (openingFrame_) {
        openingFrame_ = false;
        return;
    }
    if (controls->UI_UP_P()) changeSelection(-1);
    if (controls->UI_DOWN_P()) changeSelection(1);
    if (!controls->ACCEPT() || menuItems.empty()) return;

    const std::string daSelected = menuItems[curSelected];
    // The search leaves out the final "BACK", so end() - 1 stands for "not a difficulty" and
    // "BACK" falls through to the branches below.
    const auto difficulty = std::find(difficultyChoices.begin(), difficultyChoices.end() - 1, daSelected);
    if (difficulty != difficultyChoices.end() - 1) {
        chooseDifficulty(static_cast<int>(difficulty - difficultyChoices.begin()));
        return;
    }

    using S = PlayStateStatics;
    if (daSelected == "BACK") {
        menuItems = menuItemsOG;
        regenMenu();
    } else if (daSelected == "Botplay") {
        S::cpuControlled = !S::cpuControlled;
        S::usedPractice = true;
        botplayText->visible = S::cpuControlled;
    } else if (daSelected == "Change Difficulty") {
        menuItems = difficultyChoices;
        regenMenu();
    } else if (daSelected == "Exit to menu") {
        // The fade's camera is handed over before the screen change is asked for, here and in the
        // other branches that leave.
        CustomFadeTransition::nextCamera = transCamera;
        S::deathCounter = 0;
        S::seenCutscene = false;
        MusicBeatState::switchState(S::isStoryMode ? MenuRoutes::storyMenu() : MenuRoutes::freeplay());
        FlxG::sound.playMusic(Paths::music("quelmorMenu"));
        S::usedPractice = false;
        S::changedDifficulty = false;
        S::cpuControlled = false;
    } else if (daSelected == "Restart Song") {
        CustomFadeTransition::nextCamera = transCamera;
        MusicBeatState::resetState();
        if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    } else if (daSelected == "Resume") {
        close();
    } else if (daSelected == "Toggle Practice Mode") {
        S::practiceMode = !S::practiceMode;
        S::usedPractice = true;
        practiceText->visible = S::practiceMode;
    }
}

// The new chart is loaded before any play state is touched, so a failed load returns with the
// song, difficulty and flags as they were and the menu still open.
void PauseSubState::chooseDifficulty(int difficulty) {
    using S = PlayStateStatics;
    const std::string name = lower(S::SONG ? S::SONG->song() : std::string());
    auto chart = Song::loadFromJson(Highscore::formatSong(name, difficulty), name);
    if (!chart) {
        // The song goes on with the chart it has; the loader has logged what was wrong.
        Log::trace("PauseSubState: no " + CoolUtil::difficultyStuff[difficulty][0] + " chart of \"" + name +
                   "\"; keeping the current one");
        if (Song::lastRefusal)
            NoticeBar::post(Song::lastRefusal->text() + "; the song goes on with its chart");
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }
    S::SONG = std::move(chart);
    S::storyDifficulty = difficulty;
    CustomFadeTransition::nextCamera = transCamera;
    MusicBeatState::resetState();
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    S::changedDifficulty = true;
    S::cpuControlled = false;
}

// Steps past either end wrap: with six rows, 0 going up becomes 5 and 5 going down becomes 0.
void PauseSubState::changeSelection(int change) {
    curSelected += change;
    FlxG::sound.play(Paths::sound("scrollMenu"), SCROLL_VOLUME);

    const int count = static_cast<int>(menuItems.size());
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    int bullShit = 0;
    for (const auto& item : grpMenuShit->members) {
        if (!item) continue;
        // Distance from the selected row: with row 2 selected the rows get -2, -1, 0, 1 and so on,
        // and the one at 0 is drawn fully opaque. Empty slots are not counted, which keeps the
        // numbers in step with menuItems.
        item->targetY = bullShit - curSelected;
        ++bullShit;
        item->alpha = UNSELECTED_ALPHA;
        if (item->targetY == 0) item->alpha = 1;
    }
}

void PauseSubState::regenMenu() {
    // The old labels are of no further use: destroy them rather than leave them to the group.
    auto old = grpMenuShit->members;
    grpMenuShit->clear();
    for (const auto& label : old)
        if (label) label->destroy();
    addMenuItems();
    curSelected = 0;
    changeSelection();
}

void PauseSubState::destroy() {
    // The sound leaves the global list before it is destroyed, so the list does not keep a dead
    // entry. Clearing the pointer makes a second destroy skip this block.
    if (pauseMusic) {
        FlxG::sound.list.remove(pauseMusic, true);
        pauseMusic->destroy();
        pauseMusic = nullptr;
    }
    MusicBeatSubstate::destroy();
}
