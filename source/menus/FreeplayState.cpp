/*
 * Lists songs from the loaded weeks and from a plain text list, and lets the player browse,
 * preview and start them. create collects the rows in songs, then builds one text and one icon per
 * row, so a single index serves all three lists. changeSelection and changeDiff set the target
 * score, rating and colour, and update moves the shown numbers towards those targets each frame
 * before it reads input. The selected row, the difficulty and the preview vocals are static and
 * outlive the screen. The current mod folder is global too, so it has to match a row before that
 * row's files are looked up.
 */
#include "menus/FreeplayState.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/Highscore.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/HealthIcon.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/ResetScoreSubState.hpp"
#include "play/PlayState.hpp"
#include "screens/LoadingState.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "tween/ColorTween.hpp"
#include "tween/FlxTween.hpp"

namespace {
constexpr double ROW_TOP = 30;
constexpr double ROW_SPACING = 70;
constexpr double SCORE_X = 0.7;  // of the game width
constexpr double SCORE_Y = 5;
constexpr int SCORE_SIZE = 32;
constexpr int DIFF_SIZE = 24;
constexpr double DIFF_DY = 36;
constexpr double SCORE_MARGIN = 6;
constexpr int SCORE_BG_HEIGHT = 66;
constexpr double STRIP_ALPHA = 0.6;
constexpr int HELP_HEIGHT = 26;
constexpr int HELP_SIZE = 18;
constexpr double HELP_DY = 4;
constexpr double SCROLL_VOLUME = 0.4;
constexpr double MUSIC_TARGET_VOLUME = 0.7;
constexpr double MUSIC_RISE_PER_SECOND = 0.5;
constexpr double SCORE_LERP_RATE = 24;
constexpr double RATING_LERP_RATE = 12;
// Closer than this, the shown score jumps to its target; the rounding down in update could
// otherwise stall the count just short of it.
constexpr int SCORE_SNAP = 10;
constexpr double RATING_SNAP = 0.01;
constexpr double COLOR_TWEEN_SECONDS = 1;
constexpr int SHIFT_STEP = 3;
constexpr double UNSELECTED_ALPHA = 0.6;
const int DEFAULT_RGB[3] = {146, 113, 253};

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lets week files hold unexpected types: a missing value gives an empty string, and a non-string
// gives its JSON text, so the number 5 becomes "5".
std::string textOf(const Json::Value* value) {
    if (!value) return "";
    return value->is_string() ? value->get<std::string>() : Json::stringify(*value);
}

// Packs a JSON array of red, green and blue into an opaque 0xAARRGGBB value. Anything but an array
// starting with three numbers gives the default, 0xFF9271FD. Each part is clamped so that it
// cannot spill into its neighbour: [300, -5, 16] becomes 0xFFFF0010.
uint32_t rowColor(const Json::Value* triple) {
    int rgb[3] = {DEFAULT_RGB[0], DEFAULT_RGB[1], DEFAULT_RGB[2]};
    if (triple && triple->is_array() && triple->size() >= 3 && (*triple)[0].is_number() &&
        (*triple)[1].is_number() && (*triple)[2].is_number())
        for (int i = 0; i < 3; ++i)
            rgb[i] = std::clamp(Json::asInt(Json::at(*triple, static_cast<size_t>(i))).value_or(0), 0, 255);
    return 0xFF000000u | (static_cast<uint32_t>(rgb[0]) << 16) | (static_cast<uint32_t>(rgb[1]) << 8) |
           static_cast<uint32_t>(rgb[2]);
}

// Keeps empty pieces, so "a::b" gives "a", "" and "b". There is always at least one piece, even
// for an empty line, which is why create can read parts[0] unchecked.
std::vector<std::string> splitColon(const std::string& line) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = line.find(':', from)) != std::string::npos; from = at + 1)
        parts.push_back(line.substr(from, at - from));
    parts.push_back(line.substr(from));
    return parts;
}
}  // namespace

