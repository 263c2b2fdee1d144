/*
 * Runs a conversation between portraits in a speech bubble, from parsing the JSON records to
 * handing control back through finishThing. The record types keep the JSON they were read from and
 * lay their known fields over it on writing, so unknown keys survive a round trip. A portrait
 * loads its own record, atlas and animations, while the box spawns the portraits, types one line
 * at a time and moves everything each frame. update() runs showLines() until dialogueEnded is set,
 * then closeStep() until the bubble and veil are gone and finish() runs. currentText points at the
 * next line to show, and lastCharacter is the current speaker's index in arrayCharacters. The last
 * part exposes both classes to scripts.
 */
#include "characters/DialogueBoxNimbus.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "reflect/ScriptCallback.hpp"
#include "songdata/Song.hpp"

namespace {
// Every bubble and portrait animation runs at 24 fps.
constexpr double ANIM_FPS = 24;
// Not 0: a portrait at alpha 0 would be skipped by the engine and start a frame late.
constexpr double HIDDEN_ALPHA = 0.00001;
constexpr double DEFAULT_SPEED = 0.05;  // s per letter
constexpr double VEIL_ALPHA = 0.5;
// Alpha per second: the veil takes 1 s to rise from 0 to VEIL_ALPHA, and as long again to go once
// closing starts.
constexpr double VEIL_FADE_PER_S = 0.5;
constexpr double PORTRAIT_FADE_PER_S = 3;
// Portraits are gone within a tenth of a second on closing, well before a fully risen veil.
constexpr double CLOSING_FADE_PER_S = 10;
constexpr double TEXT_SIZE = 0.7;
constexpr double BOX_SIZE = 0.9;
constexpr double MUSIC_FADE_IN_S = 2;
constexpr double MUSIC_FADE_OUT_S = 1;
// Bubble animation names are put together as prefix + mood + suffix, for example "center-" +
// "angry" + "Open". The result must match a name registered in the box constructor.
const char* const CENTER_PREFIX = "center-";
const char* const OPEN_SUFFIX = "Open";

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The length test comes first because the unsigned subtraction would wrap around for a string
// shorter than the suffix.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Elements of a number list; null or non-numeric elements count as 0.
std::vector<double> numbersOf(const Json::Value* list) {
    std::vector<double> out;
    if (const Json::Value* array = Json::asArray(list))
        for (const auto& element : *array) out.push_back(Json::asNumber(&element).value_or(0.0));
    return out;
}

// A pair such as "position" or an offset; an absent one reads as [0, 0].
std::vector<double> pairOf(const Json::Value* list) {
    // Only a missing or non-list value becomes two zeros. A list that is too short stays short,
    // and element() supplies 0 for what it lacks.
    return Json::asArray(list) ? numbersOf(list) : std::vector<double>{0, 0};
}

// Hand-written records may hold fewer than two numbers, so reading past the end gives 0 instead of
// undefined behaviour.
double element(const std::vector<double>& values, size_t index) {
    return index < values.size() ? values[index] : 0.0;
}

Json::Value numberList(const std::vector<double>& values) {
    Json::Value out = Json::Value::array();
    for (double v : values) out.push_back(v);
    return out;
}

// Writes a value that is present. An absent one becomes null only if the record already has the
// key, so saving does not add keys the author of the record left out.
void putString(Json::Value& record, const char* key, const std::optional<std::string>& value) {
    if (value)
        record[key] = *value;
    else if (record.contains(key))
        record[key] = nullptr;
}

std::string textArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i].toString() : std::string();
}

// The file's JSON, or none (logged) when it is missing, unreadable or malformed.
std::optional<Json::Value> readJsonFile(const std::string& path) {
    auto text = FileSystem::getContent(path);
    if (!text) {
        Log::trace(path + ": cannot be read; using default");
        return std::nullopt;
    }
    return Json::parse(*text, path);
}
}  // namespace

// ---- records ----

DialogueLine DialogueLine::fromJson(const Json::Value& record) {
    // The whole record is kept in source so that toJson() can write back keys that have no field
    // here.
    DialogueLine line;
    line.source = record;
    line.portrait = Json::getString(record, "portrait");
    line.expression = Json::getString(record, "expression");
    line.text = Json::getString(record, "text");
    line.boxState = Json::getString(record, "boxState");
    // A missing or non-numeric speed stays absent here; startNextDialog() fills in the default
    // when the line is shown.
    line.speed = Json::asNumber(Json::find(record, "speed"));
    return line;
}

Json::Value DialogueLine::toJson() const {
    // Starts from the record as read and overlays the fields, so changed fields win and unknown
    // keys stay. Without an object as source it starts from an empty one.
    Json::Value out = source.is_object() ? source : Json::Value::object();
    putString(out, "portrait", portrait);
    putString(out, "expression", expression);
    putString(out, "text", text);
    putString(out, "boxState", boxState);
    if (speed)
        out["speed"] = *speed;
    else if (out.contains("speed"))
        out["speed"] = nullptr;
    return out;
}

DialogueLine DialogueLine::create(const std::string& portrait, const std::string& expression,
                                  const std::string& text, const std::string& boxState, double speed) {
    DialogueLine line;
    line.speed = speed;
    line.portrait = portrait;
    line.boxState = boxState;
    line.expression = expression;
    line.text = text;
    // Null placeholders make all five keys exist in source. putString() only writes null over
    // existing keys, so a field cleared later still appears in the output.
    for (const char* key : {"speed", "portrait", "boxState", "expression", "text"})
        line.source[key] = nullptr;
    return line;
}

