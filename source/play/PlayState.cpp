/*
 * Builds the play screen, starts the song's intro or countdown, and passes hooks and variables to
 * the running scripts. create() works in a fixed order: cameras and chart first, then stage,
 * characters, HUD and notes, with scripts started in between at points where the objects built so
 * far can be reached. The order in which objects are added is also their drawing order. Timed
 * steps and dialogue callbacks hold the screen weakly, so they do nothing once it is gone.
 * destroy() lets the scripts say goodbye before the base class tears the screen down.
 */
#include "play/PlayState.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/AttachedSprite.hpp"
#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "characters/HealthIcon.hpp"
#include "characters/WiggleEffect.hpp"
#include "core/FlxG.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "gfx/FlxText.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "play/PlayScriptHost.hpp"
#include "play/PlayStateHooks.hpp"
#include "play/StrumNote.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"
#include "songdata/WeekData.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxBar.hpp"
#include "ui/NoticeBar.hpp"

namespace {

// The song clock starts far before the first note while the scene is built.
constexpr double PRE_START_POSITION_MS = -5000;

// A chart's scroll speed must be a positive number; anything else plays at 1.
void mendSpeed(SongFile& song) {
    // The value is empty when the key is absent or holds no number. NaN fails the comparison with
    // 0, and infinity is caught by isfinite, so both end up at 1.
    const std::optional<double> raw = Json::asNumber(Json::find(song.json(), "speed"));
    if (raw && *raw > 0 && std::isfinite(*raw)) return;
    Log::trace("Chart \"" + song.song() + "\": scroll speed " +
               (raw ? std::to_string(*raw) : std::string("missing")) + " is not a positive number; using 1");
    // Written back into the chart itself, so whatever reads the speed from SONG later gets the
    // mended value.
    song.setSpeed(1);
}

// The first of the mod-folder and asset copies of `path` that exists, or nothing.
std::optional<std::string> findScript(const std::string& path) {
    // The mod folder is asked first, which lets a mod's script take the place of the asset of the
    // same path.
    const std::string mod = Paths::modFolders(path);
    if (FileSystem::exists(mod)) return mod;
    const std::string asset = "assets/" + path;
    if (FileSystem::exists(asset)) return asset;
    return std::nullopt;
}

}  // namespace

PlayState::PlayState() {
    wiggleShit = std::make_shared<WiggleEffect>();
}

PlayState::~PlayState() = default;

int PlayState::memberIndex(const std::shared_ptr<FlxBasic>& object) const {
    return indexOf(object);
}

