/*
 * Runs the week selection: a scrolling column of week titles, locks beside the closed ones and a
 * difficulty picker between two arrows. create reloads the week list and builds the sprites, then
 * calls changeDifficulty and changeWeek to apply the current indices to them. update turns input
 * into calls of those two or of selectWeek, which fills the play state's statics and starts a
 * timer that makes the switch. movedBack and selectedWeek shut off input once the player has left
 * or started a week. Titles, locks and pictures are tied to the week and difficulty lists by index
 * or ID.
 */
#include "menus/StoryMenuState.hpp"

#include <cctype>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/MenuItem.hpp"
#include "menus/ResetScoreSubState.hpp"
#include "play/PlayState.hpp"
#include "screens/LoadingState.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {
constexpr double ART_SCALE = 0.75;
constexpr double FRAME_SCALE = 0.9;  // of the art's width
constexpr double ART_SHOW_SECONDS = 0.8;
constexpr double ART_SHAKE_SECONDS = 1.3;
constexpr double TITLE_Y = 56 + 280;
constexpr double TITLE_GAP = 80;
constexpr double TITLE_SCALE = 1.6;
constexpr double LOCK_GAP = 10;
constexpr double ARROW_X = 410;
constexpr double ARROW_Y = 590;
constexpr double RIGHT_ARROW_DX = 376;
constexpr double DIFFICULTY_DX = 60;
constexpr double DIFFICULTY_BOX = 308;  // the picture is centred in this width between the arrows
constexpr double DIFFICULTY_DROP = 15;
constexpr double DIFFICULTY_TWEEN_SECONDS = 0.07;
constexpr double RIGHT_PRESS_FPS = 24;
constexpr double UNSELECTED_ALPHA = 0.6;

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII; the cast avoids them.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::shared_ptr<WeekData> weekAt(int index) {
    // Gives null for an index outside the list and, below, for a listed week that was not loaded,
    // so callers must test the result.
    if (index < 0 || index >= static_cast<int>(WeekData::weeksList.size())) return nullptr;
    auto it = WeekData::weeksLoaded.find(WeekData::weeksList[static_cast<size_t>(index)]);
    return it == WeekData::weeksLoaded.end() ? nullptr : it->second;
}

int weekCount() {
    return static_cast<int>(WeekData::weeksList.size());
}
}  // namespace

StoryMenuState::StoryMenuState() = default;

bool StoryMenuState::weekIsLocked(int week) const {
    auto data = weekAt(week);
    // A week is open if it is unknown, starts unlocked or names no predecessor. Otherwise the
    // predecessor must be recorded as completed; having no record counts as not done.
    if (!data || data->startUnlocked || data->weekBefore.empty()) return false;
    auto done = weekCompleted.find(data->weekBefore);
    return done == weekCompleted.end() || !done->second;
}