// Only a record that is not an object gives no result. An object without a "dialogue" list gives a
// file with no lines that still keeps its source.
std::optional<DialogueFile> DialogueFile::fromJson(const Json::Value& record, std::string_view sourceName) {
    if (!record.is_object()) {
        Log::trace(std::string(sourceName) + ": not a dialogue record; using default");
        return std::nullopt;
    }
    DialogueFile file;
    file.source = record;
    const Json::Value* lines = Json::getArray(record, "dialogue");
    if (!lines) {
        Log::trace(std::string(sourceName) + ": no \"dialogue\" list; using default");
        return file;
    }
    // Elements that are not objects become empty slots instead of being dropped, so indexes match
    // the JSON list: [A, null, B] gives three entries with B at index 2. The code that walks the
    // lines has to skip the empty slots.
    for (const auto& element : *lines) {
        if (element.is_object())
            file.dialogue.push_back(DialogueLine::fromJson(element));
        else
            file.dialogue.push_back(std::nullopt);
    }
    return file;
}

Json::Value DialogueFile::toJson() const {
    Json::Value out = source.is_object() ? source : Json::Value::object();
    Json::Value lines = Json::Value::array();
    // An empty slot is written as null, which keeps the positions of the lines after it.
    for (const auto& line : dialogue) lines.push_back(line ? line->toJson() : Json::Value());
    out["dialogue"] = std::move(lines);
    return out;
}

std::string DialogueFile::toText() const {
    return Json::stringify(toJson(), "\t");
}

DialogueAnimation DialogueAnimation::create(const std::string& anim, const std::string& loopName,
                                            const std::string& idleName) {
    DialogueAnimation a;
    a.loop_name = loopName;
    a.idle_offsets = {0, 0};
    a.idle_name = idleName;
    a.anim = anim;
    a.loop_offsets = {0, 0};
    // As in DialogueLine::create(), the placeholders make each key exist, so a cleared name is
    // still written as null.
    for (const char* key : {"loop_name", "idle_offsets", "idle_name", "anim", "loop_offsets"})
        a.source[key] = nullptr;
    return a;
}

DialogueAnimation DialogueAnimation::fromJson(const Json::Value& record) {
    DialogueAnimation a;
    a.source = record;
    a.anim = Json::getString(record, "anim");
    a.loop_name = Json::getString(record, "loop_name");
    a.loop_offsets = pairOf(Json::find(record, "loop_offsets"));
    a.idle_name = Json::getString(record, "idle_name");
    a.idle_offsets = pairOf(Json::find(record, "idle_offsets"));
    return a;
}

Json::Value DialogueAnimation::toJson() const {
    Json::Value out = source.is_object() ? source : Json::Value::object();
    putString(out, "anim", anim);
    putString(out, "loop_name", loop_name);
    // Offsets are written whether or not the source had them; a record without any gains [0, 0] on
    // saving.
    out["loop_offsets"] = numberList(loop_offsets);
    putString(out, "idle_name", idle_name);
    out["idle_offsets"] = numberList(idle_offsets);
    return out;
}

std::optional<DialogueCharacterFile> DialogueCharacterFile::fromJson(const Json::Value& record,
                                                                     std::string_view sourceName) {
    if (!record.is_object()) {
        Log::trace(std::string(sourceName) + ": not a portrait record; using default");
        return std::nullopt;
    }
    DialogueCharacterFile file;
    file.source = record;
    file.image = Json::getString(record, "image");
    file.dialogue_pos = Json::getString(record, "dialogue_pos");
    file.position = pairOf(Json::find(record, "position"));
    file.scale = Json::asNumber(Json::find(record, "scale"));
    // Unlike dialogue lines, elements that are not objects are dropped, since animations are found
    // by name and not by position.
    if (const Json::Value* animations = Json::getArray(record, "animations"))
        for (const auto& element : *animations)
            if (element.is_object()) file.animations.push_back(DialogueAnimation::fromJson(element));
    return file;
}

Json::Value DialogueCharacterFile::toJson() const {
    Json::Value out = source.is_object() ? source : Json::Value::object();
    putString(out, "image", image);
    putString(out, "dialogue_pos", dialogue_pos);
    out["position"] = numberList(position);
    // An absent scale leaves whatever the source holds under this key, whereas putString() would
    // set an existing key to null.
    if (scale) out["scale"] = *scale;
    Json::Value list = Json::Value::array();
    for (const auto& a : animations) list.push_back(a.toJson());
    out["animations"] = std::move(list);
    return out;
}

std::string DialogueCharacterFile::toText() const {
    return Json::stringify(toJson(), "\t");
}

// Derives the file name from an image name: trim, cut at the first underscore, drop inner white
// space, lower the case. " Big Cat_Assets" becomes "Big Cat_Assets", then "Big Cat", then
// "bigcat.json".
std::string DialogueCharacterFile::saveName(const std::string& imageName) {
    const auto first = imageName.find_first_not_of(" \t\r\n\v\f");
    std::string name = first == std::string::npos ? "" : imageName.substr(first);
    // For a blank name find_last_not_of() returns npos, and npos + 1 wraps to 0, so the result is
    // an empty string. The final name is then just ".json".
    name = name.substr(0, name.find_last_not_of(" \t\r\n\v\f") + 1);
    // Without an underscore find() returns npos, and substr() keeps the whole name.
    name = name.substr(0, name.find('_'));
    std::string out;
    for (char c : name)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".json";
}

