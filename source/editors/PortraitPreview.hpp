#pragma once

#include <cmath>

#include "app/Paths.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxAtlasFrames.hpp"

// What the two dialogue editors do to show a portrait as the dialogue box shows it.
namespace PortraitPreview {

// The portrait's frames from its file's atlas, rebuilt animations and the box's size. A file
// without an image, or one whose atlas is missing, shows nothing (a 1 x 1 clear picture).
inline void reload(DialogueCharacter& portrait) {
    const DialogueCharacterFile* file = portrait.jsonFile ? &*portrait.jsonFile : nullptr;
    std::shared_ptr<FlxAtlasFrames> atlas;
    if (file && file->image && !file->image->empty())
        atlas = Paths::getSparrowAtlas("dialogue/" + *file->image);
    if (atlas && atlas->numFrames() > 0)
        portrait.setFrames(atlas);
    else
        portrait.makeGraphic(1, 1, 0x00000000);
    portrait.reloadAnimations();
    const double scale = file ? file->scale.value_or(0) : 0;
    portrait.setGraphicSize(std::floor(portrait.width * DialogueCharacter::DEFAULT_SCALE * scale));
    portrait.updateHitbox();
}

// The resting place of the speaking portrait, moved by (panX, panY).
inline void place(DialogueCharacter& portrait, double panX = 0, double panY = 0) {
    double x = DialogueBoxNimbus::LEFT_CHAR_X;
    const std::string pos = portrait.dialoguePos();
    if (pos == "center")
        x = FlxG::width * 0.5 - portrait.width * 0.5;
    else if (pos == "right")
        x = FlxG::width - portrait.width + DialogueBoxNimbus::RIGHT_CHAR_X;
    const std::vector<double> none;
    const std::vector<double>& position = portrait.jsonFile ? portrait.jsonFile->position : none;
    portrait.x = x + (position.size() > 0 ? position[0] : 0) + panX;
    portrait.y = DialogueBoxNimbus::DEFAULT_CHAR_Y + (position.size() > 1 ? position[1] : 0) + panY;
}

// The bubble's shape for the portrait's side: mirrored on the left, the middle animations at the
// centre.
inline void shapeBubble(FlxSprite& box, const DialogueCharacter& portrait, bool angry) {
    box.flipX = false;
    std::string anim = angry ? "angry" : "normal";
    const std::string pos = portrait.dialoguePos();
    if (pos == "left")
        box.flipX = true;
    else if (pos == "center")
        anim = angry ? "center-angry" : "center";
    box.animation.play(anim, true);
    DialogueBoxNimbus::updateBoxOffsets(box);
}

// The talking loops' frame rate for a typing speed (s per letter).
inline double talkFrameRate(double speed) {
    const double rate = 24 - ((speed - 0.05) / 5) * 480;
    return rate < 12 ? 12 : (rate > 48 ? 48 : rate);
}
}  // namespace PortraitPreview
