/*
 * Turns a character's JSON file into an animated sprite and back into JSON. The constructor reads
 * the file, falling back to the default character and then to an empty record, and copies its
 * fields into the sprite. On the main thread it builds frames and animations at once; on another
 * thread it only asks for the image and sets pendingBuild_, and the first playAnim(), dance(),
 * update() or draw() on the main thread completes the build. From then on update() decides when a
 * pose gives way to the dance.
 */
#include "characters/Character.hpp"

#include <cmath>
#include <thread>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Conductor.hpp"

namespace {
// Namespace-scope dynamic initialisation runs before main, on the main thread.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// The quick fallback animation's rate, and the rate quickAnimAdd always uses.
constexpr int QUICK_ANIM_FPS = 24;

// Rejects the empty path, which is what Paths returns for a refused key, and a directory that
// happens to bear the file's name.
bool fileOnDisk(const std::string& path) {
    return !path.empty() && FileSystem::exists(path) && !FileSystem::isDirectory(path);
}

// A value taken as text the way the runtime prints it: strings as they are, null as "".
std::string textOf(const Json::Value* value) {
    if (!value || value->is_null()) return "";
    if (value->is_string()) return value->get<std::string>();
    return Json::stringify(*value);
}

// A name joined from a value: a missing one reads as the runtime prints null, so a missing
// prefix matches no atlas frame instead of every one.
std::string nameOf(const Json::Value* value) {
    if (!value || value->is_null()) return "null";
    return textOf(value);
}

// Flags as the runtime converts them: a number is true when its integer part is not 0.
bool flagOf(const Json::Value* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    // The fraction is dropped before the test: 0.5 reads as false, 1.5 and -1 as true.
    if (auto number = Json::asNumber(value)) return std::trunc(*number) != 0;
    return false;
}

// An element that has no number becomes 0 instead of being skipped, so the ones after it keep
// their index. Anything but an array gives an empty list. intsOf follows the same rule.
std::vector<double> numbersOf(const Json::Value* list) {
    std::vector<double> out;
    if (const Json::Value* array = Json::asArray(list))
        for (const auto& element : *array) out.push_back(Json::asNumber(&element).value_or(0.0));
    return out;
}

std::vector<int> intsOf(const Json::Value* list) {
    std::vector<int> out;
    if (const Json::Value* array = Json::asArray(list))
        for (const auto& element : *array) out.push_back(Json::asInt(&element).value_or(0));
    return out;
}

// Stage and camera offsets are indexed [0] and [1] by every reader.
std::vector<double> pairOf(const Json::Value* list) {
    // A missing list becomes {0, 0} and [5] becomes {5, 0}; elements past the second are kept.
    std::vector<double> out = numbersOf(list);
    while (out.size() < 2) out.push_back(0.0);
    return out;
}

Json::Value jsonArray(const std::vector<double>& list) {
    Json::Value out = Json::Value::array();
    for (double d : list) out.push_back(d);
    return out;
}

Json::Value jsonArray(const std::vector<int>& list) {
    Json::Value out = Json::Value::array();
    for (int i : list) out.push_back(i);
    return out;
}

// Makes a new record on each read, so a script that changes an entry must assign the record back
// to animOffsets for the change to take effect.
Value offsetsRecord(const std::map<std::string, std::vector<double>>& offsets) {
    Value out = Value::record();
    for (const auto& [name, pair] : offsets)
        out.getRecord()->set(name, ValueConvert<std::vector<double>>::to(pair));
    return out;
}

// A snapshot for scripts: writing to the record does not alter the animation, and the source entry
// kept for saving is not part of it.
Value animationRecord(const CharacterAnimation& a) {
    Value out = Value::record();
    auto record = out.getRecord();
    record->set("anim", a.anim);
    record->set("name", a.name);
    record->set("fps", a.fps);
    record->set("loop", a.loop);
    record->set("indices", ValueConvert<std::vector<int>>::to(a.indices));
    record->set("offsets", ValueConvert<std::vector<double>>::to(a.offsets));
    return out;
}

// This and the two helpers below give "", 0 or false for an argument the script left out, so
// trailing arguments are optional.
std::string stringArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i].toString() : std::string();
}

double numberArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i].toNumber() : 0.0;
}

bool boolArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() && args[i].toBool();
}
}  // namespace

CharacterAnimation CharacterAnimation::fromJson(const Json::Value& entry) {
    CharacterAnimation a;
    a.anim = nameOf(Json::find(entry, "anim"));
    a.name = nameOf(Json::find(entry, "name"));
    a.fps = Json::getInt(entry, "fps");
    a.loop = flagOf(Json::find(entry, "loop"));
    a.indices = intsOf(Json::find(entry, "indices"));
    // The length is not forced to two here; buildSprite() passes over lists that are shorter.
    a.offsets = numbersOf(Json::find(entry, "offsets"));
    if (entry.is_object()) {
        // Keeps the whole entry, including keys this type has no field for, so that toJson() can
        // give it back unchanged.
        a.source = entry;
        a.fromFile = true;
    }
    return a;
}

Json::Value CharacterAnimation::toJson() const {
    // An entry that came from a file is written from source, not from the typed fields. Code that
    // edits such an animation has to change source as well, the way setOffsets() does, or the edit
    // will not be in the output.
    if (fromFile && source.is_object()) return source;
    Json::Value out = Json::Value::object();
    out["offsets"] = jsonArray(offsets);
    out["indices"] = jsonArray(indices);
    out["fps"] = fps;
    out["anim"] = anim;
    out["loop"] = loop;
    out["name"] = name;
    return out;
}

void CharacterAnimation::setOffsets(int x, int y) {
    offsets = {static_cast<double>(x), static_cast<double>(y)};
    // The sprite uses the typed list and toJson() uses source, so both are updated together.
    if (fromFile && source.is_object()) source["offsets"] = jsonArray(std::vector<int>{x, y});
}

CharacterFile CharacterFile::fromJson(const Json::Value& root) {
    CharacterFile f;
    if (!root.is_object()) return f;
    f.source = root;
    if (const Json::Value* list = Json::getArray(root, "animations"))
        for (const auto& entry : *list) f.animations.push_back(CharacterAnimation::fromJson(entry));
    f.image = textOf(Json::find(root, "image"));
    // Left unset when the file gives no number, so a missing scale can be told apart from a scale
    // of 1.
    f.scale = Json::asNumber(Json::find(root, "scale"));
    f.sing_duration = Json::getNumber(root, "sing_duration");
    f.healthicon = Json::getString(root, "healthicon").value_or("face");
    f.position = pairOf(Json::find(root, "position"));
    f.camera_position = pairOf(Json::find(root, "camera_position"));
    f.flip_x = flagOf(Json::find(root, "flip_x"));
    f.no_antialiasing = flagOf(Json::find(root, "no_antialiasing"));
    f.healthbar_colors = intsOf(Json::find(root, "healthbar_colors"));
    return f;
}

Json::Value CharacterFile::toJson() const {
    Json::Value out = Json::Value::object();
    Json::Value list = Json::Value::array();
    for (const auto& a : animations) list.push_back(a.toJson());
    out["animations"] = std::move(list);
    out["no_antialiasing"] = no_antialiasing;
    out["image"] = image;
    out["position"] = jsonArray(position);
    out["healthicon"] = healthicon;
    out["flip_x"] = flip_x;
    out["healthbar_colors"] = jsonArray(healthbar_colors);
    out["camera_position"] = jsonArray(camera_position);
    out["sing_duration"] = sing_duration;
    out["scale"] = scale.value_or(0.0);
    // Carries over the file's keys that were not written above. Keys already in the output win, so
    // an edited "image" is not overwritten by the one first read.
    if (source.is_object())
        for (const auto& [key, value] : source.items())
            if (!out.contains(key)) out[key] = value;
    return out;
}

std::string CharacterFile::print() const {
    return Json::stringify(toJson(), "\t");
}

std::string Character::defaultFilePath() {
    // DEFAULT_CHARACTER is registered as a static field for scripts, so it is checked like any
    // other key. An empty result tells the callers that there is no default to read.
    const std::string relative = "characters/" + DEFAULT_CHARACTER + ".json";
    return Paths::isSafeKey(relative) ? "assets/" + relative : "";
}