// ---- portrait ----

DialogueCharacter::DialogueCharacter(double x0, double y0, std::optional<std::string> character)
    : FlxSprite(x0, y0) {
    registerMembers();
    curCharacter = character.value_or(DEFAULT_CHARACTER);
    reloadCharacterJson(curCharacter);
    if (jsonFile && jsonFile->image) {
        auto atlas = Paths::getSparrowAtlas("dialogue/" + *jsonFile->image);
        // An atlas without frames is not applied. The frames have to be in place before
        // reloadAnimations(), because addByPrefix() looks its prefixes up among them.
        if (atlas && atlas->numFrames() > 0) setFrames(atlas);
    }
    reloadAnimations();
}

std::optional<DialogueCharacterFile> DialogueCharacter::loadFile(const std::string& path) {
    auto json = readJsonFile(path);
    if (!json) return std::nullopt;
    return DialogueCharacterFile::fromJson(*json, path);
}

// Looks in the mod folders first, then in the preload folder, then takes the default portrait.
// Only jsonFile changes: the atlas stays as it is, and the animations follow when
// reloadAnimations() is called. Afterwards jsonFile always holds a record, which spawnCharacters()
// relies on when it dereferences it.
void DialogueCharacter::reloadCharacterJson(const std::string& character) {
    const std::string relative = "images/dialogue/" + character + ".json";
    std::string path = Paths::modFolders(relative);
    if (path.empty() || !FileSystem::exists(path)) path = Paths::getPreloadPath(relative);
    const std::string fallback = Paths::getPreloadPath("images/dialogue/" + DEFAULT_CHARACTER + ".json");
    if (path.empty() || !FileSystem::exists(path)) path = fallback;

    jsonFile = loadFile(path);
    // A file that exists but cannot be used also falls back to the default. The path test avoids
    // reading the same bad file a second time.
    if (!jsonFile && path != fallback) jsonFile = loadFile(fallback);
    // Not even the default portrait: an empty one, so the dialogue still runs.
    if (!jsonFile) jsonFile = DialogueCharacterFile{};
}

// Registers two animations per record, the talking one under the plain name and the resting one
// under the name plus IDLE_SUFFIX. If two records share a name, the later one ends up in the map.
void DialogueCharacter::reloadAnimations() {
    dialogueAnimations.clear();
    if (!jsonFile) return;
    for (const auto& a : jsonFile->animations) {
        if (!a.anim) continue;  // no name that a line could ask for
        // The talking animation loops only for a ghost. Otherwise it plays once and stops, and
        // showLines() decides at its end whether to restart it or go to idle. The idle one loops
        // by itself.
        animation.addByPrefix(*a.anim, a.loop_name.value_or(""), ANIM_FPS, isGhost);
        animation.addByPrefix(*a.anim + IDLE_SUFFIX, a.idle_name.value_or(""), ANIM_FPS, true);
        dialogueAnimations[*a.anim] = a;
    }
}

// Plays the talking or idle version of an expression and applies the offsets that belong to it. An
// absent or unknown name picks one of the known expressions at random. With no expressions at all,
// the name goes through as given and the offset is reset to 0.
void DialogueCharacter::playAnim(std::optional<std::string> animName, bool playIdle) {
    std::string name = animName.value_or("");
    if (!animName || dialogueAnimations.count(name) == 0) {
        if (!dialogueAnimations.empty()) {
            // Both bounds are inclusive, hence the - 1: three expressions give a pick of 0, 1 or 2
            // steps into the map.
            int pick = FlxG::random.integer(0, static_cast<int>(dialogueAnimations.size()) - 1);
            name = std::next(dialogueAnimations.begin(), pick)->first;
        }
    }
    auto found = dialogueAnimations.find(name);
    if (found != dialogueAnimations.end()) {
        const DialogueAnimation& a = found->second;
        // Without a talking animation of its own, the expression goes straight to idle. That is
        // the case when loop_name is absent, empty or the same as idle_name.
        if (!a.loop_name || a.loop_name->empty() || a.loop_name == a.idle_name) playIdle = true;
    }
    animation.play(playIdle ? name + IDLE_SUFFIX : name, false);

    if (found != dialogueAnimations.end()) {
        // Uses playIdle after it may have been forced to true above, so the offsets match the
        // version that is really playing.
        const auto& offsets = playIdle ? found->second.idle_offsets : found->second.loop_offsets;
        offset.set(element(offsets, 0), element(offsets, 1));
    } else {
        offset.set(0, 0);
        Log::trace("Offsets not found! Dialogue character is badly formatted, anim: " + name + ", " +
                   (playIdle ? "idle anim" : "loop anim"));
    }
}

// "Loop" means the talking version, recognised by the missing IDLE_SUFFIX; whether the animation
// repeats is not looked at. With no current animation the answer is false.
bool DialogueCharacter::animationIsLoop() const {
    const auto& current = animation.curAnim();
    return current && !endsWith(current->name(), IDLE_SUFFIX);
}

// Defaults to "left" when the record gives no position. Another word is returned unchanged, and a
// portrait with a position other than left, center or right only fades and does not slide.
std::string DialogueCharacter::dialoguePos() const {
    return jsonFile && jsonFile->dialogue_pos ? *jsonFile->dialogue_pos : "left";
}

// ---- box ----