SongMetadata::SongMetadata(const std::string& song, int weekNum, const std::string& character,
                           uint32_t rowColour)
    : songName(song),
      week(weekNum),
      songCharacter(character),
      color(rowColour),
      folder(Paths::currentModDirectory) {}

FreeplayState::FreeplayState() = default;

// "0x10" gives 16 while "10" gives 10. Parsing stops at the first character that is not a digit of
// the base, text without leading digits gives 0, and the cast keeps only the low 32 bits.
uint32_t FreeplayState::parseLegacyColor(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    unsigned long long value = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        value = std::strtoull(start + 2, &end, 16);
    else
        value = std::strtoull(start, &end, 10);
    return static_cast<uint32_t>(value);
}

void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter,
                            uint32_t color) {
    songs.emplace_back(songName, weekNum, songCharacter, color);
}

void FreeplayState::create() {
    Paths::destroyLoadedImages();
    WeekData::reloadWeekFiles(false);
    DiscordClient::changePresence("In the Menus", std::nullopt);

    for (size_t i = 0; i < WeekData::weeksList.size(); ++i) {
        auto it = WeekData::weeksLoaded.find(WeekData::weeksList[i]);
        // A listed week that has no loaded data is skipped, but i still counts it, so the week
        // number stored in a row remains an index into weeksList.
        if (it == WeekData::weeksLoaded.end() || !it->second) continue;
        // Must come before addSong, because each new row copies the current mod folder.
        WeekData::setDirectoryFromWeek(it->second);
        if (!it->second->songs.is_array()) continue;
        for (const auto& entry : it->second->songs)
            addSong(textOf(Json::at(entry, 0)), static_cast<int>(i), textOf(Json::at(entry, 1)),
                    rowColor(Json::at(entry, 2)));
    }
    // Called with no week before the text list is read, since the rows made from it also copy the
    // current mod folder and belong to no week.
    WeekData::setDirectoryFromWeek(nullptr);

    for (const auto& line :
         CoolUtil::coolTextFile(Paths::getPath("data/freeplaySonglist.txt", AssetType::TEXT))) {
        if (line.empty()) continue;
        const auto parts = splitColon(line);
        // "Name:icon:0x00FF00" fills all three fields. A line with only a name gets an empty icon
        // name and colour 0.
        addSong(parts[0], 0, parts.size() > 1 ? parts[1] : "",
                parts.size() > 2 ? parseLegacyColor(parts[2]) : 0);
    }

    bg = std::make_shared<FlxSprite>();
    if (auto graphic = Paths::image("menuDesat")) bg->loadGraphic(graphic);
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpSongs = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    for (size_t i = 0; i < songs.size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, ROW_TOP + ROW_SPACING * static_cast<double>(i),
                                              songs[i].songName, true, false);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpSongs->add(row);
        // The icon is created while its row's mod folder is current, so that its image is looked
        // up for the right mod.
        Paths::currentModDirectory = songs[i].folder;
        auto icon = std::make_shared<HealthIcon>(songs[i].songCharacter);
        icon->sprTracker = row;
        // One icon is added for every song, in the same order; changeSelection indexes this list
        // with the song's index.
        iconArray.push_back(icon);
        add(icon);
    }
    WeekData::setDirectoryFromWeek(nullptr);

    scoreText = std::make_shared<FlxText>(FlxG::width * SCORE_X, SCORE_Y, 0, "", SCORE_SIZE);
    scoreText->setFormat(Paths::font("vcr.ttf"), SCORE_SIZE, FlxColor::WHITE, FlxTextAlign::RIGHT);
    scoreBG = std::make_shared<FlxSprite>(scoreText->x - SCORE_MARGIN, 0);
    scoreBG->makeGraphic(1, SCORE_BG_HEIGHT, FlxColor::BLACK);
    scoreBG->alpha = STRIP_ALPHA;
    // The strip is added before the two texts so that it is drawn behind them.
    add(scoreBG);
    diffText = std::make_shared<FlxText>(scoreText->x, scoreText->y + DIFF_DY, 0, "", DIFF_SIZE);
    diffText->setFormat(Paths::font("vcr.ttf"), DIFF_SIZE);
    add(diffText);
    add(scoreText);

    // The selection is kept from an earlier visit, and the list may be shorter now, so an index
    // out of range goes back to the first row.
    if (curSelected >= static_cast<int>(songs.size()) || curSelected < 0) curSelected = 0;
    if (!songs.empty()) bg->color = songs[static_cast<size_t>(curSelected)].color;
    // Starting from the backdrop's present tint means changeSelection starts a tween only if the
    // row's colour differs from it.
    intendedColor = bg->color;
    changeSelection();
    // changeSelection returns early on an empty list, so this call is what fills the difficulty
    // label and places the score strip in that case.
    changeDiff();

    auto help = std::make_shared<FlxSprite>(0, FlxG::height - HELP_HEIGHT);
    help->makeGraphic(FlxG::width, HELP_HEIGHT, FlxColor::BLACK);
    help->alpha = STRIP_ALPHA;
    add(help);
    auto helpText = std::make_shared<FlxText>(
        help->x, help->y + HELP_DY, FlxG::width,
        "Press SPACE to listen to this Song / Press RESET to Reset your Score and Accuracy.", HELP_SIZE);
    helpText->setFormat(Paths::font("vcr.ttf"), HELP_SIZE, FlxColor::WHITE, FlxTextAlign::RIGHT);
    helpText->scrollFactor.set(0, 0);
    add(helpText);

    MusicBeatState::create();
}