// Leaves early when no chart can be loaded: the cameras and the splash group exist by then, but
// the stage, characters, notes and HUD are still null.
void PlayState::create() {
    // Every script run until the screen stands is loading.
    const PlayScriptHost::Building building;
    // 1. Leftovers of the last screen.
    Paths::destroyLoadedImages(resetSpriteCache);
    // A one-time request: it is cleared once used, so the next visit does not drop the images
    // again unless asked.
    resetSpriteCache = false;
    if (FlxG::sound.music) FlxG::sound.music->stop();
    practiceMode = false;

    // 2. Cameras, drawn world, HUD, then overlays; only the world is a default draw target.
    camGame = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    camOther = std::make_shared<FlxCamera>();
    // An alpha of 0 keeps this camera and the next from painting over the world drawn beneath
    // them.
    camHUD->bgColor = 0x00000000;
    camOther->bgColor = 0x00000000;
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camHUD, false);
    // Added last, so it draws on top. PauseSubState picks the last camera in the list, which is
    // this one as long as nothing adds another.
    FlxG::cameras.add(camOther, false);
    grpNoteSplashes = std::make_shared<FlxTypedGroup<NoteSplash>>();
    CustomFadeTransition::nextCamera = camOther;
    persistentUpdate = true;
    persistentDraw = true;

    // 3. The chart. A chart the menu could not load leaves none: the tutorial stands in, and the
    // player is told which chart was refused and why.
    std::optional<Song::Refusal> refused;
    if (!SONG) {
        // Taken and cleared before the tutorial is tried, so the notice names the chart the player
        // asked for and an old refusal is not shown again.
        refused = std::exchange(Song::lastRefusal, std::nullopt);
        SONG = Song::loadFromJson("tutorial");
    }
    if (!SONG) {
        // Nothing to play: the fallback chart is gone too.
        Log::trace(
            "PlayState: no chart is set and \"tutorial\" could not be loaded; leaving the play screen");
        if (refused) NoticeBar::post(refused->text() + "; back to the menu");
        MusicBeatState::create();
        MusicBeatState::switchState(isStoryMode ? MenuRoutes::storyMenu() : MenuRoutes::freeplay());
        return;
    }
    if (refused) NoticeBar::post(refused->text() + "; playing the tutorial instead");
    // Has to come before generateSong, so the notes are built with the mended speed in place.
    mendSpeed(*SONG);
    Conductor::mapBPMChanges(*SONG);
    Conductor::changeBPM(SONG->bpm());

    // 4. Presence texts.
    if (storyDifficulty >= 0 && storyDifficulty < static_cast<int>(CoolUtil::difficultyStuff.size()))
        storyDifficultyText = CoolUtil::difficultyStuff[storyDifficulty][0];
    if (isStoryMode) {
        auto week = WeekData::getCurrentWeek();
        detailsText = "Story Mode: " + (week ? week->weekName : std::string());
    } else {
        detailsText = "Freeplay";
    }
    detailsPausedText = "Paused - " + detailsText;

    // 5. Scripts of the last song may have changed the game-over look.
    GameOverSubstate::resetVariables();

    // 6-9. Stage choice, stage file, anchors.
    songFolder_ = Paths::formatToSongPath(SONG->song());
    curStage = SONG->stage().value_or("");
    Log::trace("stage is: " + curStage);
    if (curStage.empty()) curStage = StageData::stageForSongName(songFolder_);

    // A stage without a file becomes an empty value that is no object, which selects the zoom of
    // 0.9, the non-pixel look and the default anchors below.
    StageFile stageFile = StageData::getStageFile(curStage).value_or(Json::Value());
    // Each coordinate falls back by itself: a "boyfriend" entry of ["x", 120] gives (770, 120),
    // while a missing array gives both defaults.
    auto pair = [&](const char* key, double dx, double dy) {
        const Json::Value* v = Json::getArray(stageFile, key);
        if (!v) return FlxPoint(dx, dy);
        return FlxPoint(Json::asNumber(Json::at(*v, 0)).value_or(dx),
                        Json::asNumber(Json::at(*v, 1)).value_or(dy));
    };
    const bool haveFile = stageFile.is_object();
    defaultCamZoom = haveFile ? Json::getNumber(stageFile, "defaultZoom") : 0.9;
    isPixelStage = haveFile && Json::getBool(stageFile, "isPixelStage");
    const FlxPoint bf = pair("boyfriend", 770, 100), girl = pair("girlfriend", 400, 130),
                   opp = pair("opponent", 100, 100);
    BF_X = bf.x, BF_Y = bf.y, GF_X = girl.x, GF_Y = girl.y, DAD_X = opp.x, DAD_Y = opp.y;
    // The groups sit at the anchors and the characters are later made at 0, 0, because a sprite
    // group shifts what is added to it by its own position.
    boyfriendGroup = std::make_shared<FlxSpriteGroup>(BF_X, BF_Y);
    dadGroup = std::make_shared<FlxSpriteGroup>(DAD_X, DAD_Y);
    gfGroup = std::make_shared<FlxSpriteGroup>(GF_X, GF_Y);

    // 10-12. The stage's objects, then the characters' groups.
    stage().create();
    if (isPixelStage) introSoundsSuffix = "-pixel";
    // Later additions draw in front, so the girlfriend's group is at the back and the boyfriend's
    // ahead of the opponent's. The stage calls in between slot scenery into those layers.
    add(gfGroup);
    stage().addBetweenGirlfriendAndOpponent();
    add(dadGroup);
    add(boyfriendGroup);
    stage().addInFrontOfCharacters();

    // 13. Script debug lines.
    luaDebugGroup = std::make_shared<FlxTypedGroup<FlxBasic>>();
    luaDebugGroup->cameras = {camOther};
    add(luaDebugGroup);

    // 14-15. The stage script runs before the characters exist.
    const std::optional<std::string> stageScript = findScript("stages/" + curStage + ".lua");
    stage().beforeStageScript();
    if (stageScript) startScript(*stageScript);

    // 16. The blackout, behind the first character group; a stage script may have made its own.
    if (!modchartSprites.count("blackoutLightsBlack")) {
        // Twice the screen in each direction and centred on it: at a width of 1280 it runs from
        // -640 to 1920, so it still covers the view when the camera zooms out somewhat.
        auto black = std::make_shared<FlxSprite>(-0.5 * FlxG::width, -0.5 * FlxG::height);
        black->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::BLACK);
        int position = memberIndex(gfGroup);
        if (memberIndex(boyfriendGroup) < position)
            position = memberIndex(boyfriendGroup);
        else if (memberIndex(dadGroup) < position)
            position = memberIndex(dadGroup);
        // Inserting at a group's index moves that group one place up, which leaves the black
        // sprite directly behind it.
        insert(position, black);
        modchartSprites["blackoutLightsBlack"] = black;
        stage().afterBlackout(black);
    }
    // Reads back whichever sprite now holds the name, the script's or the one just made, and
    // starts it fully transparent in both cases.
    blackoutLightsBlack = modchartSprites["blackoutLightsBlack"];
    blackoutLightsBlack->alpha = 0;

    // 17-19. The characters.
    std::string gfVersion = SONG->player3();
    if (gfVersion.empty()) {
        gfVersion = stage().girlfriend();
        // The stage's choice is stored in the chart, so later readers of player3 see the character
        // in use instead of an empty name.
        SONG->setPlayer3(gfVersion);
    }
    gf = std::make_shared<Character>(0, 0, gfVersion);
    startCharacterPos(*gf);
    gf->scrollFactor.set(0.95, 0.95);
    gf->visible = false;
    gfGroup->add(gf);

    dad = std::make_shared<Character>(0, 0, SONG->player2());
    startCharacterPos(*dad, true);
    dadGroup->add(dad);

    boyfriend = std::make_shared<Boyfriend>(0, 0, SONG->player1());
    startCharacterPos(*boyfriend);
    boyfriendGroup->add(boyfriend);

    // 20. Where the camera starts.
    FlxPoint camPos = gf->getGraphicMidpoint();
    // The character's list may hold fewer than two numbers, so each axis is checked separately and
    // a missing one adds no shift.
    if (gf->cameraPosition.size() > 0) camPos.x += gf->cameraPosition[0];
    if (gf->cameraPosition.size() > 1) camPos.y += gf->cameraPosition[1];
    // A prefix test: rfind from position 0 can match only at the start, so "gf" and "gf-pixel"
    // both pass. Such an opponent stands in the girlfriend's place.
    if (dad->curCharacter.rfind("gf", 0) == 0) {
        dad->setPosition(GF_X, GF_Y);
        gf->visible = false;
    }

    // 21. Stage objects that go between the characters.
    stage().afterCharacters();

    // 22. Dialogue files of the asset libraries.
    const std::string dialogueId = Paths::getPath("data/" + songFolder_ + "/dialogue.json", AssetType::TEXT);
    if (Assets::exists(dialogueId)) {
        // A malformed file is logged by the parser and gives no lines; the song goes on without it.
        auto parsed = DialogueBoxNimbus::parseDialogue(Assets::getPath(dialogueId).value_or(dialogueId));
        // dialogueJson is set only when there is at least one line, so a set pointer means there
        // is something to show.
        if (parsed && !parsed->dialogue.empty()) dialogueJson = parsed;
    }
    // The folder name appears twice: a song folder "prefect" looks for
    // data/prefect/prefectDialogue.txt.
    const std::string legacyId =
        Paths::getPath("data/" + songFolder_ + "/" + songFolder_ + "Dialogue.txt", AssetType::TEXT);
    if (Assets::exists(legacyId)) dialogue = CoolUtil::coolTextFile(legacyId);
    // 23. The legacy dialogue box; the pixel intro adds it.
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    // The box receives its own copy of the lines, so it must be made after the text file above has
    // been read.
    legacyDialogueBox_ = std::make_shared<DialogueBox>(
        false, std::make_shared<std::vector<std::string>>(dialogue), SONG->song());
    legacyDialogueBox_->scrollFactor.set(0, 0);
    // The screen owns the box, so a strong pointer in these callbacks would make the two keep each
    // other alive.
    legacyDialogueBox_->finishThing = [self] {
        if (auto s = self.lock()) s->startCountdown();
    };
    legacyDialogueBox_->nextDialogueThing = [self] {
        if (auto s = self.lock()) s->startNextDialogue();
    };
    legacyDialogueBox_->skipDialogueThing = [self] {
        if (auto s = self.lock()) s->skipDialogue();
    };
    legacyDialogueBox_->cameras = {camHUD};

    // 24-29. Clock, HUD top and strum groups.
    Conductor::songPosition = PRE_START_POSITION_MS;
    buildTimeBar();
    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    // Added after the receptors so that the bursts draw over them.
    add(grpNoteSplashes);
    // An invisible splash made ahead of time. It loads the skin now, and as splashes share frames
    // only while one of them holds them, it also keeps them ready for the first real hit.
    // setupNoteSplash restores the alpha when it is reused.
    auto splash = std::make_shared<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    splash->alpha = 0.0;
    opponentStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    playerStrums = std::make_shared<FlxTypedGroup<StrumNote>>();

    // 30-31. Notes, then the scripts of the note types and events they use.
    generateSong(SONG->song());
    for (const auto& [type, used] : noteTypeMap) {
        // The name comes from the chart and becomes part of a file path, so one that the check
        // refuses is logged and skipped while the rest still load.
        if (!Paths::isSafeKey(type)) {
            Log::trace("Note type \"" + type + "\" is no safe file name; its script is not loaded");
            continue;
        }
        // Only the mod folder is searched for note type and event scripts; findScript, with its
        // fallback to the assets, serves the stage and song scripts.
        const std::string path = Paths::modFolders("custom_notetypes/" + type + ".lua");
        if (FileSystem::exists(path)) startScript(path);
    }
    for (const auto& [event, used] : eventPushedMap) {
        if (!Paths::isSafeKey(event)) {
            Log::trace("Event \"" + event + "\" is no safe file name; its script is not loaded");
            continue;
        }
        const std::string path = Paths::modFolders("custom_events/" + event + ".lua");
        if (FileSystem::exists(path)) startScript(path);
    }
    noteTypeMap.clear();
    eventPushedMap.clear();

    // 32-33. The camera; a story run keeps the one of the song before.
    camFollow = std::make_shared<FlxPoint>();
    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    // Counts only when no camera was carried over: the two blocks below replace both the target
    // and the follower with those of the previous song.
    snapCamFollowToPos(camPos.x, camPos.y);
    if (prevCamFollow) {
        camFollow = prevCamFollow;
        // Cleared on taking it over, so a later screen does not pick up the same camera by
        // accident.
        prevCamFollow.reset();
    }
    if (prevCamFollowPos) {
        camFollowPos = prevCamFollowPos;
        prevCamFollowPos.reset();
    }
    // Must follow the replacement above, otherwise the discarded follower would be the one added
    // and followed.
    add(camFollowPos);
    camGame->follow(camFollowPos, FlxCamera::FollowStyle::LOCKON, 1);
    camGame->zoom = defaultCamZoom;
    camGame->focusOn(*camFollow);
    FlxG::fixedTimestep = false;
    moveCameraSection(0);

    // 34-39. Health bar, icons, score, botplay label, all on the HUD camera.
    buildHealthBar();
    buildScoreTexts();
    // Collected once all of these have been built. The raw pointers are borrowed for the loop
    // only; the members keep ownership, and a null entry is passed over.
    const std::vector<FlxBasic*> hudObjects = {strumLineNotes.get(), grpNoteSplashes.get(), notes.get(),
                                               healthBar.get(),      healthBarBG.get(),     iconP1.get(),
                                               iconP2.get(),         scoreTxt.get(),        botplayTxt.get(),
                                               timeBar.get(),        timeBarBG.get(),       timeTxt.get()};
    for (FlxBasic* hud : hudObjects)
        if (hud) hud->cameras = {camHUD};

    // 40-41. The song script runs once the whole HUD exists.
    startingSong = true;
    updateTime = true;
    if (auto songScript = findScript("data/" + songFolder_ + "/script.lua")) startScript(*songScript);

    // 42. The start: the countdown, or once per story run the song's own intro.
    if (!isStoryMode || seenCutscene) {
        startCountdown();
    } else {
        startStoryIntro(Paths::formatToSongPath(curSong));
        // Makes a restart within the same story song go directly to the countdown. "Exit to menu"
        // in the pause overlay clears it again.
        seenCutscene = true;
    }

    // 43.
    RecalculateRating();
    CoolUtil::precacheSound("missnote1");
    CoolUtil::precacheSound("missnote2");
    CoolUtil::precacheSound("missnote3");
    // The pop-ups of the first hits would otherwise be read from disk mid-song.
    cachePopUpScore();
    DiscordClient::changePresence(detailsText, SONG->song() + " (" + storyDifficultyText + ")",
                                  iconP2->getCharacter());
    MusicBeatState::create();
}

