/*
 * Builds and skins notes, judges them against the song clock each frame and exposes them to
 * scripts by name. The constructor calls set_texture(), which goes through reloadNote() to choose
 * a skin, load its frames and add animations; set_noteType() and scripts enter the same path
 * later. Notes have to be built in song order, because a new hold piece reaches back and turns the
 * piece before it from a tail end into a stretched middle. Colour shifts, atlases, animations and
 * repeated texts are shared through static tables that have no locking, so notes belong to one
 * thread.
 */
#include "play/Note.hpp"

#include <cmath>
#include <set>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "characters/ColorSwap.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/ChartingStatics.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"

namespace {

// A middle piece covers one step of scrolling; 1.05 closes the seams between pieces.
constexpr double HOLD_STRETCH = 1.05;
// Pixel pieces are drawn a little longer again.
constexpr double PIXEL_HOLD_STRETCH = 1.19;
// Atlas skins are drawn at 70 % of their size.
constexpr double ATLAS_SCALE = 0.7;
// A note that got away is dimmed to this.
constexpr double TOO_LATE_ALPHA = 0.3;

double chartSpeed() {
    return PlayStateStatics::SONG ? PlayStateStatics::SONG->speed() : 0.0;
}

std::string chartArrowSkin() {
    return PlayStateStatics::SONG ? PlayStateStatics::SONG->arrowSkin() : std::string();
}

// An empty skin name in the chart counts as none, so callers see either a usable name or nullopt.
std::optional<std::string> chartSplashSkin() {
    if (!PlayStateStatics::SONG) return std::nullopt;
    std::string skin = PlayStateStatics::SONG->splashSkin();
    if (skin.empty()) return std::nullopt;
    return skin;
}

// The one copy of a note type or skin name that notes point to; kept for the run, as the values
// a chart and its scripts use are few.
const std::optional<std::string>* interned(const std::optional<std::string>& value) {
    // A std::set never moves its elements, so the addresses handed out stay valid while others are
    // added. Nothing may be erased from it, as notes keep bare pointers. "No value" is an entry
    // like the others, which is why those pointers are never null.
    static std::set<std::optional<std::string>> values;
    return &*values.insert(value).first;
}

// The neutral colour shift every note starts with, one for all the notes alive.
std::weak_ptr<ColorSwap>& neutralSlot() {
    // Held weakly: the shift goes away with the last note using it, and the next note makes a new
    // one.
    static std::weak_ptr<ColorSwap> slot;
    return slot;
}

std::shared_ptr<ColorSwap> neutralColorSwap() {
    auto swap = neutralSlot().lock();
    if (!swap) {
        swap = std::make_shared<ColorSwap>();
        neutralSlot() = swap;
    }
    return swap;
}

bool isShared(const std::shared_ptr<ColorSwap>& swap) {
    // The null test matters: once the slot has expired, lock() gives null, and a note without a
    // colour shift would otherwise compare equal to it.
    return swap && swap == neutralSlot().lock();
}

// What the notes of one skin share while any of them is alive: the atlas the first one got and
// the animations it added to it, for heads and for hold pieces. The mod folder and level that
// chose the atlas are part of the key; a graphic that left the bitmap cache ends the sharing.
struct SkinShare {
    std::string atlas;
    std::string modFolder;
    std::optional<std::string> level;
    // Weak, so that this table does not keep an atlas alive after its last note has gone.
    std::weak_ptr<FlxAtlasFrames> frames;
    // Index 0 is for heads, 1 for hold pieces; empty until the first note of that kind has added
    // its animations.
    std::shared_ptr<const FlxAnimationSet> animations[2];
};

std::vector<SkinShare>& skinShares() {
    static std::vector<SkinShare> shares;
    return shares;
}

bool stillCached(const FlxFramesCollection& frames) {
    const auto& graphic = frames.parent;
    // Comparing the pointers, not just the key, also catches a graphic that was dropped and then
    // loaded again under the same key.
    return graphic && !graphic->isDestroyed() && FlxG::bitmap.get(graphic->key) == graphic;
}

// The atlas of a skin, shared with the notes of that skin alive now.
std::shared_ptr<FlxAtlasFrames> skinAtlas(const std::string& atlas) {
    auto& shares = skinShares();
    for (auto& share : shares) {
        if (share.atlas != atlas || share.modFolder != Paths::currentModDirectory ||
            share.level != Paths::currentLevel)
            continue;
        // A match whose atlas has died or left the cache is passed over; the atlas is then loaded
        // again and the stale entry replaced below.
        if (auto frames = share.frames.lock(); frames && stillCached(*frames)) return frames;
    }
    auto frames = Paths::getSparrowAtlas(atlas);
    // The skins of the notes alive: a few at most.
    std::erase_if(shares, [](const SkinShare& share) { return share.frames.expired(); });
    // Removes the entry with the same key even if its frames are still alive in older notes, so
    // that at most one entry per key remains. Those older notes keep their atlas but no longer
    // share it with new ones.
    std::erase_if(shares, [&](const SkinShare& share) {
        return share.atlas == atlas && share.modFolder == Paths::currentModDirectory &&
               share.level == Paths::currentLevel;
    });
    shares.push_back({atlas, Paths::currentModDirectory, Paths::currentLevel, frames, {}});
    return frames;
}

// The result points into the vector, so it holds only until skinAtlas() next changes the table.
// Null frames are refused because they would match an entry whose atlas has expired.
SkinShare* shareOf(const std::shared_ptr<FlxFramesCollection>& frames) {
    for (auto& share : skinShares())
        if (frames && share.frames.lock() == frames) return &share;
    return nullptr;
}

}  // namespace