// Selecting the same row again reloads its score and rating, which the closed reset screen may
// have changed. It also sets the current mod folder to the row's again.
void FreeplayState::closeSubState() {
    changeSelection();
    MusicBeatState::closeSubState();
}

void FreeplayState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), SCROLL_VOLUME);
    const int n = static_cast<int>(songs.size());
    if (n == 0) {
        curSelected = 0;
        return;
    }
    curSelected += change;
    // Stepping past an end lands on the opposite end rather than wrapping by the remainder: with
    // 10 songs, 8 plus 3 goes to 0, and 1 minus 3 goes to 9.
    if (curSelected < 0)
        curSelected = n - 1;
    else if (curSelected >= n)
        curSelected = 0;

    const SongMetadata& row = songs[static_cast<size_t>(curSelected)];
    if (row.color != intendedColor) {
        // The old tween has to stop first, or two tweens would write the backdrop's colour at
        // once. The new one starts from the colour on screen, so quick scrolling causes no jump.
        if (colorTween) colorTween->cancel();
        intendedColor = row.color;
        TweenOptions options;
        // The callback holds the screen weakly: the screen owns the tween, and a strong pointer
        // stored in the tween's options would close a cycle.
        std::weak_ptr<FreeplayState> self = sharedAs<FreeplayState>();
        options.onComplete = [self](FlxTween&) {
            if (auto s = self.lock()) s->colorTween = nullptr;
        };
        colorTween = FlxTween::color(bg, COLOR_TWEEN_SECONDS, bg->color, intendedColor, options);
    }
    intendedScore = Highscore::getScore(row.songName, curDifficulty);
    intendedRating = Highscore::getRating(row.songName, curDifficulty);

    for (const auto& icon : iconArray) icon->alpha = UNSELECTED_ALPHA;
    iconArray[static_cast<size_t>(curSelected)]->alpha = 1;
    for (int k = 0; k < grpSongs->length(); ++k) {
        const auto& text = grpSongs->members[static_cast<size_t>(k)];
        if (!text) continue;
        // The selected row gets 0, rows above it negative numbers and rows below it positive ones.
        text->targetY = k - curSelected;
        text->alpha = text->targetY == 0 ? 1.0 : UNSELECTED_ALPHA;
    }
    changeDiff();
    // The preview and the chart lookup in startSong depend on this folder being that of the
    // selected row.
    Paths::currentModDirectory = row.folder;
}

