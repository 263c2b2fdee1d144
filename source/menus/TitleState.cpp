/*
 * Sets up input keys, save data and music, then plays a beat-timed intro and waits for accept.
 * create does the loading and starts a one-second timer, whose callback startIntro builds the
 * sprites and starts the video. From then on beatHit advances the text script, and stepHit, accept
 * in update or a repeat visit ends the intro through skipIntro. A further accept starts the timer
 * that switches to the main menu. initialized and closedState are static, so they outlive the
 * screen.
 */
#include "menus/TitleState.hpp"

#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Highscore.hpp"
#include "app/Paths.hpp"
#include "app/StoryProgress.hpp"
#include "assets/Assets.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "input/FlxGamepad.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxGamepadManager.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "menus/MainMenuState.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Conductor.hpp"
#include "tween/FlxTimer.hpp"
#include "ui/NoticeBar.hpp"
#include "video/MP4Handler.hpp"

namespace {
constexpr double INTRO_DELAY_SECONDS = 1.0;
constexpr double LEAVE_DELAY_SECONDS = 1.0;
constexpr double SKIP_FLASH_SECONDS = 4.0;
constexpr double CONFIRM_FLASH_SECONDS = 1.0;
constexpr double CONFIRM_VOLUME = 0.7;
// Intro lines stand 60 px apart from y = 200 (plus the entry's offset).
constexpr double LINE_TOP = 200;
constexpr double LINE_SPACING = 60;
constexpr double BG_SCALE = 0.68;
constexpr double LOGO_SCALE = 0.55;
constexpr double LOGO_X = 100;
constexpr double LOGO_Y = 50;
constexpr double LOGO_SPR_Y = 0.4;  // of the game height
constexpr double BUMP_FPS = 24;
constexpr int FOCUS_LOST_FRAMERATE = 60;
}  // namespace

TitleState::TitleState() : video(std::make_shared<MP4Handler>()) {}

void TitleState::create() {
    // Unfocused, the game needs no more frames than this.
    if (FlxG::game) FlxG::game->focusLostFramerate = FOCUS_LOST_FRAMERATE;
    FlxG::sound.muteKeys = muteKeys;
    FlxG::sound.volumeDownKeys = volumeDownKeys;
    FlxG::sound.volumeUpKeys = volumeUpKeys;
    PlayerSettings::init();

    const auto candidates = getIntroTextShit();
    // No intro file: no candidates, and the intro shows empty lines instead of failing.
    if (!candidates.empty())
        curWacky =
            candidates[static_cast<size_t>(FlxG::random.integer(0, static_cast<int>(candidates.size()) - 1))];

    MusicBeatState::create();

    FlxSave& save = ClientPrefs::mainSave();
    // Bound once: binding again would drop what the preload screen put in the slot unsaved.
    if (!save.isBound() || save.name() != ClientPrefs::SAVE_NAME)
        save.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    ClientPrefs::loadPrefs();
    Highscore::load();
    // A save set aside at start-up is told once, here where the player first looks.
    for (const std::string& note : FlxSave::takeBindNotes()) NoticeBar::post(note);

    StoryProgress::load();

    FlxG::mouse.visible = false;
    // Starts once per process; the application's exit ends it (ApplicationMain::main).
    DiscordClient::initialize();

    // Held weakly because the screen owns the timer: a strong pointer in the callback would make
    // the two keep each other alive.
    std::weak_ptr<TitleState> self = sharedAs<TitleState>();
    introTimer_ = std::make_shared<FlxTimer>();
    introTimer_->start(INTRO_DELAY_SECONDS, [self](FlxTimer&) {
        if (auto s = self.lock()) s->startIntro();
    });
}

// Splits the text by line, then each line by "--": "a--b", newline, "c" gives {a, b} and {c}. An
// empty line becomes one empty piece.
std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
    std::vector<std::vector<std::string>> result;
    const auto text = Assets::getText(Paths::txt("introText"));
    if (!text) return result;
    auto splitOn = [](const std::string& whole, const std::string& by) {
        std::vector<std::string> parts;
        size_t from = 0;
        // `by` must not be empty, since an empty match would never move `from` forward.
        for (size_t at; (at = whole.find(by, from)) != std::string::npos; from = at + by.size())
            parts.push_back(whole.substr(from, at - from));
        parts.push_back(whole.substr(from));
        return parts;
    };
    for (const auto& line : splitOn(*text, "\n")) result.push_back(splitOn(line, "--"));
    return result;
}