std::string Note::colorOf(int lane) {
    static const char* const colors[] = {"purple", "blue", "green", "red"};
    return lane >= 0 && lane < 4 ? colors[lane] : "";
}

Note::Note(double strumTime_, int noteData_, std::shared_ptr<Note> prevNote, bool sustainNote, bool inEditor_)
    : FlxSprite(0, 0),
      prevNote_(std::move(prevNote)),
      noteType_(interned(std::nullopt)),
      texture_(interned(std::nullopt)),
      noteSplashTexture_(interned(std::nullopt)) {
    // These two and noteData must be set before set_texture() below: reloadNote() reads them to
    // choose the image, the animations and the size.
    isSustainNote = sustainNote;
    inEditor = inEditor_;

    x +=
        (ClientPrefs::middleScroll ? PlayStateStatics::STRUM_X_MIDDLESCROLL : PlayStateStatics::STRUM_X) + 50;
    // Far off screen until the play screen places it.
    y -= 2000;
    strumTime = strumTime_;
    if (!inEditor) strumTime += ClientPrefs::noteOffset;

    noteData = noteData_;
    // A negative noteData gets no skin, no colour shift and no lane offset.
    if (noteData > -1) {
        set_texture("");
        colorSwap = neutralColorSwap();
        shader = colorSwap->shader;
        // A lane is 160 * 0.7 = 112 pixels wide, and lanes repeat every four: noteData 6 is lane 2
        // and moves 224 pixels right.
        x += swagWidth * (noteData % 4);
        if (!isSustainNote) animation.play(colorOf(noteData % 4) + "Scroll");
    }

    if (isSustainNote) {
        Note* prev = this->prevNote();
        alpha = 0.6;
        multAlpha = 0.6;
        if (ClientPrefs::downScroll) flipY = true;
        // Half the width before the tail-end animation goes on here, and half the width after it
        // comes off below, which centres the narrower piece. With widths of 110 and then 36, the
        // offset is 55 - 18 = 37 pixels.
        offsetX += width / 2;
        copyAngle = false;
        // Each new piece starts as the end of its tail; the next piece, if there is one, changes
        // it to a middle below.
        if (noteData >= 0 && noteData < 4) animation.play(colorOf(noteData) + "holdend");
        updateHitbox();
        offsetX -= width / 2;
        if (PlayStateStatics::isPixelStage) offsetX += 30;

        // prevNote() returns the note itself when there was none, so the first test keeps a lone
        // piece from stretching itself. A head before this piece is left as it is.
        if (prev != this && prev->isSustainNote) {
            if (prev->noteData >= 0 && prev->noteData < 4)
                prev->animation.play(colorOf(prev->noteData) + "hold");
            // Stretches the previous piece to reach this one. With a step of 150 ms and a chart
            // speed of 2 the factor is 1.5 * 1.05 * 2 = 3.15; on a pixel stage the next line
            // raises it to about 3.75.
            prev->scale.y *= Conductor::stepCrochet / 100 * HOLD_STRETCH * chartSpeed();
            if (PlayStateStatics::isPixelStage) prev->scale.y *= PIXEL_HOLD_STRETCH;
            // A changed scale reaches the size of the hitbox only through this call.
            prev->updateHitbox();
        }
        if (PlayStateStatics::isPixelStage) {
            // reloadNote() restored the vertical scale of the piece and so undid the pixel zoom on
            // that axis; it is applied here. The previous piece got its own zoom when it was
            // built.
            scale.y *= PlayStateStatics::daPixelZoom;
            updateHitbox();
        }
    }
    // Heads can be hit over the full early window; hold pieces keep the default half.
    if (!isSustainNote) earlyHitMult = 1;
    x += offsetX;
}

