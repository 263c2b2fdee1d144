// The character editor's Animations tab: the animation and ghost lists, and adding, replacing
// and removing animation entries.
#include <cmath>

#include "characters/Character.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "core/StringTools.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "gfx/FlxAnimation.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
// Builds the Animations tab and carries its edits into the character being edited. The input
// fields hold one entry at a time: chooseAnimation fills them from the list, and the two buttons
// apply them by the name typed. An edit touches three stores that have to agree, namely
// animationsArray, the sprite's playable animations and animOffsets. After an edit the drop-downs
// and the offset list are rebuilt and the character is marked as changed. The ghost list has a
// blank entry in front, so its positions are one higher than those in animationsArray.
constexpr double LABEL_ABOVE = 18;

std::shared_ptr<FlxUIText> labelAbove(double x, double controlY, const std::string& text) {
    return std::make_shared<FlxUIText>(x, controlY - LABEL_ABOVE, 0, text, 8);
}

// An entry can be listed and still have no frames to show, so both its presence and its frame
// count are checked.
bool playable(Character& c, const std::string& name) {
    auto anim = c.animation.getByName(name);
    return anim && anim->numFrames() > 0;
}
}  // namespace

// Text without a comma gives an empty list, even when it is a number: "5" gives nothing, while
// "5," gives 5. Empty, unreadable and negative pieces are skipped without a message, so
// "0,1,,x,-2,3" gives 0, 1, 3.
std::vector<int> CharacterEditorState::parseIndices(const std::string& text) {
    std::vector<int> out;
    const std::string trimmed = StringTools::trim(text);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = trimmed.find(',', start);
        pieces.push_back(
            trimmed.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (pieces.size() <= 1) return out;
    for (const auto& piece : pieces) {
        if (piece.empty()) continue;
        auto number = Std::parseInt(piece);
        if (!number || *number < 0) continue;
        out.push_back(*number);
    }
    return out;
}

// Most controls are placed relative to animationInputText, so moving that field moves the rest
// with it: from its y of 85 follow 120 for the name, 160 for the indices, 190 for the buttons and
// 30 for the drop-downs.
void CharacterEditorState::addAnimationsUI() {
    auto tab = std::make_shared<FlxUI>(UI_characterbox.get());
    tab->name = "Animations";

    animationInputText = std::make_shared<FlxUIInputText>(15, 85, 80, "", 8);
    animationNameInputText =
        std::make_shared<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    animationIndicesInputText = std::make_shared<FlxUIInputText>(animationNameInputText->x,
                                                                 animationNameInputText->y + 40, 250, "", 8);
    // Steps by 1 from a start of 24, within 0 to 240 and without decimals.
    animationNameFramerate = std::make_shared<FlxUINumericStepper>(animationInputText->x + 170,
                                                                   animationInputText->y, 1, 24, 0, 240, 0);
    animationLoopCheckBox = std::make_shared<FlxUICheckBox>(
        animationNameInputText->x + 170, animationNameInputText->y - 1, "", "", "Should it Loop?", 100);

    // Starts with one blank entry; reloadAnimationDropDown puts in the real names. The ids are
    // positions in the list, which is why the callback parses a number.
    animationDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        15, animationInputText->y - 55, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) {
            if (auto index = Std::parseInt(id)) chooseAnimation(*index);
        });
    ghostDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        animationDropDown->x + 150, animationDropDown->y,
        FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [this](const std::string& id) {
            if (auto index = Std::parseInt(id)) chooseGhost(*index);
        });

    auto addUpdateButton = std::make_shared<FlxUIButton>(70, animationIndicesInputText->y + 30, "Add/Update",
                                                         [this] { addOrUpdateAnimation(); });
    auto removeButton = std::make_shared<FlxUIButton>(180, animationIndicesInputText->y + 30, "Remove",
                                                      [this] { removeAnimation(); });

    tab->add(labelAbove(animationDropDown->x, animationDropDown->y, "Animations:"));
    tab->add(labelAbove(ghostDropDown->x, ghostDropDown->y, "Animation Ghost:"));
    tab->add(labelAbove(animationInputText->x, animationInputText->y, "Animation name:"));
    tab->add(labelAbove(animationNameFramerate->x, animationNameFramerate->y, "Framerate:"));
    tab->add(
        labelAbove(animationNameInputText->x, animationNameInputText->y, "Animation on .XML/.TXT file:"));
    tab->add(labelAbove(animationIndicesInputText->x, animationIndicesInputText->y,
                        "ADVANCED - Animation Indices:"));
    tab->add(animationInputText);
    tab->add(animationNameInputText);
    tab->add(animationIndicesInputText);
    tab->add(animationNameFramerate);
    tab->add(animationLoopCheckBox);
    tab->add(addUpdateButton);
    tab->add(removeButton);
    // The drop-downs go in last so that their opened lists are drawn over the fields and buttons
    // below them.
    tab->add(ghostDropDown);
    tab->add(animationDropDown);
    UI_characterbox->addGroup(tab);
}