void TitleState::startIntro() {
    if (!initialized) FlxG::sound.playMusic(Paths::music(MUSIC), MUSIC_VOLUME);
    // An accept during the start delay may already have set this; left true, it would make
    // skipIntro return early and the black cover would stay.
    skippedIntro = false;
    Conductor::changeBPM(MUSIC_BPM);
    video->playMP4(Paths::video("Menu"), true);

    auto bg = std::make_shared<FlxSprite>();
    if (auto graphic = Paths::image("quelmor/intro/bg", "shared")) bg->loadGraphic(graphic);
    bg->setGraphicSize(std::trunc(bg->width * BG_SCALE));
    bg->screenCenter();
    add(bg);

    logoBl = std::make_shared<FlxSprite>(LOGO_X, LOGO_Y);
    if (auto frames = Paths::getSparrowAtlas("quelmor/intro/logoBumpin", "shared")) logoBl->setFrames(frames);
    logoBl->antialiasing = ClientPrefs::globalAntialiasing;
    logoBl->animation.addByPrefix("bump", "logo bumpin", BUMP_FPS);
    logoBl->animation.play("bump");
    logoBl->setGraphicSize(std::trunc(logoBl->width * LOGO_SCALE));
    logoBl->updateHitbox();
    add(logoBl);

    // Members are added back to front: the black cover in credGroup hides the background and the
    // bumping logo, and logoSpr goes on top. Removing credGroup is what uncovers the title
    // picture.
    credGroup = std::make_shared<FlxGroup>();
    add(credGroup);
    // Not added to the screen: it lists the lines now showing, which are drawn through credGroup,
    // so they can be removed without touching blackScreen.
    textGroup = std::make_shared<FlxGroup>();

    blackScreen = std::make_shared<FlxSprite>();
    blackScreen->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    credGroup->add(blackScreen);

    logoSpr = std::make_shared<FlxSprite>(0, FlxG::height * LOGO_SPR_Y);
    if (auto graphic = Paths::image("titlelogo")) logoSpr->loadGraphic(graphic);
    add(logoSpr);
    logoSpr->visible = false;
    logoSpr->setGraphicSize(std::trunc(logoSpr->width * LOGO_SCALE));
    logoSpr->updateHitbox();
    logoSpr->screenCenter(FlxObject::Axes::X);
    logoSpr->antialiasing = ClientPrefs::globalAntialiasing;

    if (initialized) {
        video->onVLCComplete();
        skipIntro();
    } else {
        initialized = true;
    }
}

// Rows count from `lines`, not from textGroup, so the group must be empty on entry or lines
// overlap. Row 0 with offset 45 stands at 0 + 200 + 45 = 245.
void TitleState::createCoolText(const std::vector<std::string>& lines, double offset) {
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = std::make_shared<Alphabet>(0, 0, lines[i], true, false);
        line->screenCenter(FlxObject::Axes::X);
        line->y += LINE_SPACING * static_cast<double>(i) + LINE_TOP + offset;
        if (credGroup) credGroup->add(line);
        if (textGroup) textGroup->add(line);
    }
}

void TitleState::addMoreText(const std::string& text, double offset) {
    if (!textGroup) return;
    auto line = std::make_shared<Alphabet>(0, 0, text, true, false);
    line->screenCenter(FlxObject::Axes::X);
    // The row is the number of lines already listed, so the position is worked out before the line
    // is added. After one line at offset 45, the next two land at 60 + 200 + 45 = 305 and 365.
    line->y += LINE_SPACING * textGroup->length() + LINE_TOP + offset;
    if (credGroup) credGroup->add(line);
    textGroup->add(line);
}

void TitleState::deleteCoolText() {
    if (!textGroup) return;
    while (!textGroup->members.empty()) {
        // This copy of the pointer keeps the line alive through both removals. Passing true
        // shrinks the list, which the loop needs in order to end.
        auto first = textGroup->members.front();
        if (credGroup) credGroup->remove(first, true);
        textGroup->remove(first, true);
    }
}