DialogueBoxNimbus::DialogueBoxNimbus(std::shared_ptr<DialogueFile> list, std::optional<std::string> song)
    : FlxSpriteGroup() {
    registerMembers();
    if (song && !song->empty()) {
        // Music starts silent so that the fade can raise it to full volume over 2 s. The fade is
        // skipped if the track could not be started.
        if (FlxG::sound.playMusic(Paths::music(*song), 0) && FlxG::sound.music)
            FlxG::sound.music->fadeIn(MUSIC_FADE_IN_S, 0, 1);
    }

    bgFade = std::make_shared<FlxSprite>(-500, -500);
    bgFade->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
    bgFade->scrollFactor.set(0, 0);
    bgFade->visible = true;
    bgFade->alpha = 0;
    add(bgFade);

    // The record is shared with the caller, not copied, and startNextDialog() writes missing
    // defaults into its lines. A null list becomes an empty one, so dialogueList can be
    // dereferenced from here on.
    dialogueList = list ? std::move(list) : std::make_shared<DialogueFile>();
    // Portraits are added after the veil and before the bubble. A group draws its members in the
    // order they were added, so they stand in front of the veil and behind the bubble.
    spawnCharacters();

    box = std::make_shared<FlxSprite>(70, 370);
    if (auto atlas = Paths::getSparrowAtlas("speech_bubble"); atlas && atlas->numFrames() > 0)
        box->setFrames(atlas);
    box->scrollFactor.set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    // Each mood has a looping animation and a one-shot "Open" one. showLines() waits for the
    // one-shot to finish before it switches to the loop, so the "Open" entries must not loop.
    box->animation.addByPrefix("normal", "speech bubble normal", ANIM_FPS);
    box->animation.addByPrefix("normalOpen", "Speech Bubble Normal Open", ANIM_FPS, false);
    box->animation.addByPrefix("angry", "AHH speech bubble", ANIM_FPS);
    box->animation.addByPrefix("angryOpen", "speech bubble loud open", ANIM_FPS, false);
    box->animation.addByPrefix("center-normal", "speech bubble middle", ANIM_FPS);
    box->animation.addByPrefix("center-normalOpen", "Speech Bubble Middle Open", ANIM_FPS, false);
    box->animation.addByPrefix("center-angry", "AHH Speech Bubble middle", ANIM_FPS);
    box->animation.addByPrefix("center-angryOpen", "speech bubble Middle loud open", ANIM_FPS, false);
    // Gives the bubble a frame to measure before it is scaled below. It stays invisible until
    // startNextDialog() shows the first line.
    box->animation.play("normal", true);
    box->visible = false;
    box->setGraphicSize(std::floor(box->width * BOX_SIZE));
    box->updateHitbox();
    add(box);

    if (hasLineFrom(0)) {
        // Runs inside the constructor, so a nextDialogueThing that the owner assigns afterwards is
        // not called for the first line.
        startNextDialog();
    } else {
        // Nothing to show: close at the first update, which calls finishThing.
        Log::trace("dialogue: no lines to show; closing the box");
        // With dialogueEnded set and both sprites null, closeStep() has nothing to wait for and
        // goes directly to finish().
        dialogueEnded = true;
        remove(box, true);
        box->destroy();
        box = nullptr;
        remove(bgFade, true);
        bgFade->destroy();
        bgFade = nullptr;
    }
}

DialogueBoxNimbus::~DialogueBoxNimbus() {
    // Covers a box dropped without destroy(), so the text's timer does not go on after it. After
    // removeText() daText is null and nothing happens here.
    if (daText) daText->killTheTimer();
}

// Never returns null: a file that cannot be read or is not a dialogue record gives an empty one,
// which the constructor handles by closing at once.
std::shared_ptr<DialogueFile> DialogueBoxNimbus::parseDialogue(const std::string& path) {
    if (auto json = readJsonFile(path))
        if (auto file = DialogueFile::fromJson(*json, path))
            return std::make_shared<DialogueFile>(std::move(*file));
    return std::make_shared<DialogueFile>();
}

// Sets the offset by hand for each kind of bubble. This must come after updateHitbox(), which sets
// an offset of its own. An unflipped "angryOpen" ends at (50, 75), a flipped one at (50, 65); a
// normal bubble gets (10, 10) or (10, 0).
void DialogueBoxNimbus::updateBoxOffsets(FlxSprite& bubble) {
    bubble.centerOffsets();
    bubble.updateHitbox();
    const std::string name = bubble.animation.name();
    if (startsWith(name, "angry"))
        bubble.offset.set(50, 65);
    else if (startsWith(name, "center-angry"))
        bubble.offset.set(50, 30);
    else
        bubble.offset.set(10, 0);
    if (!bubble.flipX) bubble.offset.y += 10;
}