// Picks the intro by the song's folder-style name; a name without one goes to the countdown at
// once. The timed intros hide the HUD, then show it again from a callback and begin the countdown
// there, so dropping such a callback would leave the song unstarted.
void PlayState::startStoryIntro(const std::string& key) {
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    if (key == "monster") {
        auto white = std::make_shared<FlxSprite>();
        white->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
        white->scrollFactor.set(0, 0);
        white->blend = BlendMode::ADD;
        add(white);
        camHUD->visible = false;
        const FlxPoint m = dad->getMidpoint();
        snapCamFollowToPos(m.x + 150, m.y - 100);
        inCutscene = true;
        TweenOptions options;
        options.startDelay = 0.1;
        // The sprite is captured strongly, so it lasts until the fade ends, 1.1 seconds after the
        // start with the delay included.
        options.onComplete = [self, white](FlxTween&) {
            auto s = self.lock();
            if (!s) return;
            s->camHUD->visible = true;
            s->remove(white, true);
            s->startCountdown();
        };
        FlxTween::tween(white, {{"alpha", 0.0}}, 1, options);
        FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
        gf->playAnim("scared", true);
        boyfriend->playAnim("scared", true);
    } else if (key == "frost-hollow") {
        auto black = std::make_shared<FlxSprite>();
        black->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::BLACK);
        black->scrollFactor.set(0, 0);
        add(black);
        camHUD->visible = false;
        inCutscene = true;
        TweenOptions fade;
        fade.onComplete = [self, black](FlxTween&) {
            if (auto s = self.lock()) s->remove(black, true);
        };
        FlxTween::tween(black, {{"alpha", 0.0}}, 0.7, fade);
        FlxG::sound.play(Paths::sound("Lights_Turn_On"));
        snapCamFollowToPos(400, -2050);
        // Centres the view at once, so the scene opens on the snapped point rather than wherever
        // the camera stood.
        camGame->focusOn(*camFollow);
        camGame->zoom = 1.5;
        auto timer = std::make_shared<FlxTimer>();
        // Fires 0.1 seconds after the black fade should end. The zoom back to the stage's own
        // level then takes 2.5 seconds, so the countdown comes about 3.3 seconds in. Removing the
        // sprite here as well covers a fade that has not finished yet.
        timer->start(0.8, [self, black](FlxTimer&) {
            auto s = self.lock();
            if (!s) return;
            s->camHUD->visible = true;
            s->remove(black, true);
            TweenOptions zoom;
            zoom.ease = FlxEase::quadInOut;
            zoom.onComplete = [self](FlxTween&) {
                if (auto again = self.lock()) again->startCountdown();
            };
            FlxTween::tween(s->camGame, {{"zoom", s->defaultCamZoom}}, 2.5, zoom);
        });
    } else if (key == "prefect" || key == "lilies" || key == "brambles") {
        if (key == "lilies") FlxG::sound.play(Paths::sound("ANGRY"));
        schoolIntro(legacyDialogueBox_);
    } else {
        startCountdown();
    }
}