// Runs one entry of the intro script per call, counted by sickBeats rather than by the music's own
// beat number. The logo bumps even after closedState has silenced the script.
void TitleState::beatHit() {
    MusicBeatState::beatHit();
    if (logoBl) logoBl->animation.play("bump");
    if (closedState) return;

    // A missing piece reads as empty text, so an intro line without "--" shows its text at count 8
    // and an empty line at 10.
    auto piece = [this](size_t i) { return i < curWacky.size() ? curWacky[i] : std::string(); };
    switch (sickBeats) {
        case 0:
            createCoolText({"Nimbus Engine by"}, 45);
            break;
        case 2:
            addMoreText("Tamsin Vale", 45);
            addMoreText("Glimmerfox", 45);
            break;
        case 3:
            deleteCoolText();
            break;
        case 4:
            createCoolText({"This is a mod to"}, -60);
            break;
        // At offset -60 the two lines stand at 140 and 200, above logoSpr, which starts at 288 in
        // a 720-pixel-high game.
        case 6:
            addMoreText("This game right below lol", -60);
            if (logoSpr) logoSpr->visible = true;
            break;
        case 7:
            deleteCoolText();
            if (logoSpr) logoSpr->visible = false;
            break;
        case 8:
            createCoolText({piece(0)});
            break;
        case 10:
            addMoreText(piece(1));
            break;
        case 11:
            deleteCoolText();
            break;
        case 12:
            addMoreText("Midweek");
            break;
        case 13:
            addMoreText("Groove");
            break;
        case 14:
            addMoreText("Stompin");
            break;
        default:
            break;
    }
    ++sickBeats;
}

void TitleState::stepHit() {
    MusicBeatState::stepHit();
    if (curStep == INTRO_END_STEP && !skippedIntro) {
        video->onVLCComplete();
        skipIntro();
    }
}

void TitleState::skipIntro() {
    if (skippedIntro) return;
    if (logoSpr) remove(logoSpr);
    // The flash is left out for players who turned flashing lights off.
    if (ClientPrefs::flashing && FlxG::camera) FlxG::camera->flash(FlxColor::WHITE, SKIP_FLASH_SECONDS);
    // The group leaves the screen but the pointer stays set: when the intro is cut short, beatHit
    // goes on adding lines to it, and they are not drawn.
    if (credGroup) remove(credGroup);
    skippedIntro = true;
}

void TitleState::update(double elapsed) {
    if (FlxG::sound.music) Conductor::songPosition = FlxG::sound.music->time();
    if (FlxG::keys.justPressed(FlxKey::F)) FlxG::setFullscreen(!FlxG::fullscreen());

    bool pressedEnter = FlxG::keys.justPressed(FlxKey::ENTER);
    if (auto pad = FlxG::gamepads.lastActive(); pad && pad->justPressed(FlxGamepadInputID::START))
        pressedEnter = true;

    // Tested before the skip below, so the press that ends the intro cannot also leave the screen;
    // that takes a second press. transitioning keeps further presses from restarting the timer.
    if (pressedEnter && !transitioning && skippedIntro) {
        if (ClientPrefs::flashing && FlxG::camera)
            FlxG::camera->flash(FlxColor::WHITE, CONFIRM_FLASH_SECONDS);
        FlxG::sound.play(Paths::sound("confirmMenu"), CONFIRM_VOLUME);
        transitioning = true;
        leaveTimer_ = std::make_shared<FlxTimer>();
        leaveTimer_->start(LEAVE_DELAY_SECONDS, [](FlxTimer&) {
            MusicBeatState::switchState(std::make_shared<MainMenuState>());
            closedState = true;
        });
    }
    if (pressedEnter && !skippedIntro) {
        video->onVLCComplete();
        skipIntro();
    }
    MusicBeatState::update(elapsed);
}

void TitleState::destroy() {
    if (introTimer_) introTimer_->cancel();
    if (leaveTimer_) leaveTimer_->cancel();
    // A screen left during its intro takes its video with it.
    video->onVLCComplete();
    MusicBeatState::destroy();
}