// The walk stops at the first note that something else still holds, and the chain from there on
// stays whole. Each step empties a note's link before that note is released, so its destructor
// finds nothing further to follow.
Note::~Note() {
    // A song's notes form one long chain; unlink it here so that releasing the last note does not
    // recurse through thousands of destructors.
    std::shared_ptr<Note> p = std::move(prevNote_);
    while (p && p.use_count() == 1) p = std::move(p->prevNote_);
}

namespace {
const std::string& noText() {
    // Lets the getters return a reference for a note without event text, with no allocation.
    static const std::string none;
    return none;
}
}  // namespace

Note::EventText& Note::eventText() {
    if (!event_) event_ = std::make_unique<EventText>();
    return *event_;
}

const std::string& Note::eventName() const {
    return event_ ? event_->name : noText();
}
const std::string& Note::eventVal1() const {
    return event_ ? event_->value1 : noText();
}
const std::string& Note::eventVal2() const {
    return event_ ? event_->value2 : noText();
}
void Note::set_eventName(const std::string& value) {
    // Clearing a text that was never set allocates nothing, while clearing one that exists does
    // overwrite it.
    if (event_ || !value.empty()) eventText().name = value;
}
void Note::set_eventVal1(const std::string& value) {
    if (event_ || !value.empty()) eventText().value1 = value;
}
void Note::set_eventVal2(const std::string& value) {
    if (event_ || !value.empty()) eventText().value2 = value;
}

void Note::set_noteSplashTexture(const std::optional<std::string>& value) {
    noteSplashTexture_ = interned(value);
}

const std::shared_ptr<ColorSwap>& Note::ownColorSwap() {
    // Changing the shared shift would recolour every note using it, so the note gets its own copy
    // first. Later calls return that same copy, and a note without a shift gets null.
    if (isShared(colorSwap)) {
        const bool drawnWithIt = shader == colorSwap->shader;
        colorSwap = std::make_shared<ColorSwap>();
        // Only a note still drawn with the shared shader is switched over; a shader set from
        // elsewhere stays.
        if (drawnWithIt) shader = colorSwap->shader;
    }
    return colorSwap;
}

void Note::set_noteType(const std::optional<std::string>& value) {
    // Comes first so that a type with its own splash skin, such as the hurt note below, can
    // override it.
    set_noteSplashTexture(chartSplashSkin());
    // The shared one is neutral already.
    if (colorSwap && !isShared(colorSwap)) {
        colorSwap->set_hue(0);
        colorSwap->set_saturation(0);
        colorSwap->set_brightness(0);
    }
    if (noteData > -1 && value != *noteType_) {
        const std::string name = value.value_or("");
        if (name == "Hurt Note") {
            // Reads mustPress as it stands now, so the side of the note has to be set before its
            // type.
            ignoreNote = mustPress;
            reloadNote("HURT");
            set_noteSplashTexture("HURTnoteSplashes");
            missHealth = isSustainNote ? 0.1 : 0.3;
            hitCausesMiss = true;
        } else if (name == "No Animation") {
            noAnimation = true;
        } else if (name == "Wretched Note") {
            reloadNote("HURT");
        }
        noteType_ = interned(value);
    }
    if (colorSwap) {
        // These are copies: a later change to colorSwap does not reach them until the type is set
        // again.
        noteSplashHue = colorSwap->hue();
        noteSplashSat = colorSwap->saturation();
        noteSplashBrt = colorSwap->brightness();
    }
}

void Note::set_texture(const std::string& value) {
    // A new note holds nullopt, which differs even from an empty string, so the constructor's
    // set_texture("") does load a skin. A second call with "" finds them equal and loads nothing.
    if (*texture_ != value) reloadNote("", value);
    texture_ = interned(value);
}