// Wraps at both ends: with three difficulties, 2 plus 1 gives 0 and 0 minus 1 gives 2. A step of 0
// just refreshes the scores, the label and the layout.
void FreeplayState::changeDiff(int change) {
    const int rows = static_cast<int>(CoolUtil::difficultyStuff.size());
    curDifficulty += change;
    if (curDifficulty < 0)
        curDifficulty = rows - 1;
    else if (curDifficulty >= rows)
        curDifficulty = 0;
    if (!songs.empty()) {
        const SongMetadata& row = songs[static_cast<size_t>(curSelected)];
        intendedScore = Highscore::getScore(row.songName, curDifficulty);
        intendedRating = Highscore::getRating(row.songName, curDifficulty);
    }
    PlayStateStatics::storyDifficulty = curDifficulty;
    if (diffText) diffText->setText("< " + CoolUtil::difficultyString() + " >");
    positionHighscore();
}

// Fits the strip to the score text and keeps both at the right edge. With a 1280 wide game and a
// text 400 wide, the text starts at 874 and the strip is stretched to 412. Its graphic is one
// pixel wide and scales about its centre, so x is 1280 - 206 = 1074 and it covers about 868 to
// 1280. The difficulty label is then centred on that same point.
void FreeplayState::positionHighscore() {
    if (!scoreText || !scoreBG || !diffText) return;
    const double w = FlxG::width;
    scoreText->x = w - scoreText->width - SCORE_MARGIN;
    scoreBG->scale.x = w - scoreText->x + SCORE_MARGIN;
    scoreBG->x = w - scoreBG->scale.x / 2;
    diffText->x = std::trunc(scoreBG->x + scoreBG->width / 2);
    diffText->x -= diffText->width / 2;
}