void DialogueBoxNimbus::spawnCharacters() {
    // Each portrait once, in the order the lines first name it.
    std::vector<std::string> names;
    for (const auto& line : dialogueList->dialogue) {
        if (!line) continue;
        // A line without a portrait name still makes sure the default portrait is spawned.
        std::string name = line->portrait.value_or(DialogueCharacter::DEFAULT_CHARACTER);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    for (const auto& name : names) {
        double homeX = LEFT_CHAR_X, homeY = DEFAULT_CHAR_Y;
        // The portrait starts offsetPos away from its resting place, and showLines() slides it in
        // when it speaks. For an offsetPos of -600 and a home of 100, a left portrait waits at
        // -500; a right one subtracts the offset below and waits at 700.
        auto portrait = std::make_shared<DialogueCharacter>(homeX + offsetPos, homeY, name);
        const DialogueCharacterFile& file = *portrait->jsonFile;
        portrait->setGraphicSize(
            std::floor(portrait->width * DialogueCharacter::DEFAULT_SCALE * file.scale.value_or(0)));
        // Must follow the scaling and precede the placement below, which uses the width of the
        // scaled portrait.
        portrait->updateHitbox();
        portrait->antialiasing = ClientPrefs::globalAntialiasing;
        portrait->scrollFactor.set(0, 0);
        portrait->alpha = HIDDEN_ALPHA;
        add(portrait);

        const std::string pos = portrait->dialoguePos();
        if (pos == "center") {
            // A center portrait moves vertically: its x is final at once, its resting y is
            // remembered, and it waits 50 px below the lower screen edge.
            homeX = FlxG::width / 2.0 - portrait->width / 2;
            portrait->x = homeX;
            homeY = portrait->y;
            portrait->y = FlxG::height + 50;
        } else if (pos == "right") {
            homeX = FlxG::width - portrait->width + RIGHT_CHAR_X;
            portrait->x = homeX - offsetPos;
        }
        // The record's position shifts both the resting place and the current one, so the distance
        // to slide stays the same.
        const double px = element(file.position, 0), py = element(file.position, 1);
        homeX += px;
        homeY += py;
        portrait->x += px;
        portrait->y += py;
        // One number holds the resting place on the axis the portrait moves along: y for center, x
        // for the others. showLines() must read it with the same split.
        portrait->startingPos = pos == "center" ? homeY : homeX;
        arrayCharacters.push_back(portrait);
    }
}

// Returns null for an index out of range, which covers a lastCharacter of -1, a box without
// portraits and values written by scripts. The pointer is borrowed; arrayCharacters keeps
// ownership.
DialogueCharacter* DialogueBoxNimbus::portraitAt(int index) const {
    if (index < 0 || index >= static_cast<int>(arrayCharacters.size())) return nullptr;
    return arrayCharacters[index].get();
}

// Looks past empty slots, so it tells whether a real line is left. With [A, null] and index 1 the
// answer is false, and the next accept closes the box instead of showing nothing. A negative index
// counts as 0.
bool DialogueBoxNimbus::hasLineFrom(int index) const {
    const auto& lines = dialogueList->dialogue;
    for (size_t i = static_cast<size_t>(std::max(index, 0)); i < lines.size(); ++i)
        if (lines[i]) return true;
    return false;
}

// Stops the timer before taking the text out of the group and destroying it, so no letter is typed
// into a dead text. Clearing daText makes a second call harmless, as when destroy() follows
// beginClosing().
void DialogueBoxNimbus::removeText() {
    if (!daText) return;
    daText->killTheTimer();
    daText->kill();
    remove(daText, true);
    daText->destroy();
    daText = nullptr;
}

// Types textToType, so that must be set first. An earlier text is not removed here; callers run
// removeText() beforehand.
void DialogueBoxNimbus::makeText(double speed) {
    daText =
        std::make_shared<Alphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, textToType, false, true, speed, TEXT_SIZE);
    add(daText);
}

double DialogueBoxNimbus::talkFrameRate(double speed) {
    // 24 fps at the default 0.05 s per letter; 480 = how many fps 5 s per letter would take off.
    constexpr double MIN_FPS = 12, MAX_FPS = 48;
    // Slower typing gives a slower mouth: 0.1 s per letter gives 24 - 0.01 * 480 = 19.2 fps, and 0
    // gives 28.8. The lower limit of 12 is reached at 0.175 s; the upper one would take a negative
    // speed.
    double rate = ANIM_FPS - ((speed - DEFAULT_SPEED) / 5) * 480;
    if (rate < MIN_FPS) return MIN_FPS;
    return std::min(rate, MAX_FPS);
}

void DialogueBoxNimbus::startNextDialog() {
    auto& lines = dialogueList->dialogue;
    if (currentText < 0) currentText = 0;  // scripts can write it
    // Null elements are skipped; callers make sure a line is left.
    while (currentText < static_cast<int>(lines.size()) && !lines[currentText]) ++currentText;
    if (currentText >= static_cast<int>(lines.size())) return;
    // A reference into the shared record, so the defaults filled in below stay in the list and
    // show up when it is written out.
    DialogueLine& line = *lines[currentText];
    // An empty text becomes a single space, so textToType holds at least one character.
    if (!line.text || line.text->empty()) line.text.emplace(1, ' ');
    if (!line.boxState) line.boxState = textBoxTypes[0];
    // NaN has to be caught here, because it would pass through both limit checks in
    // talkFrameRate().
    if (!line.speed || std::isnan(*line.speed)) line.speed = DEFAULT_SPEED;

    // An unknown boxState stays in the record as written; only the mood used for the bubble falls
    // back to the first type.
    std::string mood = textBoxTypes[0];
    if (std::find(textBoxTypes.begin(), textBoxTypes.end(), *line.boxState) != textBoxTypes.end())
        mood = *line.boxState;
    if (box) box->visible = true;

    // A line whose portrait is not found among the spawned ones is spoken by the first portrait.
    int speaker = 0;
    for (size_t i = 0; i < arrayCharacters.size(); ++i)
        if (line.portrait && arrayCharacters[i]->curCharacter == *line.portrait) {
            speaker = static_cast<int>(i);
            break;
        }
    DialogueCharacter* portrait = portraitAt(speaker);
    const std::string pos = portrait ? portrait->dialoguePos() : "left";
    const std::string prefix = pos == "center" ? CENTER_PREFIX : "";

    if (box) {
        // A new speaker makes the bubble open again. The same speaker in another mood switches
        // directly to that mood's loop, and with neither changed the bubble is left alone.
        if (speaker != lastCharacter) {
            box->animation.play(prefix + mood + OPEN_SUFFIX, true);
            updateBoxOffsets(*box);
            box->flipX = pos == "left";
        } else if (mood != lastBoxType) {
            box->animation.play(prefix + mood, true);
            updateBoxOffsets(*box);
        }
    }
    lastCharacter = speaker;
    lastBoxType = mood;

    // The old text has to go before makeText() overwrites daText, or it would stay in the group
    // and go on typing.
    removeText();
    textToType = *line.text;
    makeText(*line.speed);

    if (portrait) {
        // If the text is already complete when created, the portrait goes straight to idle. The
        // talking rate is set after this call because it applies to the animation that is current
        // then.
        portrait->playAnim(line.expression, daText->finishedText);
        if (const auto& current = portrait->animation.curAnim())
            current->frameRate = talkFrameRate(*line.speed);
    }
    // Advanced before the callback, so nextDialogueThing sees currentText already past the line
    // being shown.
    ++currentText;
    if (nextDialogueThing) nextDialogueThing();
}