// For entries idle and singLEFT, the animation list has them at 0 and 1 and the ghost list at 1
// and 2, after the blank that means no ghost. reloadGhost reads the ghost list's selected label,
// so it comes after the refill.
void CharacterEditorState::reloadAnimationDropDown() {
    std::vector<std::string> anims;
    std::vector<std::string> ghostAnims{""};
    for (const auto& a : character->animationsArray) {
        anims.push_back(a.anim);
        ghostAnims.push_back(a.anim);
    }
    if (anims.empty()) anims.push_back("NO ANIMATIONS");
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
    ghostDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(ghostAnims, true));
    reloadGhost();
}

// Only fills the fields; it neither plays the animation nor changes curAnim. Indices 3, 4 and 5
// appear as "3,4,5", and an entry without indices leaves that field empty.
void CharacterEditorState::chooseAnimation(int index) {
    // "NO ANIMATIONS" stands for an empty list: there is nothing to show.
    if (index < 0 || index >= static_cast<int>(character->animationsArray.size())) return;
    const CharacterAnimation& a = character->animationsArray[index];
    animationInputText->setText(a.anim);
    animationNameInputText->setText(a.name);
    animationLoopCheckBox->setChecked(a.loop);
    animationNameFramerate->setValue(a.fps);
    std::string indices;
    for (size_t i = 0; i < a.indices.size(); ++i) indices += (i ? "," : "") + std::to_string(a.indices[i]);
    animationIndicesInputText->setText(indices);
}

// Starts from the state without a ghost, so the blank at 0 or an index out of range just hides it.
// Index 1 is the first entry of animationsArray.
void CharacterEditorState::chooseGhost(int index) {
    ghostChar->visible = false;
    character->alpha = 1;
    if (index > 0 && index <= static_cast<int>(character->animationsArray.size())) {
        ghostChar->visible = true;
        ghostChar->playAnim(character->animationsArray[index - 1].anim, true);
        character->alpha = 0.85;
    }
}

// Replaces the entry of the typed name or adds a new one. The new entry goes to the end of the
// list either way: updating left in idle, left, right gives idle, right, left.
void CharacterEditorState::addOrUpdateAnimation() {
    const std::vector<int> indices = parseIndices(animationIndicesInputText->text());
    auto& list = character->animationsArray;
    // Copied as text before the list changes, because erasing an entry shifts the positions that
    // curAnim counts by. A curAnim out of range gives an empty name.
    const std::string lastAnim =
        curAnim >= 0 && curAnim < static_cast<int>(list.size()) ? list[curAnim].anim : std::string();
    const std::string name = animationInputText->text();

    // An entry read without a usable pair gives [0, 0] so that the keys can move it.
    std::vector<double> lastOffsets{0, 0};
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].anim != name) continue;
        // Read before the erase, so that an update keeps the offsets set earlier; the tab has no
        // fields for them.
        lastOffsets = list[i].offsets.size() >= 2 ? list[i].offsets : std::vector<double>{0, 0};
        if (character->animation.exists(name)) character->animation.remove(name);
        list.erase(list.begin() + static_cast<long>(i));
    }

    CharacterAnimation made;
    made.anim = name;
    made.name = animationNameInputText->text();
    // Rounds to the nearest whole number, halves upward: 23.5 becomes 24 and 23.4 becomes 23.
    made.fps = Std::toInt(std::floor(animationNameFramerate->value() + 0.5));
    made.loop = animationLoopCheckBox->checked();
    made.indices = indices;
    made.offsets = {std::trunc(lastOffsets[0]), std::trunc(lastOffsets[1])};
    character->addAnimation(made);
    // genBoyOffsets lists animOffsets, not animationsArray, so a name without a pair would have no
    // line there. A pair already present is left alone.
    if (!character->animOffsets.count(name)) character->addOffset(name, 0, 0);
    list.push_back(made);

    // Only needed when the current animation was the one replaced. If its new version has no
    // frames, the first playable entry is shown and curAnim moves to it; if none is playable,
    // nothing is started.
    if (lastAnim == name) {
        if (playable(*character, name)) {
            character->playAnim(name, true);
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!playable(*character, list[i].anim)) continue;
                character->playAnim(list[i].anim, true);
                curAnim = static_cast<int>(i);
                break;
            }
        }
    }
    reloadAnimationDropDown();
    genBoyOffsets();
    markChanged();
    Log::trace("Added/Updated animation: " + name);
}

// Removes the first entry with the typed name and returns; a name that is not listed changes
// nothing.
void CharacterEditorState::removeAnimation() {
    auto& list = character->animationsArray;
    const std::string name = animationInputText->text();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].anim != name) continue;
        // Asked before the removal, since afterwards the sprite can no longer tell that this
        // animation was the one showing.
        const bool resetAnim = character->animation.curAnim() && character->animation.name() == name;
        if (character->animation.exists(name)) character->animation.remove(name);
        character->animOffsets.erase(name);
        list.erase(list.begin() + static_cast<long>(i));
        // Another animation is started only if the removed one was showing, and an emptied list
        // has none to start.
        if (resetAnim && !list.empty()) character->playAnim(list[0].anim, true);
        reloadAnimationDropDown();
        genBoyOffsets();
        markChanged();
        Log::trace("Removed animation: " + name);
        return;
    }
}
