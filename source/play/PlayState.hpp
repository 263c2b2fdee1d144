#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayStateStatics.hpp"
#include "core/FlxPoint.hpp"
#include "core/FlxTypedGroup.hpp"
#include "play/BuiltInStage.hpp"
#include "reflect/Value.hpp"
#include "screens/MusicBeatState.hpp"

class AchievementObject;
class AttachedSprite;
class Boyfriend;
class Character;
class DialogueBox;
class FlxBar;
class FlxCamera;
class FlxGraphic;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxSpriteGroup;
class FlxText;
class FlxTimer;
class FlxTween;
class HealthIcon;
class Note;
class NoteSplash;
class PlayScriptHost;
class StrumNote;
class WiggleEffect;
struct DialogueFile;

// One pending chart event: [time in ms as written, lane (-1), name, value 1, value 2].
struct EventNote {
    double strumTime = 0;
    double lane = -1;
    std::string event;
    std::string value1;
    std::string value2;
};

// The play screen, on which a chart is played. The class is large by design; its members are
// spread over PlayState*.cpp files by concern (set-up, stages, beat, HUD, notes, frame update,
// judgement, song flow, camera). Main thread only.
class PlayState : public MusicBeatState, public PlayStateStatics {
public:
    PlayState();
    ~PlayState() override;

    // Starts the script on `path` for this screen; null (no script host) skips every script.
    static inline std::function<std::shared_ptr<PlayScriptHost>(const std::string& path, PlayState& game)>
        scriptStarter;
    // Makes the built-in stage of a stage id, or null for an id without one; start-up plugs in
    // the factory of play/stages (null: no stage builds anything).
    static inline std::function<std::unique_ptr<BuiltInStage>(const std::string& id, PlayState& game)>
        stageMaker;

    // Script-made objects, by name.
    std::map<std::string, std::shared_ptr<FlxTween>> modchartTweens;
    std::map<std::string, std::shared_ptr<FlxSprite>> modchartSprites;
    std::map<std::string, std::shared_ptr<FlxTimer>> modchartTimers;
    std::map<std::string, std::shared_ptr<FlxSound>> modchartSounds;

    // Characters.
    std::map<std::string, std::shared_ptr<Boyfriend>> boyfriendMap;
    std::map<std::string, std::shared_ptr<Character>> dadMap;
    std::map<std::string, std::shared_ptr<Character>> gfMap;
    double BF_X = 770, BF_Y = 100, DAD_X = 100, DAD_Y = 100, GF_X = 400, GF_Y = 130;
    std::shared_ptr<FlxSpriteGroup> boyfriendGroup, dadGroup, gfGroup;
    std::shared_ptr<Boyfriend> boyfriend;
    std::shared_ptr<Character> dad;
    std::shared_ptr<Character> gf;

    std::shared_ptr<FlxSound> vocals;

    // Notes and strums.
    std::shared_ptr<FlxTypedGroup<Note>> notes;
    std::vector<std::shared_ptr<Note>> unspawnNotes;
    std::vector<EventNote> eventNotes;
    std::map<std::string, bool> noteTypeMap;
    std::map<std::string, bool> eventPushedMap;
    std::shared_ptr<FlxSprite> strumLine;
    std::shared_ptr<FlxTypedGroup<StrumNote>> strumLineNotes, opponentStrums, playerStrums;
    std::shared_ptr<FlxTypedGroup<NoteSplash>> grpNoteSplashes;

    // Camera.
    std::shared_ptr<FlxCamera> camGame, camHUD, camOther;
    std::shared_ptr<FlxPoint> camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    double defaultCamZoom = 1.05;
    double cameraSpeed = 1;
    bool camZooming = false;
    bool isCameraOnForcedPos = false;
    std::shared_ptr<FlxTween> cameraTwn;

    // Song and score state.
    std::string curSong;
    int gfSpeed = 1;
    double health = 1;  // 0..2
    int combo = 0;
    double songPercent = 0;
    double songLength = 0;  // ms
    double songTime = 0;    // ms, smoothed
    int64_t previousFrameTime = 0;
    int64_t lastReportedPlayheadPosition = 0;
    int songScore = 0, songHits = 0, songMisses = 0, ghostMisses = 0;
    std::optional<std::string> ratingString;
    double ratingPercent = 0;
    bool generatedMusic = false, endingSong = false, startingSong = false, updateTime = false, paused = false,
         startedCountdown = false, isDead = false, transitioning = false, inCutscene = false, canPause = true;
    int lastStepHit = -1;
    int lastBeatHit = -1;
    bool keysPressed[4] = {false, false, false, false};
    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;
    int debugNum = 0;