void DialogueBoxNimbus::update(double elapsed) {
    // The press that opened the box must not also skip its first line. A box without lines
    // starts out closing, and closes in this first update.
    const bool ignoreInput = ignoreThisFrame;
    // Cleared after being copied, so exactly one update is skipped. The group's own update below
    // still runs in that frame.
    ignoreThisFrame = false;
    if (!dialogueEnded) {
        if (!ignoreInput) showLines(elapsed);
    } else {
        closeStep(elapsed);
    }
    FlxSpriteGroup::update(elapsed);
}

void DialogueBoxNimbus::showLines(double elapsed) {
    if (bgFade) bgFade->alpha = std::min(bgFade->alpha + VEIL_FADE_PER_S * elapsed, VEIL_ALPHA);
    // Read before the input is handled, so one press does one thing: it either completes the text
    // or moves on, not both in the same frame.
    const bool finishedTyping = daText && daText->finishedText;
    DialogueCharacter* speaker = portraitAt(lastCharacter);

    if (PlayerSettings::player1 && PlayerSettings::player1->controls->ACCEPT()) {
        if (!finishedTyping) {
            // Skipping replaces the half-typed text with a new one of the same textToType at 0 s
            // per letter.
            removeText();
            makeText(0);
            if (skipDialogueThing) skipDialogueThing();
        } else if (!hasLineFrom(currentText)) {
            beginClosing();
        } else {
            startNextDialog();
        }
        FlxG::sound.play(Paths::sound("dialogueClose"));
    } else if (finishedTyping) {
        // Once the text is complete, the talking animation is allowed to play to its end before
        // idle takes over, which avoids a jump in mid-movement. The name has no IDLE_SUFFIX here,
        // so playAnim() finds the same expression again.
        if (speaker && speaker->animation.curAnim() && speaker->animationIsLoop() &&
            speaker->animation.curAnim()->finished)
            speaker->playAnim(speaker->animation.name(), true);
    } else if (speaker && speaker->animation.curAnim() && speaker->animation.curAnim()->finished) {
        // While letters are still appearing, a talking animation that played once is started over,
        // so the mouth moves as long as the typing lasts.
        speaker->animation.curAnim()->restart();
    }

    if (box && box->animation.curAnim() && box->animation.curAnim()->finished) {
        // A copy, because play() below changes the current name while the loops are still
        // comparing. A finished "center-angryOpen" matches only "center-" with "angry" and goes on
        // as "center-angry".
        const std::string name = box->animation.name();
        for (const auto& mood : textBoxTypes)
            for (const std::string prefix : {"", CENTER_PREFIX})
                if (name == prefix + mood || name == prefix + mood + OPEN_SUFFIX)
                    box->animation.play(prefix + mood, true);
        updateBoxOffsets(*box);
    }

    // With -1 nobody has spoken yet, and the portraits stay where they wait.
    if (lastCharacter != -1) {
        const double s = scrollSpeed * elapsed;
        for (size_t i = 0; i < arrayCharacters.size(); ++i) {
            // The speaker slides towards startingPos and fades in; the others slide back and fade
            // out. The min and max calls stop each one exactly at its goal, however long the frame
            // was: at x 95 with a step of 20 and a goal of 100, it ends at 100.
            DialogueCharacter& p = *arrayCharacters[i];
            const std::string pos = p.dialoguePos();
            if (static_cast<int>(i) == lastCharacter) {
                if (pos == "left")
                    p.x = std::min(p.x + s, p.startingPos);
                else if (pos == "center")
                    p.y = std::max(p.y - s, p.startingPos);
                else if (pos == "right")
                    p.x = std::max(p.x - s, p.startingPos);
                p.alpha = std::min(p.alpha + PORTRAIT_FADE_PER_S * elapsed, 1.0);
            } else {
                if (pos == "left")
                    p.x = std::max(p.x - s, p.startingPos + offsetPos);
                else if (pos == "center")
                    p.y = std::min(p.y + s, p.startingPos + FlxG::height);
                else if (pos == "right")
                    p.x = std::min(p.x + s, p.startingPos - offsetPos);
                // Stops just above 0, so the portrait is still drawn and ready for its next turn.
                p.alpha = std::max(p.alpha - PORTRAIT_FADE_PER_S * elapsed, HIDDEN_ALPHA);
            }
        }
    }
}