bool Character::onMainThread() {
    // Decides which thread may build sprites and register members; the constructor and
    // ensureBuilt() both depend on it.
    return std::this_thread::get_id() == MAIN_THREAD;
}

namespace {
// The record of one file on disk, or why there is none.
CharacterFileRead readFileAt(std::string path) {
    CharacterFileRead out;
    // Set before the first check so that a failed read still names its path; loadCharacterFile()
    // compares it with the default's path.
    out.path = std::move(path);
    if (!fileOnDisk(out.path)) {
        out.error = out.path + ": no such file";
        return out;
    }
    auto text = FileSystem::getContent(out.path);
    if (!text) {
        out.error = out.path + ": cannot be read";
        return out;
    }
    auto parsed = Json::parse(*text, out.path);
    if (!parsed) {
        out.error = out.path + ": not valid JSON";
        return out;
    }
    if (!parsed->is_object()) {
        out.error = out.path + ": not a character record";
        return out;
    }
    out.file = CharacterFile::fromJson(*parsed);
    return out;
}
}  // namespace

// Looks for the mod's file, then the game's, then the default character. Only a missing file or a
// refused name moves the search on; a file that exists but cannot be parsed is returned with its
// error.
CharacterFileRead Character::readCharacterFile(std::string_view name) {
    const std::string relative = "characters/" + std::string(name) + ".json";
    if (Paths::isSafeKey(relative)) {
        std::string mod = Paths::modFolders(relative);
        // Ends the search even when the mod's file turns out to be broken: the game's file of the
        // same name is not tried, and loadCharacterFile() goes on to the default.
        if (fileOnDisk(mod)) return readFileAt(mod);
        if (fileOnDisk("assets/" + relative)) return readFileAt("assets/" + relative);
    }
    // The default is read from the game's own tree only, never from a mod.
    const std::string fallback = defaultFilePath();
    Log::trace(relative + ": no such character file; using " + (fallback.empty() ? "nothing" : fallback));
    if (fallback.empty()) {
        CharacterFileRead out;
        out.error = "characters/" + DEFAULT_CHARACTER + ".json: not a usable name";
        return out;
    }
    return readFileAt(fallback);
}

// Always returns a usable record. usedPath, when given, receives the path of the file that was
// really read, which may be the default's, or is emptied when the placeholder is returned.
CharacterFile Character::loadCharacterFile(std::string_view name, std::string* usedPath) {
    CharacterFileRead read = readCharacterFile(name);
    if (!read.file) {
        Log::trace(read.error + "; using the default character");
        const std::string fallback = defaultFilePath();
        // The path comparison avoids reading the default a second time when it was the default
        // that failed.
        if (!fallback.empty() && read.path != fallback) read = readFileAt(fallback);
    }
    if (!read.file) {
        if (!read.error.empty()) Log::trace(read.error + "; using an empty character");
        if (usedPath) usedPath->clear();
        CharacterFile placeholder;
        // A scale of exactly 1 makes buildSprite() skip the resize.
        placeholder.scale = 1.0;
        placeholder.sing_duration = 4;
        return placeholder;
    }
    if (usedPath) *usedPath = read.path;
    return *read.file;
}

bool Character::usesPackerAtlas(const std::string& image) {
    // The description beside the image picks the format: with "images/<image>.txt" present the
    // atlas is read as packer text, otherwise as Sparrow XML.
    return !image.empty() && Paths::fileExists("images/" + image + ".txt", AssetType::TEXT);
}

void Character::loadAtlas() {
    if (imageFile.empty()) return;
    setFrames(usesPackerAtlas(imageFile) ? Paths::getPackerAtlas(imageFile)
                                         : Paths::getSparrowAtlas(imageFile));
}

void Character::addAnimation(const CharacterAnimation& a) {
    // Indices choose single frames among those of the prefix; without them the animation takes
    // every frame the prefix matches.
    if (!a.indices.empty())
        animation.addByIndices(a.anim, a.name, a.indices, "", a.fps, a.loop);
    else
        animation.addByPrefix(a.anim, a.name, a.fps, a.loop);
}