void StoryMenuState::create() {
    Paths::destroyLoadedImages();
    WeekData::reloadWeekFiles(true);
    // Checked after the reload because the list may have become shorter; an index that no longer
    // fits goes back to the first week.
    if (curWeek >= weekCount() || curWeek < 0) curWeek = 0;
    persistentUpdate = persistentDraw = true;

    lvl2 = std::make_shared<FlxSprite>();
    if (auto frames = Paths::getSparrowAtlas("quelmor/storymenu/lvl2", "shared")) lvl2->setFrames(frames);
    lvl2->animation.addByPrefix("lvl2 intro", "lvl2 intro");
    lvl2->animation.addByPrefix("lvl2 shake", "lvl2 shake");
    lvl2->antialiasing = ClientPrefs::globalAntialiasing;
    lvl2->setGraphicSize(std::trunc(lvl2->width * ART_SCALE));
    lvl2->updateHitbox();
    lvl2->alpha = 0;
    add(lvl2);

    // The timers hold the picture weakly, so they neither keep it alive nor touch it after it is
    // gone.
    std::weak_ptr<FlxSprite> art = lvl2;
    artTimer_ = std::make_shared<FlxTimer>();
    artTimer_->start(ART_SHOW_SECONDS, [art](FlxTimer&) {
        if (auto a = art.lock()) {
            a->alpha = 1;
            a->animation.play("lvl2 intro");
        }
    });
    shakeTimer_ = std::make_shared<FlxTimer>();
    // Both timers start together, so the shake follows the intro by 0.5 seconds.
    shakeTimer_->start(ART_SHAKE_SECONDS, [art](FlxTimer&) {
        if (auto a = art.lock()) a->animation.play("lvl2 shake");
    });

    auto frame = std::make_shared<FlxSprite>();
    if (auto graphic = Paths::image("quelmor/storymenu/Level_selection_asset", "shared"))
        frame->loadGraphic(graphic);
    frame->antialiasing = ClientPrefs::globalAntialiasing;
    // lvl2->width is already the scaled width here. Art 1000 wide is drawn at 750, and this frame
    // at 675.
    frame->setGraphicSize(std::trunc(lvl2->width * FRAME_SCALE));
    frame->updateHitbox();
    add(frame);

    auto ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    grpWeekText = std::make_shared<FlxTypedGroup<MenuItem>>();
    add(grpWeekText);
    grpLocks = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpLocks);

    DiscordClient::changePresence("In the Menus", std::nullopt);

    for (int i = 0; i < weekCount(); ++i) {
        // Done for each week before its title is built. The changeWeek call at the end of create
        // then sets the directory for the selected week again.
        WeekData::setDirectoryFromWeek(weekAt(i));
        auto title = std::make_shared<MenuItem>(0, TITLE_Y, WeekData::weeksList[static_cast<size_t>(i)]);
        // Uses the title's height before the enlargement below. With a height of 100, title 2
        // starts at 336 + 2 * 180 = 696.
        title->y += (title->height + TITLE_GAP) * i;
        title->targetY = i;
        title->setGraphicSize(std::trunc(title->width * TITLE_SCALE));
        grpWeekText->add(title);
        title->screenCenter(FlxObject::Axes::X);
        if (weekIsLocked(i)) {
            // Needs the title's final width and x, so it comes after the resize and centring. No y
            // is given, because update copies the title's y every frame.
            auto lock = std::make_shared<FlxSprite>(title->width + LOCK_GAP + title->x);
            if (ui) lock->setFrames(ui);
            lock->animation.addByPrefix("lock", "lock");
            lock->animation.play("lock");
            // The group holds only the locked weeks, so a lock's position in it is not its week;
            // the ID carries that.
            lock->ID = i;
            lock->antialiasing = ClientPrefs::globalAntialiasing;
            grpLocks->add(lock);
        }
    }

    difficultySelectors = std::make_shared<FlxGroup>();
    add(difficultySelectors);

    leftArrow = std::make_shared<FlxSprite>(ARROW_X, ARROW_Y);
    if (ui) leftArrow->setFrames(ui);
    leftArrow->animation.addByPrefix("idle", "arrow left");
    leftArrow->animation.addByPrefix("press", "arrow push left");
    leftArrow->animation.play("idle");
    leftArrow->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(leftArrow);

    sprDifficultyGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(sprDifficultyGroup);
    for (size_t i = 0; i < CoolUtil::difficultyStuff.size(); ++i) {
        auto picture = std::make_shared<FlxSprite>(leftArrow->x + DIFFICULTY_DX, leftArrow->y);
        if (auto graphic = Paths::image("menudifficulties/" + lower(CoolUtil::difficultyStuff[i][0])))
            picture->loadGraphic(graphic);
        // Centres the picture between the arrows: one 208 wide moves right by 50.
        picture->x += (DIFFICULTY_BOX - picture->width) / 2;
        // changeDifficulty finds the picture to show by this number.
        picture->ID = static_cast<int>(i);
        picture->antialiasing = ClientPrefs::globalAntialiasing;
        sprDifficultyGroup->add(picture);
    }
    // Reads leftArrow and the pictures, so both must exist by now. Without a step it only shows
    // the picture of the current difficulty.
    changeDifficulty();
    difficultySelectors->add(sprDifficultyGroup);

    rightArrow = std::make_shared<FlxSprite>(leftArrow->x + RIGHT_ARROW_DX, leftArrow->y);
    if (ui) rightArrow->setFrames(ui);
    rightArrow->animation.addByPrefix("idle", "arrow right");
    rightArrow->animation.addByPrefix("press", "arrow push right", RIGHT_PRESS_FPS, false);
    rightArrow->animation.play("idle");
    rightArrow->antialiasing = ClientPrefs::globalAntialiasing;
    difficultySelectors->add(rightArrow);

    changeWeek();
    MusicBeatState::create();
}

void StoryMenuState::closeSubState() {
    // Undoes the pause set when the reset overlay was opened.
    persistentUpdate = true;
    // A step of 0 keeps the week but sets its directory and the title alphas again.
    changeWeek();
    MusicBeatState::closeSubState();
}