void DialogueBoxNimbus::closeStep(double elapsed) {
    // beginClosing() plays the opening backwards, so reaching frame 0 means the bubble has shut. A
    // bubble without a current animation has nothing to wait for and goes at once.
    if (box && (!box->animation.curAnim() || box->animation.curAnim()->curFrame() <= 0)) {
        box->kill();
        remove(box, true);
        box->destroy();
        box = nullptr;
    }
    if (bgFade) {
        // Starts from the alpha reached so far, so a dialogue that is ended early also closes
        // sooner: from 0.2 it takes 0.4 s.
        bgFade->alpha = bgFade->alpha - VEIL_FADE_PER_S * elapsed;
        if (bgFade->alpha <= 0) {
            bgFade->kill();
            remove(bgFade, true);
            bgFade->destroy();
            bgFade = nullptr;
        }
    }
    const double s = scrollSpeed * elapsed;
    // No limits are needed on the way out, since finish() removes the portraits wherever they are
    // by then.
    for (const auto& p : arrayCharacters) {
        const std::string pos = p->dialoguePos();
        if (pos == "left")
            p->x -= s;
        else if (pos == "center")
            p->y += s;
        else if (pos == "right")
            p->x += s;
        p->alpha = p->alpha - CLOSING_FADE_PER_S * elapsed;
    }
    // Waits for the bubble and the veil only; both pointers are null once they are gone.
    if (!box && !bgFade) finish();
}

// Setting dialogueEnded makes update() call closeStep() from the next frame on, so input is no
// longer read and closing cannot begin twice from there.
void DialogueBoxNimbus::beginClosing() {
    dialogueEnded = true;
    if (box) {
        // Switches to the opening that belongs to the current bubble, whether it is still opening
        // or already looping: "angry" and "angryOpen" both lead to "angryOpen". The reversed
        // playback below then works on that animation.
        const std::string name = box->animation.name();
        for (const auto& mood : textBoxTypes)
            for (const std::string prefix : {"", CENTER_PREFIX})
                if (name == prefix + mood || name == prefix + mood + OPEN_SUFFIX)
                    box->animation.play(prefix + mood + OPEN_SUFFIX, true);
        // The opening, played backwards from its last frame.
        if (const auto& current = box->animation.curAnim())
            box->animation.play(current->name(), true, true, 0);
    }
    removeText();
    if (box) updateBoxOffsets(*box);
    if (FlxG::sound.music) FlxG::sound.music->fadeOut(MUSIC_FADE_OUT_S, 0);
}

void DialogueBoxNimbus::finish() {
    if (finished_) return;
    // Set before anything else runs, so a finishThing that leads back here does not get called a
    // second time.
    finished_ = true;
    // The owner may drop its last reference to the box in finishThing.
    auto self = weak_from_this().lock();
    for (auto& p : arrayCharacters) {
        p->kill();
        // Each portrait leaves the group before it is destroyed, so the group does not go on
        // holding a destroyed member.
        remove(p, true);
        p->destroy();
    }
    arrayCharacters.clear();
    if (finishThing) finishThing();
    kill();
}

void DialogueBoxNimbus::destroy() {
    // The text is stopped and taken out first, so the group's destroy() does not handle it again.
    removeText();
    FlxSpriteGroup::destroy();
}

void DialogueCharacter::registerMembers() {
    // A static local is initialised once, so later calls cost nothing and do not register the
    // members twice.
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<DialogueCharacter>("DialogueCharacter")
            .parent("FlxSprite")
            .staticProperty("IDLE_SUFFIX", [] { return IDLE_SUFFIX; })
            .staticProperty("DEFAULT_CHARACTER", [] { return DEFAULT_CHARACTER; })
            .staticProperty("DEFAULT_SCALE", [] { return DEFAULT_SCALE; })
            // A copy in script values; a record written back replaces the file as read.
            .property(
                "jsonFile",
                [](DialogueCharacter& c) {
                    return c.jsonFile ? ScriptRecord::fromJson(c.jsonFile->toJson()) : Value();
                },
                [](DialogueCharacter& c, const Value& v) -> std::optional<std::string> {
                    // A setter returns an error text on refusal and nullopt on success. Only the
                    // record is replaced here; a script has to call reloadAnimations() for new
                    // animations to take effect.
                    if (!v.isRecord()) return "expected a record, got " + std::string(v.describe());
                    auto file = DialogueCharacterFile::fromJson(ScriptRecord::toJson(v), "jsonFile");
                    if (!file) return "expected a portrait record";
                    c.jsonFile = std::move(file);
                    return std::nullopt;
                })
            .property("dialogueAnimations",
                      [](DialogueCharacter& c) {
                          // Built anew on each read, so changes a script makes to the result do
                          // not reach the portrait.
                          Value out = Value::record();
                          for (const auto& [name, a] : c.dialogueAnimations)
                              out.getRecord()->set(name, ScriptRecord::fromJson(a.toJson()));
                          return out;
                      })
            .field("startingPos", &DialogueCharacter::startingPos)
            .field("isGhost", &DialogueCharacter::isGhost)
            .field("curCharacter", &DialogueCharacter::curCharacter)
            .method(
                "reloadCharacterJson",
                [](DialogueCharacter& c, const std::vector<Value>& a) {
                    c.reloadCharacterJson(a.empty() || a[0].isNull() ? DEFAULT_CHARACTER : a[0].toString());
                })
            .method("reloadAnimations",
                    [](DialogueCharacter& c, const std::vector<Value>&) { c.reloadAnimations(); })
            .method("playAnim",
                    [](DialogueCharacter& c, const std::vector<Value>& a) {
                        // Stays empty for a missing or null argument, which makes playAnim() pick
                        // an expression at random.
                        std::optional<std::string> name;
                        if (!a.empty() && !a[0].isNull()) name = a[0].toString();
                        c.playAnim(name, a.size() > 1 && a[1].toBool());
                    })
            .method("animationIsLoop", [](DialogueCharacter& c, const std::vector<Value>&) {
                return Value(c.animationIsLoop());
            });
        return true;
    }();
    (void)registered;
}

