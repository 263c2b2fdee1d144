#include "app/Alphabet.hpp"

#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "reflect/ClassBuilder.hpp"
#include "tween/FlxTimer.hpp"

namespace {
// The letters' frames are drawn for this frame rate.
constexpr double LETTER_FPS = 24;
// Normal letters stand with their bottom edge this far below the text's y, one row lower per
// ROW_HEIGHT.
constexpr double BASELINE = 110;
constexpr double ROW_HEIGHT = 60;
// Width of one space: built at once, and typed (where letters are also 3 px apart).
constexpr double SPACE_WIDTH = 40;
constexpr double TYPED_SPACE_WIDTH = 20;
constexpr double TYPED_LETTER_GAP = 3;
// A typed letter's y is this times yMulti; it also stands this far right of the text's x.
constexpr double TYPED_ROW_HEIGHT = 55;
constexpr double TYPED_INDENT = 90;
// Typed text wraps at the first space past this fraction of the game's width.
constexpr double WRAP_FRACTION = 0.65;
// The typing timer first waits this long, then ticks once per character.
constexpr double TYPING_START_DELAY = 0.1;
// Menu rows: the glide's speed (fraction of the distance per second), the slot spacing factor,
// the selected row's place as a fraction of the screen height, and the indent per slot.
constexpr double GLIDE_RATE = 9.6;
constexpr double SLOT_SCALE = 1.3;
constexpr double SELECTED_ROW_FRACTION = 0.48;
constexpr double SLOT_INDENT = 20;
constexpr double ROW_INDENT = 90;

bool contains(const std::string& set, const std::string& c) {
    return !c.empty() && set.find(c) != std::string::npos;
}

std::string lower(std::string c) {
    for (char& ch : c)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return c;
}

std::string upper(std::string c) {
    for (char& ch : c)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return c;
}

bool isNumber(const std::string& c) {
    return contains(AlphaCharacter::numbers, c);
}
bool isSymbol(const std::string& c) {
    return contains(AlphaCharacter::symbols, c);
}
bool isLetter(const std::string& c) {
    return contains(AlphaCharacter::alphabet, lower(c));
}
bool isSpace(const std::string& c) {
    return c == " " || c == "_";
}

// Whole UTF-8 sequences, so an accented letter is one (undrawable) character, not two.
std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80           ? 1
                   : (lead >> 5) == 0x6  ? 2
                   : (lead >> 4) == 0xE  ? 3
                   : (lead >> 3) == 0x1E ? 4
                                         : 1;
        if (i + n > text.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// AlphaCharacter

AlphaCharacter::AlphaCharacter(double x_, double y_, double textSize_) : FlxSprite(x_, y_) {
    setFrames(Paths::getSparrowAtlas("alphabet"));
    // Scaled once from the first frame; later animations keep the scale.
    setGraphicSize(std::trunc(width * textSize_));
    updateHitbox();
    textSize = textSize_;
    antialiasing = ClientPrefs::globalAntialiasing;
}

void AlphaCharacter::playLetter(const std::string& name, const std::string& prefix) {
    animation.addByPrefix(name, prefix, LETTER_FPS);
    animation.play(name);
    updateHitbox();
}

void AlphaCharacter::alignNormal() {
    y = BASELINE - height;
    y += row * ROW_HEIGHT;
}

void AlphaCharacter::createLetter(const std::string& letter) {
    const std::string kind = letter == lower(letter) ? "lowercase" : "capital";
    playLetter(letter, letter + " " + kind);
    alignNormal();
}

void AlphaCharacter::createNumber(const std::string& letter) {
    playLetter(letter, letter);
    alignNormal();
}

void AlphaCharacter::createSymbol(const std::string& letter) {
    std::string prefix = letter;
    if (letter == "!")
        prefix = "exclamation point";
    else if (letter == "#")
        prefix = "hashtag";
    else if (letter == "'")
        prefix = "apostraphie";
    else if (letter == ",")
        prefix = "comma";
    else if (letter == ".")
        prefix = "period";
    else if (letter == "?")
        prefix = "question mark";
    playLetter(letter, prefix);
    alignNormal();
    // The apostrophe and the dash sit above the baseline.
    if (letter == "'")
        y -= 20;
    else if (letter == "-")
        y -= 16;
}

void AlphaCharacter::createBoldLetter(const std::string& letter) {
    playLetter(letter, upper(letter) + " bold");
}

void AlphaCharacter::createBoldNumber(const std::string& letter) {
    playLetter(letter, "bold" + letter);
}

void AlphaCharacter::createBoldSymbol(const std::string& letter) {
    std::string prefix = "bold " + letter;
    if (letter == "!")
        prefix = "EXCLAMATION POINT bold";
    else if (letter == "'")
        prefix = "APOSTRAPHIE bold";
    else if (letter == ".")
        prefix = "PERIOD bold";
    else if (letter == "?")
        prefix = "QUESTION MARK bold";
    playLetter(letter, prefix);
    // Bold glyph frames are all as tall as a capital; these move the small marks into place.
    const double s = textSize;
    if (letter == "'") {
        y -= 20 * s;
    } else if (letter == "(") {
        x -= 65 * s;
        y -= 5 * s;
        offset.x = -58 * s;
    } else if (letter == ")") {
        // Divided, not multiplied: the closing parenthesis has always moved this way.
        x -= 20 / s;
        y -= 5 * s;
        offset.x = 12 * s;
    } else if (letter == "-") {
        y += 20 * s;
    } else if (letter == ".") {
        y += 45 * s;
        x += 5 * s;
        offset.x += 3 * s;
    }
}

// ---------------------------------------------------------------------------------------------
// Alphabet

Alphabet::Alphabet(double x_, double y_, const std::string& text_, bool bold, bool typed_,
                   double typingSpeed_, double textSize_)
    : FlxSpriteGroup(x_, y_) {
    textSize = textSize_;
    text = text_;
    _finalText = text_;
    typed = typed_;
    isBold = bold;
    // The typing speed given here is used for this text only; typingSpeed keeps its default.
    if (text.empty()) {
        finishedText = true;
    } else if (typed) {
        startTypedText(typingSpeed_);
    } else {
        addText();
    }
}

Alphabet::~Alphabet() {
    killTheTimer();
}

void Alphabet::doSplitWords() {
    splitWords = splitCharacters(_finalText);
}

std::shared_ptr<AlphaCharacter> Alphabet::makeLetter(const std::string& c, double x_, double y_, int row) {
    const bool drawable = isNumber(c) || isSymbol(c) || isLetter(c);
    if (!drawable || (isBold && isSpace(c))) return nullptr;
    auto letter = std::make_shared<AlphaCharacter>(x_, y_, textSize);
    letter->row = row;
    if (isBold) {
        if (isNumber(c))
            letter->createBoldNumber(c);
        else if (isSymbol(c))
            letter->createBoldSymbol(c);
        else
            letter->createBoldLetter(c);
    } else {
        if (isNumber(c))
            letter->createNumber(c);
        else if (isSymbol(c))
            letter->createSymbol(c);
        else
            letter->createLetter(c);
    }
    return letter;
}

void Alphabet::addText() {
    doSplitWords();
    double xPosition = 0;
    for (const std::string& c : splitWords) {
        if (isSpace(c)) ++consecutiveSpaces;
        const bool drawable = isNumber(c) || isSymbol(c) || isLetter(c);
        if (!drawable || (isBold && isSpace(c))) continue;
        // The previous letter's x already includes the group's position: this lays out right only
        // while the group stands at x 0, which is why changeText moves it there.
        if (lastSprite) xPosition = lastSprite->x + lastSprite->width;
        if (consecutiveSpaces > 0) xPosition += SPACE_WIDTH * consecutiveSpaces * textSize;
        consecutiveSpaces = 0;
        auto letter = makeLetter(c, xPosition, 0, 0);
        add(letter);
        lettersArray.push_back(letter);
        lastSprite = letter;
    }
}

void Alphabet::startTypedText(double speed) {
    // A second start must not leave the first timer typing beside the new one, out of reach of
    // killTheTimer and of destruction.
    killTheTimer();
    _finalText = text;
    doSplitWords();
    if (speed <= 0) {
        while (!finishedText) timerCheck();
        playClick();
        return;
    }
    // The callbacks hold a raw pointer: the text cancels its timer when destroyed or deleted.
    typeTimer = std::make_shared<FlxTimer>();
    typeTimer->start(
        TYPING_START_DELAY,
        [this, speed](FlxTimer&) {
            typeTimer = std::make_shared<FlxTimer>();
            typeTimer->start(
                speed, [this](FlxTimer& tmr) { timerCheck(&tmr); }, 0);
        },
        1);
}

void Alphabet::playClick() {
    if (dialogueSound) dialogueSound->stop();
    dialogueSound = FlxG::sound.play(Paths::sound("dialogue"));
}

void Alphabet::timerCheck(FlxTimer* timer) {
    const int count = static_cast<int>(splitWords.size());
    bool newRow = false;
    if (loopNum <= count - 2 && splitWords[loopNum] == "\\" && splitWords[loopNum + 1] == "n") {
        loopNum += 2;
        newRow = true;
    } else if (xPos >= FlxG::width * WRAP_FRACTION && loopNum < count && splitWords[loopNum] == " ") {
        ++loopNum;
        newRow = true;
    }
    if (newRow) {
        yMulti += 1;
        curRow += 1;
        xPosResetted = true;
        xPos = 0;
        // Long texts move up once, when their third row starts.
        if (curRow == 2) {
            y += LONG_TEXT_ADD;
            syncMembers();
        }
    }

    if (loopNum < count) {
        const std::string& c = splitWords[loopNum];
        if (isSpace(c)) ++consecutiveSpaces;
        const bool drawable = isNumber(c) || isSymbol(c) || isLetter(c);
        if (drawable && !(isBold && isSpace(c))) {
            if (lastSprite && !xPosResetted) {
                lastSprite->updateHitbox();
                xPos += lastSprite->width + TYPED_LETTER_GAP;
            } else {
                xPosResetted = false;
            }
            if (consecutiveSpaces > 0) xPos += TYPED_SPACE_WIDTH * consecutiveSpaces * textSize;
            consecutiveSpaces = 0;
            auto letter = makeLetter(c, xPos, TYPED_ROW_HEIGHT * yMulti, curRow);
            letter->x += TYPED_INDENT;
            if (timer) playClick();
            add(letter);
            lettersArray.push_back(letter);
            lastSprite = letter;
        }
    }

    ++loopNum;
    if (loopNum >= count) {
        if (timer) {
            // Keep the timer alive through its own callback while it is dropped.
            auto keep = timer->shared_from_this();
            if (typeTimer.get() == timer) typeTimer = nullptr;
            timer->destroy();
        }
        finishedText = true;
    }
}

void Alphabet::changeText(const std::string& newText, double newTypingSpeed) {
    // A timer still typing the old text would type into the new one beside the new timer, and
    // nothing could stop it any more.
    killTheTimer();
    // Removed without splicing and not destroyed: a caller may still hold a letter.
    for (auto& letter : lettersArray) remove(letter);
    lettersArray.clear();
    splitWords.clear();

    const double lastX = x;
    finishedText = false;
    lastSprite = nullptr;
    loopNum = 0;
    xPos = 0;
    curRow = 0;
    consecutiveSpaces = 0;
    yMulti = 1;
    xPosResetted = false;
    x = 0;

    text = newText;
    _finalText = newText;
    if (newTypingSpeed != -1) typingSpeed = newTypingSpeed;

    if (text.empty())
        finishedText = true;
    else if (typed)
        startTypedText(typingSpeed);
    else
        addText();
    x = lastX;
    // The letters take the position now, not at the next update.
    syncMembers();
}

void Alphabet::killTheTimer() {
    if (!typeTimer) return;
    auto timer = std::move(typeTimer);
    typeTimer = nullptr;
    timer->destroy();
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        const double scaledY = FlxMath::remapToRange(targetY, 0, 1, 0, SLOT_SCALE);
        const double lerpVal = CoolUtil::boundTo(elapsed * GLIDE_RATE, 0, 1);
        y += (scaledY * yMult + FlxG::height * SELECTED_ROW_FRACTION + yAdd - y) * lerpVal;
        if (forceX != NO_FORCE_X)
            x = forceX;
        else
            x += (targetY * SLOT_INDENT + ROW_INDENT + xAdd - x) * lerpVal;
    }
    FlxSpriteGroup::update(elapsed);
}

void Alphabet::destroy() {
    killTheTimer();
    FlxSpriteGroup::destroy();
}

void Alphabet::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        ClassBuilder<Alphabet>("Alphabet")
            .parent("FlxSpriteGroup")
            .field("delay", &Alphabet::delay)
            .field("paused", &Alphabet::paused)
            .field("forceX", &Alphabet::forceX)
            .field("targetY", &Alphabet::targetY)
            .field("yMult", &Alphabet::yMult)
            .field("xAdd", &Alphabet::xAdd)
            .field("yAdd", &Alphabet::yAdd)
            .field("isMenuItem", &Alphabet::isMenuItem)
            .field("textSize", &Alphabet::textSize)
            .field("text", &Alphabet::text)
            .field("isBold", &Alphabet::isBold)
            .field("finishedText", &Alphabet::finishedText)
            .field("typed", &Alphabet::typed)
            .field("typingSpeed", &Alphabet::typingSpeed)
            .method("changeText",
                    [](Alphabet& a, const std::vector<Value>& args) {
                        const std::string newText = args.empty() ? "" : args[0].toString();
                        const double speed = args.size() > 1 ? args[1].toNumber() : -1;
                        a.changeText(newText, speed);
                    })
            .method("killTheTimer", [](Alphabet& a, const std::vector<Value>&) { a.killTheTimer(); });
        return true;
    }();
    (void)registered;
}
