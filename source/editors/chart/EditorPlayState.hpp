#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class FlxSound;
class FlxSprite;
class FlxText;
class Note;
class NoteSplash;
struct NoteScroll;
class StrumNote;

// The chart editor's test play: the chart being edited (PlayState::SONG) from a start time on,
// with both strum lines, falling notes and holds, the player's keys and their judgement, note
// splashes and a hit and miss count. No characters, stage, health, score, events or pause; the
// chart is not changed. Escape or the end of the instrumental returns to a new chart editor.
class FlxGraphic;

class EditorPlayState : public MusicBeatState {
public:
    static constexpr double COMBO_X = 400;
    static constexpr double COMBO_Y = 340;

    // Runs the note-type script at `path` on this screen (its onCreate) and answers what stops
    // it. Unset, the game's script host (EditorLua) runs it.
    using ScriptStarter = std::function<std::function<void()>(const std::string& path)>;
    static inline ScriptStarter noteTypeScripts;
    // Where leaving leads; a new chart editor when unset.
    static inline std::function<std::shared_ptr<FlxState>()> editorFactory;

    explicit EditorPlayState(double startPos);
    ~EditorPlayState() override;

    void create() override;
    void update(double elapsed) override;
    void stepHit() override;
    void beatHit() override;
    void destroy() override;

    void generateSong(const std::string& dataPath = "");
    void generateStaticArrows(int player);
    void startSong();
    void resyncVocals();
    void endSong();
    void StrumPlayAnim(bool isOpponent, int lane, double time);
    static int sortByShit(const Note& a, const Note& b);
    // Makes the screen reachable by name ("EditorPlayState") for note-type scripts. Idempotent.
    static void registerMembers();

    // Input and judgement (EditorPlayStateInput.cpp).
    void keyShit();
    void goodNoteHit(const std::shared_ptr<Note>& note);
    void noteMiss(int lane = 1, bool ghost = false);
    void popUpScore(const Note& note);
    void spawnNoteSplashOnNote(const Note& note);
    void spawnNoteSplash(double x, double y, int lane, const Note* note = nullptr);
    // The rating word of a hit `diffMs` off (the 8 ms bias included), against the safe zone.
    static std::string ratingFor(double diffMs, double safeZoneMs);
    // The combo digits shown: at least three, four from 1000 on.
    static std::vector<int> comboDigits(int combo);

    double startPos = 0;
    double startOffset = 0;
    double timerToStart = 0;
    bool startingSong = true;
    bool generatedMusic = false;
    int combo = 0;
    int songHits = 0;
    int songMisses = 0;
    int ghostMisses = 0;
    // Note types met in the chart; the scripts of those found under mods/ run at creation.
    std::map<std::string, bool> noteTypeMap;
    // Paths of the note-type scripts started.
    std::vector<std::string> startedScripts;

    std::vector<std::shared_ptr<Note>> unspawnNotes;
    std::shared_ptr<FlxTypedGroup<Note>> notes;
    std::shared_ptr<FlxSprite> strumLine;
    std::shared_ptr<FlxTypedGroup<StrumNote>> strumLineNotes, opponentStrums, playerStrums;
    std::shared_ptr<FlxTypedGroup<NoteSplash>> grpNoteSplashes;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> comboGroup;
    std::shared_ptr<FlxSound> vocals;
    std::shared_ptr<FlxText> scoreTxt, beatTxt, stepTxt;

private:
    void updateNote(const std::shared_ptr<Note>& d, const NoteScroll& scroll);
    void removeNote(const std::shared_ptr<Note>& note);
    void leave();
    double speed() const;
    // The rating, combo and digit pictures, looked up once at create and held until the screen
    // ends: a hit shows them without reading a file.
    std::shared_ptr<FlxGraphic> popUpGraphic(const std::string& key);
    void cachePopUpScore();
    std::map<std::string, std::shared_ptr<FlxGraphic>, std::less<>> popUpGraphics_;
    bool left_ = false;
    // The instrumental is this screen's music (a song without one plays on the clock alone).
    bool hasMusic_ = false;
};