void PlayState::destroy() {
    preventLuaRemove = true;
    // A copy, because a script's last hook may change luaArray while the loop runs. Each script
    // gets its hook before it is stopped, and while the screen's objects still exist.
    auto scripts = luaArray;
    for (auto& script : scripts) {
        script->call(PlayHook::onDestroy, {});
        script->stop();
    }
    luaArray.clear();
    // The next story song may carry the camera on: it must not stay in this screen's list.
    if (prevCamFollowPos) remove(std::static_pointer_cast<FlxBasic>(prevCamFollowPos), true);
    // Kept last: the scripts and the carried-over camera must be out of the screen before its
    // members are destroyed.
    MusicBeatState::destroy();
}

// Only the number 1 counts as a stop; null, text and other numbers let the default action run.
bool PlayState::isStop(const Value& answer) {
    return !answer.isNull() && answer.isNumber() && answer.toNumber() == PlayScriptHost::Function_Stop;
}

// Every script in the list is called, even after one has answered stop. The last answer other than
// Function_Continue wins: 1 then 0 gives 1, while 1 then 2 gives 2, which isStop does not take as
// a stop.
Value PlayState::callOnLuas(const std::string& event, const std::vector<Value>& args) {
    Value result = PlayScriptHost::Function_Continue;
    // A hook may stop a script (and so shrink the list) while it runs.
    auto scripts = luaArray;
    for (auto& script : scripts) {
        Value answer = script->call(event, args);
        if (!(answer.isNumber() && answer.toNumber() == PlayScriptHost::Function_Continue)) result = answer;
    }
    return result;
}

// Walks the live list, not a copy as callOnLuas does, so setting a variable must not add or remove
// scripts.
void PlayState::setOnLuas(const std::string& variable, const Value& arg) {
    for (auto& script : luaArray) script->set(variable, arg);
}

// Without a starter no script runs, and a starter that returns null adds nothing. The script joins
// luaArray after the starter returns, so hooks raised before that do not reach it through
// callOnLuas.
void PlayState::startScript(const std::string& path) {
    if (!scriptStarter) return;
    if (auto script = scriptStarter(path, *this)) luaArray.push_back(std::move(script));
}
