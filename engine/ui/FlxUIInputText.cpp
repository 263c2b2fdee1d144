#include "ui/FlxUIInputText.hpp"

#include <algorithm>

#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUI.hpp"

namespace {
FlxUIInputText* focusedField = nullptr;

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
int prevChar(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && isContinuation(s[static_cast<size_t>(i)])) --i;
    return i;
}
int nextChar(const std::string& s, int i) {
    const int n = static_cast<int>(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && isContinuation(s[static_cast<size_t>(i)])) ++i;
    return i;
}
}  // namespace

FlxUIInputText::FlxUIInputText(double x_, double y_, double width_, const std::string& text, int size,
                               FlxColor textColor, FlxColor background)
    : FlxUIText(x_, y_, width_, text, size), backgroundColor(background) {
    setWordWrap(false);
    color = textColor;
    caret_ = static_cast<int>(text.size());
    back_ = std::make_shared<FlxSprite>();
    caretSprite_ = std::make_shared<FlxSprite>();
}

FlxUIInputText::~FlxUIInputText() {
    if (focusedField == this) focusedField = nullptr;
}

bool FlxUIInputText::hasFocus() const {
    return focusedField == this;
}

void FlxUIInputText::setHasFocus(bool focus) {
    FlxUIInputText* previous = focusedField;
    if (focus) {
        focusedField = this;
        caret_ = std::clamp(caret_, 0, static_cast<int>(text().size()));
    } else if (focusedField == this) {
        focusedField = nullptr;
    }
    if (previous && previous != focusedField && previous->focusLost) previous->focusLost();
}

FlxUIInputText* FlxUIInputText::focused() {
    return focusedField;
}

int FlxUIInputText::caretIndex() const {
    return std::clamp(caret_, 0, static_cast<int>(text().size()));
}

void FlxUIInputText::setCaretIndex(int index) {
    const std::string& s = text();
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    while (index > 0 && index < static_cast<int>(s.size()) && isContinuation(s[static_cast<size_t>(index)]))
        --index;
    caret_ = index;
}

int FlxUIInputText::caretFromPointer(double worldX) const {
    const std::string& s = text();
    const double local = worldX - x - textMargin();
    int best = 0;
    double bestDistance = local < 0 ? -local : local;
    for (int i = nextChar(s, 0); i <= static_cast<int>(s.size()); i = nextChar(s, i)) {
        const double d = std::abs(measureText(s.substr(0, static_cast<size_t>(i))) - local);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
        if (i == static_cast<int>(s.size())) break;
    }
    return best;
}

void FlxUIInputText::update(double elapsed) {
    FlxUIText::update(elapsed);
    if (FlxG::mouse.justPressed()) {
        if (visible && FlxUI::mouseAllowed(this) && FlxUI::pointerOver(*this)) {
            setHasFocus(true);
            const auto& cams = getCameras();
            if (!cams.empty() && cams.front()) {
                const auto world = FlxG::mouse.getWorldPosition(*cams.front());
                // The field's own scroll factor: compare where the camera shows it.
                caret_ = caretFromPointer(world.x - cams.front()->scroll.x * (1 - scrollFactor.x));
            }
        } else if (hasFocus()) {
            setHasFocus(false);
        }
    }
    if (hasFocus() && visible) typed();
}

void FlxUIInputText::typed() {
    std::string s = text();
    int caret = caretIndex();
    bool edited = false;
    for (int key : FlxG::keys.typedKeys()) {
        switch (key) {
            case FlxKey::BACKSPACE:
                if (caret > 0) {
                    const int from = prevChar(s, caret);
                    s.erase(static_cast<size_t>(from), static_cast<size_t>(caret - from));
                    caret = from;
                    edited = true;
                }
                break;
            case FlxKey::DELETE:
                if (caret < static_cast<int>(s.size())) {
                    s.erase(static_cast<size_t>(caret), static_cast<size_t>(nextChar(s, caret) - caret));
                    edited = true;
                }
                break;
            case FlxKey::LEFT:
                caret = prevChar(s, caret);
                break;
            case FlxKey::RIGHT:
                caret = nextChar(s, caret);
                break;
            case FlxKey::HOME:
                caret = 0;
                break;
            case FlxKey::END:
                caret = static_cast<int>(s.size());
                break;
            default:
                break;
        }
    }
    // Control (or Alt) with a letter is a command for the screen, never text.
    const bool command = FlxG::keys.pressed(FlxKey::CONTROL) || FlxG::keys.pressed(FlxKey::ALT);
    std::string typedText = command ? std::string() : FlxG::keys.typedText();
    typedText.erase(std::remove_if(typedText.begin(), typedText.end(),
                                   [](char c) { return c == '\n' || c == '\r' || c == '\t'; }),
                    typedText.end());
    if (!typedText.empty()) {
        s.insert(static_cast<size_t>(caret), typedText);
        caret += static_cast<int>(typedText.size());
        edited = true;
    }
    caret_ = caret;
    if (edited) {
        setText(s);
        caret_ = caret;
        changed();
    }
}

void FlxUIInputText::changed() {
    if (callback) callback(text());
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, this, text(), params);
}

void FlxUIInputText::drawParts() {
    const int w = std::max(1, Std::toInt(width)), h = std::max(1, Std::toInt(height));
    const std::string key = "inputback:" + std::to_string(w) + "x" + std::to_string(h) + ":" +
                            std::to_string(static_cast<uint32_t>(fieldBorderColor)) + ":" +
                            std::to_string(static_cast<uint32_t>(backgroundColor));
    if (!back_->graphic() || back_->graphic()->key != key) {
        auto graphic = FlxG::bitmap.get(key);
        if (!graphic) {
            graphic = FlxGraphic::fromColor(w, h, fieldBorderColor, key);
            if (w > 2 && h > 2) graphic->fillRect(1, 1, w - 2, h - 2, backgroundColor);
            graphic = FlxG::bitmap.add(graphic, key);
        }
        back_->loadGraphic(graphic);
    }
    back_->x = x;
    back_->y = y;
    back_->scrollFactor = scrollFactor;
    back_->cameras = cameras;
    back_->alpha = static_cast<double>(alpha);
    back_->draw();
}

void FlxUIInputText::draw() {
    drawParts();
    FlxUIText::draw();
    if (!hasFocus()) return;
    const int h = std::max(1, Std::toInt(height) - 4);
    caretSprite_->makeGraphic(1, h, color);
    caretSprite_->x = x + textMargin() + measureText(text().substr(0, static_cast<size_t>(caretIndex())));
    caretSprite_->y = y + 2;
    caretSprite_->scrollFactor = scrollFactor;
    caretSprite_->cameras = cameras;
    caretSprite_->draw();
}

void FlxUIInputText::destroy() {
    focusLost = nullptr;
    setHasFocus(false);
    if (back_) back_->destroy();
    if (caretSprite_) caretSprite_->destroy();
    callback = nullptr;
    FlxUIText::destroy();
}