void StoryMenuState::update(double elapsed) {
    // A locked week, or an empty list, offers no difficulty to choose.
    difficultySelectors->visible = weekCount() > 0 && !weekIsLocked(curWeek);

    auto controls = this->controls();
    // Once a week has been started, input stays off while the start timer runs.
    if (controls && !movedBack && !selectedWeek) {
        if (controls->UI_UP_P()) {
            changeWeek(-1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        if (controls->UI_DOWN_P()) {
            changeWeek(1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        rightArrow->animation.play(controls->UI_RIGHT() ? "press" : "idle");
        leftArrow->animation.play(controls->UI_LEFT() ? "press" : "idle");
        if (controls->UI_RIGHT_P()) changeDifficulty(1);
        if (controls->UI_LEFT_P()) changeDifficulty(-1);

        if (controls->ACCEPT()) {
            selectWeek();
        } else if (controls->RESET() && weekCount() > 0) {
            // Stops this screen from updating beneath the overlay, which would otherwise share its
            // key presses.
            persistentUpdate = false;
            // A week index of 0 or more selects the overlay's week mode, so the song and character
            // names are left empty. The weekCount test above ensures that curWeek names a real
            // week.
            openSubState(std::make_shared<ResetScoreSubState>("", curDifficulty, "", curWeek));
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
    }
    // The flags are tested again because selectWeek may have set selectedWeek earlier in this same
    // frame.
    if (controls && controls->BACK() && !movedBack && !selectedWeek) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        movedBack = true;
        MusicBeatState::switchState(std::make_shared<MainMenuState>());
    }

    MusicBeatState::update(elapsed);

    // Runs after the base update, so that the locks take the position the titles have reached in
    // this frame.
    for (const auto& lock : grpLocks->members)
        if (lock && lock->ID >= 0 && lock->ID < grpWeekText->length())
            if (const auto& title = grpWeekText->members[static_cast<size_t>(lock->ID)]) lock->y = title->y;
}

void StoryMenuState::changeWeek(int change) {
    const int n = weekCount();
    // With no weeks the wrap below would produce -1 on an upward step.
    if (n == 0) {
        curWeek = 0;
        return;
    }
    // Wraps at both ends: with four weeks, 3 + 1 gives 0 and 0 - 1 gives 3.
    curWeek += change;
    if (curWeek >= n)
        curWeek = 0;
    else if (curWeek < 0)
        curWeek = n - 1;
    WeekData::setDirectoryFromWeek(weekAt(curWeek));

    const bool unlocked = !weekIsLocked(curWeek);
    for (int i = 0; i < grpWeekText->length(); ++i) {
        const auto& title = grpWeekText->members[static_cast<size_t>(i)];
        if (!title) continue;
        title->targetY = i - curWeek;
        // A locked week stays dim even while it is selected.
        title->alpha = title->targetY == 0 && unlocked ? 1.0 : UNSELECTED_ALPHA;
    }
}

void StoryMenuState::changeDifficulty(int change) {
    const int rows = static_cast<int>(CoolUtil::difficultyStuff.size());
    curDifficulty += change;
    // Wraps like the weeks: with three difficulties, 0 - 1 gives 2.
    if (curDifficulty < 0) curDifficulty = rows - 1;
    if (curDifficulty >= rows) curDifficulty = 0;

    for (const auto& picture : sprDifficultyGroup->members) {
        if (!picture) continue;
        picture->visible = false;
        if (picture->ID == curDifficulty) {
            picture->visible = true;
            picture->alpha = 0;
            // The new picture fades in while it slides from 15 pixels above the arrow's y to 15
            // below: from 575 to 605 with the arrow at 590.
            picture->y = leftArrow->y - DIFFICULTY_DROP;
            FlxTween::tween(picture, {{"y", leftArrow->y + DIFFICULTY_DROP}, {"alpha", 1}},
                            DIFFICULTY_TWEEN_SECONDS);
        }
    }
}

void StoryMenuState::selectWeek() {
    auto week = weekAt(curWeek);
    // An empty list has nothing to start.
    if (!week) return;

    std::vector<std::string> playlist;
    // Each entry is expected to be an array with the song name first. Entries without one are
    // skipped, and a name that is not a string is used as its JSON text. If songs is not an array,
    // the playlist stays empty and the week is refused.
    if (week->songs.is_array())
        for (const auto& entry : week->songs) {
            const Json::Value* name = Json::at(entry, 0);
            if (!name) continue;
            playlist.push_back(name->is_string() ? name->get<std::string>() : Json::stringify(*name));
        }
    // A locked week, or one without songs, refuses.
    if (weekIsLocked(curWeek) || playlist.empty()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        return;
    }

    // Limits the confirm sound and the title's flashing to the first accepted start.
    if (!stopspamming) {
        FlxG::sound.play(Paths::sound("confirmMenu"));
        if (curWeek < grpWeekText->length())
            if (const auto& title = grpWeekText->members[static_cast<size_t>(curWeek)])
                title->startFlashing();
        stopspamming = true;
    }

    using S = PlayStateStatics;
    S::storyPlaylist = playlist;
    S::isStoryMode = true;
    // From here on update ignores input, so no second start can be made while the timer runs.
    selectedWeek = true;

    // Column 1 of a difficulty row is the file suffix; column 0 is the label used for the picture.
    const std::string& suffix = CoolUtil::difficultyStuff[static_cast<size_t>(curDifficulty)][1];
    S::storyDifficulty = curDifficulty;
    const std::string first = lower(playlist.front());
    // A first song "Intro" with the suffix "-hard" is loaded as "intro-hard" from the song
    // "intro".
    S::SONG = Song::loadFromJson(first + suffix, first);
    S::storyWeek = curWeek;
    S::campaignScore = 0;
    S::campaignMisses = 0;

    startTimer_ = std::make_shared<FlxTimer>();
    startTimer_->start(START_DELAY_SECONDS, [](FlxTimer&) {
        // The play state is constructed when the timer fires, after the statics above have been
        // filled in.
        LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), true);
        FreeplayState::destroyFreeplayVocals();
    });
}

void StoryMenuState::destroy() {
    // The pointers are null if create never ran. Cancelling first keeps the art callbacks from
    // firing after the screen is gone.
    for (auto* timer : {&artTimer_, &shakeTimer_})
        if (*timer) (*timer)->cancel();
    MusicBeatState::destroy();
}