void Character::rebuildAnimations() {
    // A character without listed animations still gets an "idle", so dance() has something to play
    // as long as idleSuffix is empty.
    if (animationsArray.empty()) {
        quickAnimAdd("idle", "BF idle dance");
        return;
    }
    for (const auto& a : animationsArray) addAnimation(a);
}

CharacterFile Character::toFile() const {
    CharacterFile out;
    out.animations = animationsArray;
    out.image = imageFile;
    out.scale = jsonScale;
    out.sing_duration = singDuration;
    out.healthicon = healthIcon;
    out.position = positionArray;
    out.camera_position = cameraPosition;
    // Not flipX, which the constructor inverts for a player: a file with flip_x false gives a
    // player flipX true, and saving that would mirror the character on the next load.
    out.flip_x = originalFlipX;
    out.no_antialiasing = noAntialiasing;
    out.healthbar_colors = healthColorArray;
    // Lets toJson() write back the keys of the loaded file that have no field here.
    out.source = file_.source;
    return out;
}

Character::Character(double x0, double y0, const std::string& character, bool isPlayer_) : FlxSprite(x0, y0) {
    if (onMainThread()) registerMembers();
    curCharacter = character.empty() ? DEFAULT_CHARACTER : character;
    isPlayer = isPlayer_;
    antialiasing = ClientPrefs::globalAntialiasing;

    file_ = loadCharacterFile(curCharacter, &loadedPath_);
    imageFile = file_.image;
    // With a scale of exactly 1, jsonScale keeps its initial value; otherwise it takes the file's
    // number, or 0 when there is none.
    if (!(file_.scale && *file_.scale == 1)) jsonScale = file_.scale.value_or(0.0);
    positionArray = file_.position;
    cameraPosition = file_.camera_position;
    healthIcon = file_.healthicon;
    singDuration = file_.sing_duration;
    flipX = file_.flip_x;
    if (file_.no_antialiasing) {
        antialiasing = false;
        noAntialiasing = true;
    }
    // The health bar needs three channels, so a shorter list leaves the member's default in place.
    if (file_.healthbar_colors.size() >= 3) healthColorArray = file_.healthbar_colors;
    // The final value comes from these two lines: smoothing is on only if neither the file nor the
    // player's preference turns it off.
    antialiasing = !noAntialiasing;
    if (!ClientPrefs::globalAntialiasing) antialiasing = false;
    animationsArray = file_.animations;
    // Has to be stored before the player's mirroring at the end of the constructor, because
    // toFile() saves it as the file's own value.
    originalFlipX = flipX;

    if (onMainThread()) {
        buildSprite();
    } else {
        // Decoding is the slow part and safe here; the frames and animations wait for the main
        // thread.
        if (!imageFile.empty()) Paths::image(imageFile);
        pendingBuild_ = true;
    }

    // Applied on top of the file's flip: a player whose file says flip_x true ends up unflipped.
    if (isPlayer) flipX = !flipX;
}

void Character::buildSprite() {
    // Cleared first because dance(), called at the end, goes through ensureBuilt(); with the flag
    // still set it would start the build again without end.
    pendingBuild_ = false;
    loadAtlas();

    if (!(file_.scale && *file_.scale == 1)) {
        // Needs the width that loadAtlas() has just set. The result is cut to whole pixels: 125
        // wide at 1.25 is 156.25, so 156. The hitbox is refreshed afterwards to fit the new size.
        setGraphicSize(std::trunc(width * jsonScale));
        updateHitbox();
    }

    rebuildAnimations();
    for (const auto& a : animationsArray)
        if (a.offsets.size() >= 2) addOffset(a.anim, a.offsets[0], a.offsets[1]);

    // Comes after the animations are added, since it looks them up by name, and before dance(),
    // which reads the danceIdle it sets.
    recalculateDanceIdle();
    dance();
}

void Character::ensureBuilt() {
    // Off the main thread this does nothing and leaves the flag set, so the build still happens at
    // the next call from the main thread.
    if (pendingBuild_ && onMainThread()) buildSprite();
}