void DialogueBoxNimbus::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        // The portrait class is registered too, because arrayCharacters hands portraits out to
        // scripts.
        DialogueCharacter::registerMembers();
        ClassBuilder<DialogueBoxNimbus>("DialogueBoxNimbus")
            .parent("FlxSpriteGroup")
            .staticProperty("LEFT_CHAR_X", [] { return LEFT_CHAR_X; })
            .staticProperty("RIGHT_CHAR_X", [] { return RIGHT_CHAR_X; })
            .staticProperty("DEFAULT_CHAR_Y", [] { return DEFAULT_CHAR_Y; })
            .staticProperty("DEFAULT_TEXT_X", [] { return DEFAULT_TEXT_X; })
            .staticProperty("DEFAULT_TEXT_Y", [] { return DEFAULT_TEXT_Y; })
            .staticMethod("parseDialogue",
                          [](const std::vector<Value>& a) {
                              // Scripts receive plain record values rather than the shared
                              // DialogueFile itself.
                              return ScriptRecord::fromJson(parseDialogue(textArg(a, 0))->toJson());
                          })
            .staticMethod("updateBoxOffsets",
                          [](const std::vector<Value>& a) {
                              if (a.empty()) return;
                              // The cast gives null for an object that is not a sprite, and the
                              // call then does nothing.
                              if (auto sprite = std::dynamic_pointer_cast<FlxSprite>(a[0].getObject()))
                                  updateBoxOffsets(*sprite);
                          })
            // A copy in script values: the box keeps showing the record it was given.
            .property("dialogueList",
                      [](DialogueBoxNimbus& b) {
                          return b.dialogueList ? ScriptRecord::fromJson(b.dialogueList->toJson()) : Value();
                      })
            .property(
                "finishThing", [](DialogueBoxNimbus& b) { return callbackValue(b.finishThing); },
                [](DialogueBoxNimbus& b, const Value& v) { return setCallback(b.finishThing, v); })
            .property(
                "nextDialogueThing", [](DialogueBoxNimbus& b) { return callbackValue(b.nextDialogueThing); },
                [](DialogueBoxNimbus& b, const Value& v) { return setCallback(b.nextDialogueThing, v); })
            .property(
                "skipDialogueThing", [](DialogueBoxNimbus& b) { return callbackValue(b.skipDialogueThing); },
                [](DialogueBoxNimbus& b, const Value& v) { return setCallback(b.skipDialogueThing, v); })
            .field("bgFade", &DialogueBoxNimbus::bgFade)
            .field("box", &DialogueBoxNimbus::box)
            .field("textToType", &DialogueBoxNimbus::textToType)
            .field("arrayCharacters", &DialogueBoxNimbus::arrayCharacters, Access::ReadOnly)
            .field("currentText", &DialogueBoxNimbus::currentText)
            .field("offsetPos", &DialogueBoxNimbus::offsetPos)
            .property(
                "textBoxTypes", [](DialogueBoxNimbus& b) { return b.textBoxTypes; },
                [](DialogueBoxNimbus& b, const std::vector<std::string>& v) -> std::optional<std::string> {
                    // The first mood is every line's fallback.
                    if (v.empty()) return "expected at least one mood";
                    // Together with the check above this keeps textBoxTypes[0] valid, which
                    // startNextDialog() reads without testing. A new mood also needs animations of
                    // the matching names on the box.
                    b.textBoxTypes = v;
                    return std::nullopt;
                })
            .field("dialogueEnded", &DialogueBoxNimbus::dialogueEnded)
            .field("scrollSpeed", &DialogueBoxNimbus::scrollSpeed)
            .field("daText", &DialogueBoxNimbus::daText)
            .field("ignoreThisFrame", &DialogueBoxNimbus::ignoreThisFrame)
            .field("lastCharacter", &DialogueBoxNimbus::lastCharacter)
            .field("lastBoxType", &DialogueBoxNimbus::lastBoxType)
            .method("spawnCharacters",
                    [](DialogueBoxNimbus& b, const std::vector<Value>&) { b.spawnCharacters(); })
            .method("startNextDialog", [](DialogueBoxNimbus& b, const std::vector<Value>&) {
                // startNextDialog() expects its callers to make sure a line is left, so a script
                // call past the last line is ignored.
                if (b.hasLineFrom(b.currentText)) b.startNextDialog();
            });
        return true;
    }();
    (void)registered;
}