void Note::reloadNote(const std::string& prefix, const std::string& texture, const std::string& suffix) {
    std::string skin = texture;
    std::string altSkin = texture;
    if (skin.empty()) {
        skin = chartArrowSkin();
        if (skin.empty()) {
            skin = DEFAULT_SKIN;
            altSkin = ALT_SKIN;
        }
    }

    // Loading other frames can drop the running animation and resets the scale, so both are noted
    // here and put back below.
    const std::string lastAnim = animation.name();
    const double lastScaleY = scale.y;

    // Prefix and suffix go around the file name only, so a skin in a sub-folder keeps its folder.
    std::string joined = skin;
    // With prefix "HURT", "a/b" becomes "a/HURTb", while a plain "b" becomes "HURTb".
    const size_t slash = skin.rfind('/');
    if (slash == std::string::npos)
        joined = prefix + skin + suffix;
    else
        joined = skin.substr(0, slash + 1) + prefix + skin.substr(slash + 1) + suffix;

    if (PlayStateStatics::isPixelStage) {
        const bool piece = isSustainNote;
        auto graphic = Paths::image("pixelUI/" + joined + (piece ? "ENDS" : ""));
        if (graphic) {
            // Both sheets have four columns, one per lane; heads come in five rows and hold pieces
            // in two. A head sheet of 68 by 85 pixels gives cells of 17 by 17.
            const int cellW = graphic->width / 4;
            const int cellH = graphic->height / (piece ? 2 : 5);
            loadGraphic(graphic, true, cellW, cellH);
        }
        // Has to follow loadGraphic(), which sets the width used here. The result is cut to whole
        // pixels.
        setGraphicSize(std::trunc(width * PlayStateStatics::daPixelZoom));
        loadPixelNoteAnims();
        antialiasing = false;
    } else {
        setFrames(skinAtlas(player == 0 ? skin : altSkin));
        loadNoteAnims();
        antialiasing = ClientPrefs::globalAntialiasing;
    }
    // The length of a hold piece lives in scale.y, and sizing has just overwritten it. A middle
    // stretched to 3.15 would otherwise shrink back to the skin's plain scale on every reload.
    if (isSustainNote) scale.y = lastScaleY;
    updateHitbox();
    // An empty name means nothing was playing, as in the constructor, which starts the animation
    // itself.
    if (!lastAnim.empty()) animation.play(lastAnim, true);

    if (inEditor) {
        // In the editor a note fills one square of the grid, and this overrides the scales chosen
        // above.
        setGraphicSize(ChartingStatics::GRID_SIZE, ChartingStatics::GRID_SIZE);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    // Notes of one skin add the same animations to the same frames: the first note's are shared.
    SkinShare* share = animation.getNameList().empty() ? shareOf(frames()) : nullptr;
    // Heads and hold pieces add different animations, so each kind has its own slot. Without a
    // share, or with animations already present, the note adds its own and publishes nothing.
    auto* shared = share ? &share->animations[isSustainNote ? 1 : 0] : nullptr;
    if (shared && *shared) {
        animation.useAnimations(*shared);
    } else {
        addNoteAnims();
        if (shared) *shared = animation.shareAnimations();
    }
    // Scales from the frame's width and cuts to whole pixels: 157 * 0.7 = 109.9 becomes 109.
    setGraphicSize(std::trunc(width * ATLAS_SCALE));
    updateHitbox();
}

void Note::addNoteAnims() {
    // The trailing 0 is the start of the frame number; it keeps "green hold piece" frames out of
    // the head's animation.
    animation.addByPrefix("greenScroll", "green0");
    animation.addByPrefix("redScroll", "red0");
    animation.addByPrefix("blueScroll", "blue0");
    animation.addByPrefix("purpleScroll", "purple0");
    if (isSustainNote) {
        // Prefixes are compared letter by letter with the atlas's frame names, so this spelling
        // has to agree with the atlas.
        animation.addByPrefix("purpleholdend", "pruple end hold");
        animation.addByPrefix("greenholdend", "green hold end");
        animation.addByPrefix("redholdend", "red hold end");
        animation.addByPrefix("blueholdend", "blue hold end");
        animation.addByPrefix("purplehold", "purple hold piece");
        animation.addByPrefix("greenhold", "green hold piece");
        animation.addByPrefix("redhold", "red hold piece");
        animation.addByPrefix("bluehold", "blue hold piece");
    }
}

void Note::loadPixelNoteAnims() {
    // The remainder keeps the sign of noteData in C++, so it is made positive below: -5 gives -1,
    // then lane 1.
    const int lane = noteData % 4;
    const std::string laneColor = colorOf(lane < 0 ? -lane : lane);
    if (laneColor.empty()) return;
    const int c = lane < 0 ? -lane : lane;
    if (isSustainNote) {
        // Cells count from the left, four to a row: for lane 2 the tail end is cell 6, in the
        // second row, and the middle is cell 2, in the first.
        animation.add(laneColor + "holdend", {c + 4});
        animation.add(laneColor + "hold", {c});
    } else {
        animation.add(laneColor + "Scroll", {c + 4});
    }
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double p = Conductor::songPosition;
    const double z = Conductor::safeZoneOffset;
    if (mustPress) {
        // Both bounds are exclusive. At 10000 ms with a zone of 160 ms, a head can be hit if its
        // time lies between 9840 and 10160; a hold piece, with its multiplier of 0.5, only up to
        // 10080.
        canBeHit = strumTime > p - z && strumTime < p + z * earlyHitMult;
        // Nothing here clears tooLate again, so a missed note stays missed.
        if (strumTime < p - z && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        // A note the player need not press counts as hit once the song reaches its time.
        if (strumTime <= p) wasGoodHit = true;
    }
    // Only lowers alpha, so a note already fainter than the limit keeps its value.
    if (tooLate && alpha > TOO_LATE_ALPHA) alpha = TOO_LATE_ALPHA;
}

void Note::registerMembers() {
    // The initialiser of a static runs once, so repeated calls register nothing twice. The sprite
    // members go first, as the parent named below.
    static const bool registered = [] {
        registerFlxSpriteMembers();
        auto optionalText = [](const std::optional<std::string>& v) { return v ? Value(*v) : Value(); };
        ClassBuilder<Note>("Note")
            .parent("FlxSprite")
            .field("strumTime", &Note::strumTime)
            .field("mustPress", &Note::mustPress)
            .field("noteData", &Note::noteData)
            .field("canBeHit", &Note::canBeHit)
            .field("tooLate", &Note::tooLate)
            .field("wasGoodHit", &Note::wasGoodHit)
            .field("ignoreNote", &Note::ignoreNote)
            .field("hitByOpponent", &Note::hitByOpponent)
            .field("noteWasHit", &Note::noteWasHit)
            .property("prevNote",
                      [](Note& n) {
                          // Scripts see the same rule as prevNote(): a note without a predecessor
                          // answers with itself.
                          return n.prevNoteShared() ? Value::object(n.prevNoteShared())
                                                    : Value::object(n.sharedAs<Note>());
                      })
            .field("sustainLength", &Note::sustainLength)
            .field("isSustainNote", &Note::isSustainNote)
            .property(
                "noteType", [optionalText](Note& n) { return optionalText(n.noteType()); },
                [](Note& n, const Value& v) {
                    // Null from a script means no type, which is kept apart from an empty string.
                    n.set_noteType(v.isNull() ? std::nullopt : std::optional<std::string>(v.toString()));
                })
            .property("eventName", &Note::eventName, &Note::set_eventName)
            .property("eventVal1", &Note::eventVal1, &Note::set_eventVal1)
            .property("eventVal2", &Note::eventVal2, &Note::set_eventVal2)
            .property("colorSwap", [](Note& n) { return Value::object(n.ownColorSwap()); })
            .field("inEditor", &Note::inEditor)
            .field("earlyHitMult", &Note::earlyHitMult)
            .field("noteSplashDisabled", &Note::noteSplashDisabled)
            .property(
                "noteSplashTexture", [optionalText](Note& n) { return optionalText(n.noteSplashTexture()); },
                [](Note& n, const Value& v) {
                    n.set_noteSplashTexture(v.isNull() ? std::nullopt
                                                       : std::optional<std::string>(v.toString()));
                })
            .field("noteSplashHue", &Note::noteSplashHue)
            .field("noteSplashSat", &Note::noteSplashSat)
            .field("noteSplashBrt", &Note::noteSplashBrt)
            .field("offsetX", &Note::offsetX)
            .field("offsetY", &Note::offsetY)
            .field("offsetAngle", &Note::offsetAngle)
            .field("multAlpha", &Note::multAlpha)
            .field("copyX", &Note::copyX)
            .field("copyY", &Note::copyY)
            .field("copyAngle", &Note::copyAngle)
            .field("copyAlpha", &Note::copyAlpha)
            .field("hitHealth", &Note::hitHealth)
            .field("missHealth", &Note::missHealth)
            .property(
                "texture", [optionalText](Note& n) { return optionalText(n.texture()); },
                [](Note& n, const Value& v) { n.set_texture(v.isNull() ? std::string() : v.toString()); })
            .field("noAnimation", &Note::noAnimation)
            .field("hitCausesMiss", &Note::hitCausesMiss)
            .field("player", &Note::player)
            .method("reloadNote", [](Note& n, const std::vector<Value>& a) {
                // Missing and null arguments both become empty text, so a script may pass fewer
                // than three.
                auto text = [&](size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : ""; };
                n.reloadNote(text(0), text(1), text(2));
            });
        return true;
    }();
    (void)registered;
}
