#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.hpp"
#include "gfx/FlxSprite.hpp"
#include "reflect/Value.hpp"

class FlxTween;

// One entry of a character file's "animations" list.
struct CharacterAnimation {
    std::string anim;  // name inside the game ("idle", "singLEFT" ...)
    std::string name;  // frame-name prefix in the atlas
    int fps = 0;
    bool loop = false;
    std::vector<int> indices;                    // frames within the prefix; empty: every frame of the prefix
    std::vector<double> offsets;                 // drawing offset x, y; fewer than two: none
    Json::Value source = Json::Value::object();  // the entry as read, unknown keys included
    // Read from a file: written back with exactly the keys it was read with. Made by the editor:
    // written with its six keys in the editor's order.
    bool fromFile = false;

    static CharacterAnimation fromJson(const Json::Value& entry);
    Json::Value toJson() const;
    // Replaces the offset pair, also in the entry as read.
    void setOffsets(int x, int y);
};

// The character file characters/<name>.json, as read. Keys the game does not know are kept in
// `source` so that an editor that loads and saves a file leaves them in place.
struct CharacterFile {
    std::vector<CharacterAnimation> animations;
    std::string image;
    std::optional<double> scale;  // absent: see Character's scale rule
    double sing_duration = 0;     // steps
    std::string healthicon = "face";
    std::vector<double> position{0, 0};
    std::vector<double> camera_position{0, 0};
    bool flip_x = false;
    bool no_antialiasing = false;
    std::vector<int> healthbar_colors;  // red, green, blue; taken only with three or more
    Json::Value source = Json::Value::object();

    // Lenient: missing or mistyped keys take the defaults above. A position list shorter than two
    // is padded with zeros, since every reader indexes [0] and [1].
    static CharacterFile fromJson(const Json::Value& root);
    // The ten keys in the editor's order, then the root keys of the file as read that the game does
    // not know, so a mod's own keys survive a save.
    Json::Value toJson() const;
    // The text the editor saves: tab-indented.
    std::string print() const;
};

// Where a character's file was looked for and what reading it gave.
struct CharacterFileRead {
    std::optional<CharacterFile> file;  // nothing when the file could not be read or parsed
    std::string path;                   // the file read (after the missing-file fallback)
    std::string error;                  // why there is no file, for the log and the editor
};

// An animated singer and dancer built from its character file. Main thread, except that the
// constructor may run on a loading thread: it then only reads the file and decodes the image,
// and the atlas and animations are built on the main thread at first use (see ensureBuilt).
class Character : public FlxSprite {
public:
    // Loaded when the requested character has no file; also the constructor's default.
    static inline std::string DEFAULT_CHARACTER = "bf";

    Character(double x, double y, const std::string& character = "bf", bool isPlayer = false);

    std::map<std::string, std::vector<double>> animOffsets;
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    // Owned by the play screen's lights-out event; kept here so it can be cancelled.
    std::shared_ptr<FlxTween> colorTween;
    double holdTimer = 0;  // seconds the current sing animation has been shown
    double heyTimer = 0;   // seconds left before "hey" / "cheer" is released
    bool specialAnim = false;
    Value animationNotes = Value::array();
    bool stunned = false;
    double singDuration = 4;  // steps
    std::string idleSuffix;
    bool danceIdle = false;
    std::string healthIcon = "face";
    std::vector<CharacterAnimation> animationsArray;
    std::vector<double> positionArray{0, 0};
    std::vector<double> cameraPosition{0, 0};
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    bool originalFlipX = false;
    std::vector<int> healthColorArray{255, 0, 0};
    bool alreadyLoaded = true;
    bool danced = false;  // true: "danceRight" was the last half played

    void playAnim(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
    void dance();
    void recalculateDanceIdle();
    void addOffset(const std::string& name, double x = 0, double y = 0);
    void quickAnimAdd(const std::string& name, const std::string& prefix);

    void update(double elapsed) override;
    void draw() override;

    // Builds the atlas and animations of a character constructed off the main thread. Runs by
    // itself at the first update, draw, playAnim or dance; main thread only, no-op otherwise.
    void ensureBuilt();
    bool isBuilt() const { return !pendingBuild_; }

    // The file that was read, after the fallbacks (for logs and the editor).
    const std::string& loadedPath() const { return loadedPath_; }

    // Makes the members reachable by name ("Character", "Boyfriend"). Idempotent.
    static void registerMembers();

    // Reads characters/<name>.json with the lookup and fallbacks of the game: the mod folders,
    // then assets, then the default character; a file that cannot be read or parsed is logged and
    // the default character's file is used, and if even that is bad, an empty record.
    // `path` receives the file actually used (empty for the empty record).
    static CharacterFile loadCharacterFile(std::string_view name, std::string* path = nullptr);
    // The same lookup without the fallbacks for a bad file: a file that cannot be read, is not
    // JSON or holds no record gives no record and the reason, so that a caller that may refuse it
    // (the editor) never builds a character from half of it.
    static CharacterFileRead readCharacterFile(std::string_view name);

    // Whether the atlas of `image` is a packer text atlas (images/<image>.txt in the current mod
    // folder, mods/ or the assets) rather than a Sparrow one. The game and the editor both decide
    // with this, so a mod's packer character draws in both.
    static bool usesPackerAtlas(const std::string& image);
    // Gives the sprite the atlas of imageFile (nothing when imageFile is empty).
    void loadAtlas();
    // Adds the animation of one entry by the file's rule: the listed frames of the prefix when
    // there are indices, else every frame of the prefix.
    void addAnimation(const CharacterAnimation& entry);
    // Animations of every entry of animationsArray (the default idle when there are none); the
    // offset table is left alone.
    void rebuildAnimations();
    // The character's current values as a character file, keeping the root keys the file had.
    CharacterFile toFile() const;

protected:
    // Whether the caller runs on the thread that started the program.
    static bool onMainThread();
    // assets/characters/<default>.json; empty when the default name is no usable file name.
    static std::string defaultFilePath();

private:
    void buildSprite();

    CharacterFile file_;
    std::string loadedPath_;
    bool pendingBuild_ = false;
};