void Character::playAnim(const std::string& name, bool force, bool reversed, int frame) {
    ensureBuilt();
    // Every play ends a special animation, so a caller that wants specialAnim must set it after
    // this call.
    specialAnim = false;
    animation.play(name, force, reversed, frame);

    // The offset is set on each play, to (0, 0) for a name with no entry, so that the previous
    // pose's offset does not stay behind.
    auto entry = animOffsets.find(name);
    if (entry != animOffsets.end() && entry->second.size() >= 2)
        offset.set(entry->second[0], entry->second[1]);
    else
        offset.set(0, 0);

    // A girlfriend that sings keeps her two-part dance in step with the side she last sang.
    if (curCharacter.starts_with("gf")) {
        // dance() flips the flag before it picks a side: after "singLEFT" it goes from true to
        // false, and the next step is "danceLeft".
        if (name == "singLEFT")
            danced = true;
        else if (name == "singRIGHT")
            danced = false;
        if (name == "singUP" || name == "singDOWN") danced = !danced;
    }
}

void Character::dance() {
    ensureBuilt();
    // A special animation is not cut off by the beat; update() clears the flag when its time is
    // over.
    if (debugMode || specialAnim) return;
    if (danceIdle) {
        danced = !danced;
        // The suffix selects a variant: with "-alt" the two halves are "danceLeft-alt" and
        // "danceRight-alt".
        playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
    } else if (animation.exists("idle" + idleSuffix)) {
        playAnim("idle" + idleSuffix);
    }
}

void Character::recalculateDanceIdle() {
    // Both halves must exist for the two-part dance; otherwise dance() uses the idle. The answer
    // is stored, so call this again after changing idleSuffix or adding dance animations.
    danceIdle = animation.exists("danceLeft" + idleSuffix) && animation.exists("danceRight" + idleSuffix);
}

void Character::addOffset(const std::string& name, double x_, double y_) {
    animOffsets[name] = {x_, y_};
}

void Character::quickAnimAdd(const std::string& name, const std::string& prefix) {
    animation.addByPrefix(name, prefix, QUICK_ANIM_FPS, false);
}

void Character::update(double elapsed) {
    ensureBuilt();
    if (!debugMode && animation.curAnim()) {
        // While this timer runs, it decides when the pose ends, and the check for a finished
        // special animation below is not reached.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                const std::string current = animation.name();
                // "cheer" returns to the dance whether or not it was marked special, "hey" only
                // when it was. Any other animation is left to play on.
                if ((specialAnim && current == "hey") || current == "cheer") {
                    specialAnim = false;
                    dance();
                }
                heyTimer = 0;
            }
        } else if (specialAnim && animation.finished()) {
            // Must be cleared before the call, since dance() returns at once while it is set.
            specialAnim = false;
            dance();
        }

        // A player is left out because Boyfriend::update() counts holdTimer itself and does not
        // start the dance from it.
        if (!isPlayer) {
            if (animation.name().starts_with("sing")) holdTimer += elapsed;
            // Conductor.stepCrochet is ms per step; the hold is singDuration steps, in seconds.
            if (holdTimer >= Conductor::stepCrochet * 0.001 * singDuration) {
                dance();
                holdTimer = 0;
            }
        }

        // Asks for the current animation again, since the steps above may have changed it. A
        // finished "singUP" passes to "singUP-loop" if that exists; going through playAnim() gives
        // the loop its own offset.
        if (const auto& current = animation.curAnim(); current && current->finished) {
            std::string follow = current->name() + "-loop";
            if (animation.exists(follow)) playAnim(follow);
        }
    }
    FlxSprite::update(elapsed);
}

void Character::draw() {
    // Covers a character that is drawn before its first update.
    ensureBuilt();
    FlxSprite::draw();
}