    // HUD.
    std::shared_ptr<AttachedSprite> healthBarBG, timeBarBG;
    std::shared_ptr<FlxBar> healthBar, timeBar;
    std::shared_ptr<HealthIcon> iconP1, iconP2;
    std::shared_ptr<FlxText> scoreTxt, timeTxt, botplayTxt;
    double botplaySine = 0;  // degrees
    std::shared_ptr<FlxTween> scoreTxtTween;
    std::string storyDifficultyText, detailsText, detailsPausedText;

    // Dialogue and intros.
    std::vector<std::string> dialogue = {"blah blah blah", "coolswag"};
    std::shared_ptr<DialogueFile> dialogueJson;
    int dialogueCount = 0;
    std::shared_ptr<FlxTimer> startTimer, finishTimer;
    std::vector<std::shared_ptr<FlxSprite>> countDownSprites;
    std::string introSoundsSuffix;

    // Scripts, in the order they were started: stage, note types, events, song.
    std::vector<std::shared_ptr<PlayScriptHost>> luaArray;
    std::shared_ptr<FlxTypedGroup<FlxBasic>> luaDebugGroup;
    bool preventLuaRemove = false;

    // Stage objects that every stage has (the stages' own are in play/stages/).
    std::shared_ptr<FlxSprite> blackoutLightsBlack;
    std::shared_ptr<FlxTween> blackoutLightsBlackTween;
    std::shared_ptr<WiggleEffect> wiggleShit;
    int curLightEvent = 0;
    // Stage props that are neither fields nor groups, by the order they were added (tests look).
    std::vector<std::shared_ptr<FlxBasic>> stageProps;

    // Makes the members and statics reachable by name ("PlayState"); PlayStateMembers.cpp.
    // Idempotent.
    static void registerMembers();

    // Lifecycle (PlayState.cpp).
    void create() override;
    void destroy() override;

    // Scripts: every hook and global goes through these two. The answer of callOnLuas is that of
    // the last script whose answer differs from Function_Continue.
    Value callOnLuas(const std::string& event, const std::vector<Value>& args = {});
    void setOnLuas(const std::string& variable, const Value& arg);
    static bool isStop(const Value& answer);
    // Starts a script for this screen when the file exists and the host is plugged in.
    void startScript(const std::string& path);
    // Drops a stopped script from luaArray, unless the screen is walking it to stop them all
    // (PlayStateScripts.cpp).
    void removeLua(PlayScriptHost* script);
    // A script message on the top camera: older lines move 20 px down, the new one goes on top.
    void addTextToDebug(const std::string& text);

    // Stages (PlayStateStages.cpp). The stage object named by curStage answers every stage hook
    // of the screen.
    BuiltInStage& stage() { return builtInStage(curStage); }
    // The stage object of `id`: the one create built, or else one made empty on first use (scripts
    // reach a stage's names on any stage); at most one per built-in id.
    BuiltInStage& builtInStage(const std::string& id);
    template <class S>
    S& builtInStage() {
        if (auto* found = dynamic_cast<S*>(&builtInStage(S::ID))) return *found;
        auto made = std::make_unique<S>(*this);
        S& stage = *made;
        builtInStages_[S::ID] = std::move(made);
        return stage;
    }
    // Every stage object the screen holds, the built one and those made for scripts.
    void forEachBuiltInStage(const std::function<void(BuiltInStage&)>& visit);

    // Beat (PlayStateBeat.cpp).
    void beatHit() override;

    // HUD (PlayStateHud.cpp).
    void buildTimeBar();
    void buildHealthBar();
    void buildScoreTexts();
    void reloadHealthBarColors();
    void updateScoreText();

    // Notes and receptors (PlayStateNotes.cpp).
    void generateSong(const std::string& dataPath);
    void eventPushed(const EventNote& event);
    double eventNoteEarlyTrigger(const EventNote& event);
    static int sortByShit(const Note& a, const Note& b);
    int sortByTime(const EventNote& a, const EventNote& b);
    void KillNotes();
    void generateStaticArrows(int player);
    void StrumPlayAnim(bool isDad, int id, double time);
    void spawnNoteSplash(double x, double y, int data, const Note* note = nullptr);
    void spawnNoteSplashOnNote(const Note& note);
    // Takes a note out of play: inactive, invisible, killed, removed from `notes`, destroyed.
    void removeNote(const std::shared_ptr<Note>& note);
    // 1500 ms, divided by the speed when that is below 1.
    double spawnWindow() const;
    // SONG.speed rounded to two decimals.
    double roundedSpeed() const;

