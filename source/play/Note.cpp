#include "play/Note.hpp"

#include <cmath>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "characters/ColorSwap.hpp"
#include "gfx/FlxAtlasFrames.hpp"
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

std::optional<std::string> chartSplashSkin() {
    if (!PlayStateStatics::SONG) return std::nullopt;
    std::string skin = PlayStateStatics::SONG->splashSkin();
    if (skin.empty()) return std::nullopt;
    return skin;
}

}  // namespace

std::string Note::colorOf(int lane) {
    static const char* const colors[] = {"purple", "blue", "green", "red"};
    return lane >= 0 && lane < 4 ? colors[lane] : "";
}

Note::Note(double strumTime_, int noteData_, std::shared_ptr<Note> prevNote, bool sustainNote, bool inEditor_)
    : FlxSprite(0, 0), prevNote_(std::move(prevNote)) {
    isSustainNote = sustainNote;
    inEditor = inEditor_;

    x +=
        (ClientPrefs::middleScroll ? PlayStateStatics::STRUM_X_MIDDLESCROLL : PlayStateStatics::STRUM_X) + 50;
    // Far off screen until the play screen places it.
    y -= 2000;
    strumTime = strumTime_;
    if (!inEditor) strumTime += ClientPrefs::noteOffset;

    noteData = noteData_;
    if (noteData > -1) {
        set_texture("");
        colorSwap = std::make_shared<ColorSwap>();
        shader = colorSwap->shader;
        x += swagWidth * (noteData % 4);
        if (!isSustainNote) animation.play(colorOf(noteData % 4) + "Scroll");
    }

    if (isSustainNote) {
        Note* prev = this->prevNote();
        alpha = 0.6;
        multAlpha = 0.6;
        if (ClientPrefs::downScroll) flipY = true;
        offsetX += width / 2;
        copyAngle = false;
        if (noteData >= 0 && noteData < 4) animation.play(colorOf(noteData) + "holdend");
        updateHitbox();
        offsetX -= width / 2;
        if (PlayStateStatics::isPixelStage) offsetX += 30;

        if (prev != this && prev->isSustainNote) {
            if (prev->noteData >= 0 && prev->noteData < 4)
                prev->animation.play(colorOf(prev->noteData) + "hold");
            prev->scale.y *= Conductor::stepCrochet / 100 * HOLD_STRETCH * chartSpeed();
            if (PlayStateStatics::isPixelStage) prev->scale.y *= PIXEL_HOLD_STRETCH;
            prev->updateHitbox();
        }
        if (PlayStateStatics::isPixelStage) {
            scale.y *= PlayStateStatics::daPixelZoom;
            updateHitbox();
        }
    }
    if (!isSustainNote) earlyHitMult = 1;
    x += offsetX;
}

Note::~Note() {
    // A song's notes form one long chain; unlink it here so that releasing the last note does not
    // recurse through thousands of destructors.
    std::shared_ptr<Note> p = std::move(prevNote_);
    while (p && p.use_count() == 1) p = std::move(p->prevNote_);
}

void Note::set_noteType(const std::optional<std::string>& value) {
    noteSplashTexture = chartSplashSkin();
    if (colorSwap) {
        colorSwap->set_hue(0);
        colorSwap->set_saturation(0);
        colorSwap->set_brightness(0);
    }
    if (noteData > -1 && value != noteType_) {
        const std::string name = value.value_or("");
        if (name == "Hurt Note") {
            ignoreNote = mustPress;
            reloadNote("HURT");
            noteSplashTexture = "HURTnoteSplashes";
            missHealth = isSustainNote ? 0.1 : 0.3;
            hitCausesMiss = true;
        } else if (name == "No Animation") {
            noAnimation = true;
        } else if (name == "Wretched Note") {
            reloadNote("HURT");
        }
        noteType_ = value;
    }
    if (colorSwap) {
        noteSplashHue = colorSwap->hue();
        noteSplashSat = colorSwap->saturation();
        noteSplashBrt = colorSwap->brightness();
    }
}