void FreeplayState::update(double elapsed) {
    if (FlxG::sound.music && FlxG::sound.music->volume() < MUSIC_TARGET_VOLUME)
        FlxG::sound.music->setVolume(FlxG::sound.music->volume() + MUSIC_RISE_PER_SECOND * FlxG::elapsed);

    // Covers a share of the remaining gap each frame: at 60 frames per second the share is 0.4, so
    // 0 heading for 1000 shows 400, then 640. The share is capped at 1, so a long frame lands on
    // the target instead of overshooting.
    lerpScore = Std::toInt(std::floor(lerpScore + (intendedScore - lerpScore) *
                                                      CoolUtil::boundTo(elapsed * SCORE_LERP_RATE, 0, 1)));
    lerpRating += (intendedRating - lerpRating) * CoolUtil::boundTo(elapsed * RATING_LERP_RATE, 0, 1);
    if (std::abs(lerpScore - intendedScore) <= SCORE_SNAP) lerpScore = intendedScore;
    if (std::abs(lerpRating - intendedRating) <= RATING_SNAP) lerpRating = intendedRating;
    // The rating is a fraction and is rounded down for display, so 0.9537 shows as 95%.
    scoreText->setText("PERSONAL BEST: " + std::to_string(lerpScore) + " (" +
                       std::to_string(Std::toInt(std::floor(lerpRating * 100))) + "%)");
    // Has to follow setText, because the layout depends on the new width of the text.
    positionHighscore();

    auto controls = this->controls();
    if (controls && !leaving_) {
        const bool space = FlxG::keys.justPressed(FlxKey::SPACE);
        const int step = FlxG::keys.pressed(FlxKey::SHIFT) ? SHIFT_STEP : 1;
        if (controls->UI_UP_P()) changeSelection(-step);
        if (controls->UI_DOWN_P()) changeSelection(step);
        if (controls->UI_LEFT_P()) changeDiff(-1);
        if (controls->UI_RIGHT_P()) changeDiff(1);
        if (controls->BACK()) {
            if (colorTween) colorTween->cancel();
            FlxG::sound.play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(std::make_shared<MainMenuState>());
            leaving_ = true;
        }
        if (!songs.empty()) {
            // Space on the row already being previewed falls through to the next tests instead of
            // restarting the preview. instPlaying starts at -1, which matches no row.
            if (space && instPlaying != curSelected) {
                startPreview();
            } else if (controls->ACCEPT()) {
                startSong();
            } else if (controls->RESET()) {
                const SongMetadata& row = songs[static_cast<size_t>(curSelected)];
                openSubState(
                    std::make_shared<ResetScoreSubState>(row.songName, curDifficulty, row.songCharacter));
                FlxG::sound.play(Paths::sound("scrollMenu"));
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void FreeplayState::startPreview() {
    // The old vocals go first, since the static pointer is about to be replaced and the old sound
    // would play on over the new one.
    destroyFreeplayVocals();
    const SongMetadata& row = songs[static_cast<size_t>(curSelected)];
    Paths::currentModDirectory = row.folder;
    const std::string name = lower(row.songName);
    auto chart = Song::loadFromJson(Highscore::formatSong(name, curDifficulty), name);
    // No chart at this difficulty: nothing to preview (the loader logged it).
    if (!chart) return;
    // The preview writes the same shared chart that startSong sets, and startSong loads its own
    // again.
    PlayStateStatics::SONG = chart;
    vocals = std::make_shared<FlxSound>();
    // Without voices the sound object stays empty but still exists, so the calls below need no
    // null test.
    if (chart->needsVoices())
        if (auto data = Paths::voices(chart->song())) vocals->loadEmbedded(data);
    FlxG::sound.list.add(vocals);
    FlxG::sound.playMusic(Paths::inst(chart->song()), PREVIEW_VOLUME);
    vocals->play();
    vocals->persist = true;
    // Looped so that the vocals do not fall silent after one pass while the preview is left
    // running.
    vocals->looped = true;
    vocals->setVolume(PREVIEW_VOLUME);
    instPlaying = curSelected;
}

// Picks the chart file, fills in the shared play state and hands over to the loading screen. It
// expects a non-empty list, which update checks before calling.
void FreeplayState::startSong() {
    const SongMetadata& row = songs[static_cast<size_t>(curSelected)];
    const std::string songLowercase = Paths::formatToSongPath(row.songName);
    std::string poop = Highscore::formatSong(songLowercase, curDifficulty);
    const std::string file = "data/" + songLowercase + "/" + poop + ".json";
    const std::string assetPath = Paths::getPath(file, AssetType::TEXT);
    // The chart is looked for among the mod files, at the resolved path on disk and in the assets.
    // Only if all three fail does it fall back to the plain song name at difficulty 1, and since
    // curDifficulty is static, that choice also holds on the next visit.
    if (!FileSystem::exists(Paths::modFolders(file)) && !FileSystem::exists(assetPath) &&
        !Assets::exists(assetPath)) {
        poop = songLowercase;
        curDifficulty = 1;
        Log::trace("Couldnt find file");
    }
    Log::trace(poop);

    using S = PlayStateStatics;
    S::SONG = Song::loadFromJson(poop, songLowercase);
    S::isStoryMode = false;
    // Read after the fallback above, so the play state gets the difficulty of the chart that is
    // really used.
    S::storyDifficulty = curDifficulty;
    S::storyWeek = row.week;
    Log::trace("CURRENT WEEK: " + WeekData::getWeekFileName().value_or("null"));
    if (colorTween) colorTween->cancel();
    leaving_ = true;
    LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), false);
    // The menu music or preview is muted and the vocals are dropped, so neither sounds over the
    // song.
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    destroyFreeplayVocals();
}

// Clearing the pointer makes repeated calls harmless. Being static, it needs no open screen, which
// suits vocals that can outlive one.
void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

// Cancels the tint so that it does not go on changing the backdrop of a closed screen. The vocals
// are not touched here.
void FreeplayState::destroy() {
    if (colorTween) colorTween->cancel();
    colorTween = nullptr;
    MusicBeatState::destroy();
}
