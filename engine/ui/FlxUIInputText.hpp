#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/FlxUIText.hpp"

// A one-line text field. A click on it gives it the keyboard focus (one field at a time); a click
// elsewhere takes the focus away. While focused it inserts typed text (UTF-8) at the caret and
// handles Backspace, Delete, Left, Right, Home and End; Enter inserts nothing and letters typed
// with Control held are not inserted (the screen decides what those keys do). Every change made
// by typing raises "change_input_text"; changes made from code raise nothing.
class FlxUIInputText : public FlxUIText {
public:
    static inline const std::string CHANGE_EVENT = "change_input_text";

    FlxUIInputText(double x = 0, double y = 0, double width = 150, const std::string& text = "", int size = 8,
                   FlxColor textColor = 0xFF000000, FlxColor backgroundColor = 0xFFFFFFFF);
    ~FlxUIInputText() override;

    bool broadcastToFlxUI = true;
    std::vector<std::any> params;
    // Called after each change made by typing, with the new text.
    std::function<void(const std::string& text)> callback;
    // Called when the field loses the keyboard focus (to code, a click elsewhere or another
    // field), not when it is destroyed.
    std::function<void()> focusLost;
    FlxColor backgroundColor;
    FlxColor fieldBorderColor = 0xFF000000;

    bool hasFocus() const;
    void setHasFocus(bool focus);
    // The focused field, nullptr when none has the focus.
    static FlxUIInputText* focused();

    // Byte offset of the caret in the text, always at the start of a character.
    int caretIndex() const;
    void setCaretIndex(int index);

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    void typed();
    void changed();
    int caretFromPointer(double worldX) const;
    void drawParts();

    int caret_ = 0;
    std::shared_ptr<FlxSprite> back_;
    std::shared_ptr<FlxSprite> caretSprite_;
};