    // Frame update (PlayStateUpdate.cpp).
    void update(double elapsed) override;
    void stepHit() override;
    void resyncVocals();
    bool doDeathCheck();
    void openSubState(std::shared_ptr<FlxSubState> sub) override;
    void closeSubState() override;
    void onFocus() override;
    void onFocusLost() override;
    void spawnNotes();
    void updateNotes();
    void updateSongClock(double elapsed);
    // 20 ms: how far the music may drift from the song clock before it is realigned.
    static constexpr double RESYNC_THRESHOLD_MS = 20;
    static bool needsResync(double musicTime, double songPosition);

    // Judgement (PlayStateJudgement.cpp).
    void keyShit();
    void goodNoteHit(const std::shared_ptr<Note>& note);
    void noteMiss(const std::shared_ptr<Note>& note);
    void noteMissPress(int direction = 1, bool ghostMiss = false);
    // noteMissPress and the "noteMissPress" hook, only when `statement` holds.
    void ghostMiss(bool statement = false, int direction = 0, bool ghostMiss = false);
    void popUpScore(const Note& note);
    void RecalculateRating();
    // Whether player 1's control of that name is on (for scripts).
    bool getControl(const std::string& key);

    // Countdown and song end (PlayStateSongFlow.cpp).
    void startCountdown();
    void startSong();
    void finishSong();
    void endSong();
    void startCharacterPos(Character& character, bool gfCheck = false);
    void cancelFadeTween();

    // Achievements (PlayStateAchievements.cpp).
    std::shared_ptr<AchievementObject> achievementObj;
    // The first of `ids` granted now, or none.
    std::optional<std::string> checkForAchievement(const std::vector<std::string>& ids);
    // Shows the pop-up of `id` on camOther; its end runs achievementEnd.
    void startAchievement(const std::string& id);
    // The pop-up has gone: a song that was ending goes on ending.
    void achievementEnd();

    // Chart events (PlayStateEvents.cpp).
    void checkEventNote();
    void triggerEventNote(const std::string& eventName, const std::string& value1, const std::string& value2);
    // Preloads a character: 0 player, 1 opponent, 2 girlfriend.
    void addCharacterToList(const std::string& newCharacter, int type);

    // Cut-scenes and intros (PlayStateCutscenes.cpp).
    void startDialogue(const std::shared_ptr<DialogueFile>& dialogueFile, const std::string& song = "");
    void startNextDialogue();
    void skipDialogue();
    void startVideo(const std::string& name);
    void schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox);
    // The pause overlay (or, rarely, the joke pause screen) over this screen.
    void openPauseMenu();

    // Camera (PlayStateCamera.cpp).
    void moveCameraSection(int id = 0);
    void moveCamera(bool isDad);
    void tweenCamIn();
    void snapCamFollowToPos(double x, double y);

    // The pop-up picture under `key` from `held`, looked up once and held there until the holder
    // ends, not released with the last pop-up showing it.
    static std::shared_ptr<FlxGraphic> heldPopUpGraphic(
        std::map<std::string, std::shared_ptr<FlxGraphic>, std::less<>>& held, const std::string& key);

private:
    // The start of a story song whose intro was not seen yet: the two built-in intros, or the
    // countdown.
    void startStoryIntro(const std::string& key);
    std::shared_ptr<Note> noteForPress(int lane) const;
    // The index of `object` among the screen's members, or -1.
    int memberIndex(const std::shared_ptr<FlxBasic>& object) const;
    std::string songFolder_;
    int countdownTick_ = 0;
    std::shared_ptr<DialogueBox> legacyDialogueBox_;
    // The end-of-week video, then the main menu.
    void playCreditsThenMenu();
    // Where the last note of the chart ends, its sustain included (ms; 0 without notes).
    double lastNoteEnd() const;
    // No playable music: the song clock, not the music's end, finishes the song at songLength.
    bool endsOnTheClock_ = false;
    // The pop-ups' pictures by image key, looked up once (the stage's set at create) and kept
    // while the screen lives, so a hit reads no file and checks no path. A missing one stays
    // missing.
    std::map<std::string, std::shared_ptr<FlxGraphic>, std::less<>> popUpGraphics_;
    std::shared_ptr<FlxGraphic> popUpGraphic(const std::string& key);
    void cachePopUpScore();
    std::map<std::string, std::unique_ptr<BuiltInStage>> builtInStages_;
    BuiltInStage noBuiltInStage_{*this};
};