void Character::registerMembers() {
    static const bool registered = [] {
        // The parent class is registered before this one refers to it by name.
        registerFlxSpriteMembers();
        ClassBuilder<Character>("Character")
            .parent("FlxSprite")
            .staticField("DEFAULT_CHARACTER", &DEFAULT_CHARACTER)
            .property(
                "animOffsets", [](Character& c) { return offsetsRecord(c.animOffsets); },
                [](Character& c, const Value& v) -> std::optional<std::string> {
                    auto record = v.getRecord();
                    if (!record) return "expected a record, got " + std::string(v.describe());
                    // Collected aside so that one bad entry refuses the whole assignment and
                    // leaves the current offsets as they were. The setter returns the error text,
                    // or nothing on success.
                    std::map<std::string, std::vector<double>> converted;
                    for (const auto& [name, pair] : *record) {
                        std::vector<double> typed;
                        if (auto error = ValueConvert<std::vector<double>>::from(pair, typed))
                            return name + ": " + *error;
                        if (typed.size() < 2) return name + ": expected two numbers";
                        converted[name] = std::move(typed);
                    }
                    c.animOffsets = std::move(converted);
                    return std::nullopt;
                })
            .field("debugMode", &Character::debugMode)
            .field("isPlayer", &Character::isPlayer)
            .field("curCharacter", &Character::curCharacter)
            .property("colorTween", [](Character& c) { return c.colorTween ? Value(true) : Value(); })
            .field("holdTimer", &Character::holdTimer)
            .field("heyTimer", &Character::heyTimer)
            .field("specialAnim", &Character::specialAnim)
            .property(
                "animationNotes", [](Character& c) { return c.animationNotes; },
                [](Character& c, const Value& v) -> std::optional<std::string> {
                    // The notes stay a script value; only the outer array is checked, not what it
                    // holds.
                    if (!v.isArray()) return "expected an array, got " + std::string(v.describe());
                    c.animationNotes = v;
                    return std::nullopt;
                })
            .field("stunned", &Character::stunned)
            .field("singDuration", &Character::singDuration)
            .field("idleSuffix", &Character::idleSuffix)
            .field("danceIdle", &Character::danceIdle)
            .field("healthIcon", &Character::healthIcon)
            .property("animationsArray",
                      [](Character& c) {
                          // Built anew on each read and registered without a setter, so scripts
                          // can look at the animations but not replace them here.
                          Value::Array list;
                          for (const auto& a : c.animationsArray) list.push_back(animationRecord(a));
                          return Value::array(std::move(list));
                      })
            .property(
                "positionArray", [](Character& c) { return c.positionArray; },
                [](Character& c, const std::vector<double>& v) -> std::optional<std::string> {
                    // Keeps the rule pairOf() sets on loading, that indexes 0 and 1 exist.
                    if (v.size() < 2) return "expected two numbers";
                    c.positionArray = v;
                    return std::nullopt;
                })
            .property(
                "cameraPosition", [](Character& c) { return c.cameraPosition; },
                [](Character& c, const std::vector<double>& v) -> std::optional<std::string> {
                    if (v.size() < 2) return "expected two numbers";
                    c.cameraPosition = v;
                    return std::nullopt;
                })
            .field("imageFile", &Character::imageFile)
            .field("jsonScale", &Character::jsonScale)
            .field("noAntialiasing", &Character::noAntialiasing)
            .field("originalFlipX", &Character::originalFlipX)
            .property(
                "healthColorArray", [](Character& c) { return c.healthColorArray; },
                [](Character& c, const std::vector<int>& v) -> std::optional<std::string> {
                    // The health bar reads red, green and blue.
                    if (v.size() < 3) return "expected three numbers";
                    c.healthColorArray = v;
                    return std::nullopt;
                })
            .field("alreadyLoaded", &Character::alreadyLoaded)
            .field("danced", &Character::danced)
            .method("playAnim",
                    [](Character& c, const std::vector<Value>& a) {
                        // Omitted arguments mean no force, not reversed and frame 0, so a script
                        // can pass the name alone.
                        c.playAnim(stringArg(a, 0), boolArg(a, 1), boolArg(a, 2),
                                   static_cast<int>(a.size() > 3 ? a[3].toInt() : 0));
                    })
            .method("dance", [](Character& c, const std::vector<Value>&) { c.dance(); })
            .method("recalculateDanceIdle",
                    [](Character& c, const std::vector<Value>&) { c.recalculateDanceIdle(); })
            .method("addOffset",
                    [](Character& c, const std::vector<Value>& a) {
                        c.addOffset(stringArg(a, 0), numberArg(a, 1), numberArg(a, 2));
                    })
            .method("quickAnimAdd", [](Character& c, const std::vector<Value>& a) {
                c.quickAnimAdd(stringArg(a, 0), stringArg(a, 1));
            });
        return true;
    }();
    (void)registered;
}