void Note::set_texture(const std::string& value) {
    if (texture_ != value) reloadNote("", value);
    texture_ = value;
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

    const std::string lastAnim = animation.name();
    const double lastScaleY = scale.y;

    // Prefix and suffix go around the file name only, so a skin in a sub-folder keeps its folder.
    std::string joined = skin;
    const size_t slash = skin.rfind('/');
    if (slash == std::string::npos)
        joined = prefix + skin + suffix;
    else
        joined = skin.substr(0, slash + 1) + prefix + skin.substr(slash + 1) + suffix;

    if (PlayStateStatics::isPixelStage) {
        const bool piece = isSustainNote;
        auto graphic = Paths::image("pixelUI/" + joined + (piece ? "ENDS" : ""));
        if (graphic) {
            const int cellW = graphic->width / 4;
            const int cellH = graphic->height / (piece ? 2 : 5);
            loadGraphic(graphic, true, cellW, cellH);
        }
        setGraphicSize(std::trunc(width * PlayStateStatics::daPixelZoom));
        loadPixelNoteAnims();
        antialiasing = false;
    } else {
        setFrames(Paths::getSparrowAtlas(player == 0 ? skin : altSkin));
        loadNoteAnims();
        antialiasing = ClientPrefs::globalAntialiasing;
    }
    if (isSustainNote) scale.y = lastScaleY;
    updateHitbox();
    if (!lastAnim.empty()) animation.play(lastAnim, true);

    if (inEditor) {
        setGraphicSize(ChartingStatics::GRID_SIZE, ChartingStatics::GRID_SIZE);
        updateHitbox();
    }
}

void Note::loadNoteAnims() {
    animation.addByPrefix("greenScroll", "green0");
    animation.addByPrefix("redScroll", "red0");
    animation.addByPrefix("blueScroll", "blue0");
    animation.addByPrefix("purpleScroll", "purple0");
    if (isSustainNote) {
        animation.addByPrefix("purpleholdend", "pruple end hold");
        animation.addByPrefix("greenholdend", "green hold end");
        animation.addByPrefix("redholdend", "red hold end");
        animation.addByPrefix("blueholdend", "blue hold end");
        animation.addByPrefix("purplehold", "purple hold piece");
        animation.addByPrefix("greenhold", "green hold piece");
        animation.addByPrefix("redhold", "red hold piece");
        animation.addByPrefix("bluehold", "blue hold piece");
    }
    setGraphicSize(std::trunc(width * ATLAS_SCALE));
    updateHitbox();
}

void Note::loadPixelNoteAnims() {
    const int lane = noteData % 4;
    const std::string color = colorOf(lane < 0 ? -lane : lane);
    if (color.empty()) return;
    const int c = lane < 0 ? -lane : lane;
    if (isSustainNote) {
        animation.add(color + "holdend", {c + 4});
        animation.add(color + "hold", {c});
    } else {
        animation.add(color + "Scroll", {c + 4});
    }
}

void Note::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double p = Conductor::songPosition;
    const double z = Conductor::safeZoneOffset;
    if (mustPress) {
        canBeHit = strumTime > p - z && strumTime < p + z * earlyHitMult;
        if (strumTime < p - z && !wasGoodHit) tooLate = true;
    } else {
        canBeHit = false;
        if (strumTime <= p) wasGoodHit = true;
    }
    if (tooLate && alpha > TOO_LATE_ALPHA) alpha = TOO_LATE_ALPHA;
}

void Note::registerMembers() {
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
                          return n.prevNoteShared() ? Value::object(n.prevNoteShared())
                                                    : Value::object(n.sharedAs<Note>());
                      })
            .field("sustainLength", &Note::sustainLength)
            .field("isSustainNote", &Note::isSustainNote)
            .property(
                "noteType", [optionalText](Note& n) { return optionalText(n.noteType()); },
                [](Note& n, const Value& v) {
                    n.set_noteType(v.isNull() ? std::nullopt : std::optional<std::string>(v.toString()));
                })
            .field("eventName", &Note::eventName)
            .field("eventVal1", &Note::eventVal1)
            .field("eventVal2", &Note::eventVal2)
            .property("colorSwap", [](Note& n) { return Value::object(n.colorSwap); })
            .field("inEditor", &Note::inEditor)
            .field("earlyHitMult", &Note::earlyHitMult)
            .field("noteSplashDisabled", &Note::noteSplashDisabled)
            .property(
                "noteSplashTexture", [optionalText](Note& n) { return optionalText(n.noteSplashTexture); },
                [](Note& n, const Value& v) {
                    n.noteSplashTexture =
                        v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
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
                auto text = [&](size_t i) { return i < a.size() && !a[i].isNull() ? a[i].toString() : ""; };
                n.reloadNote(text(0), text(1), text(2));
            });
        return true;
    }();
    (void)registered;
}
