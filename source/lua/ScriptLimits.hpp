#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FlxGraphic;

// What one script may have alive at once: the objects it makes live outside its Lua heap, so the
// heap's cap does not bound them. Each count is of the script's own objects that still live (a
// finished timer, a removed sprite, an ended sound no longer counts); pictures are counted once
// each, however many sprites show them. The limits are far above what the game's own scripts and
// an honest heavy mod use (a hundred and fifty sprites, thirty tweens, twenty timers, forty
// pictures), and far below what would hurt the machine. Main thread only.
class ScriptLimits {
public:
    enum class Kind { TIMER, TWEEN, SPRITE, SOUND, PICTURE };
    static constexpr size_t MAX_TIMERS = 1'000;
    static constexpr size_t MAX_TWEENS = 1'000;
    static constexpr size_t MAX_SPRITES = 2'000;
    static constexpr size_t MAX_SOUNDS = 100;
    // 256 Mi pixels (1 GiB of picture memory): more than all the game's own pictures together.
    static constexpr uint64_t MAX_PICTURE_PIXELS = uint64_t{256} << 20;

    // Whether one more object of `kind` (not PICTURE) may be made now.
    bool roomFor(Kind kind);
    // Counts `object` as one of the script's live objects of `kind`.
    void keep(Kind kind, const std::shared_ptr<void>& object);
    // Whether `pixels` more picture pixels fit.
    bool roomForPixels(uint64_t pixels);
    // Counts `graphic` as one of the script's pictures; the pixels that were new (0 when it was
    // counted already, or for none).
    uint64_t keepPicture(const std::shared_ptr<FlxGraphic>& graphic);
    bool counts(const FlxGraphic& graphic) const;
    uint64_t pictureRoom() const { return pixels_ < MAX_PICTURE_PIXELS ? MAX_PICTURE_PIXELS - pixels_ : 0; }

    // The message for a refused `function`, the first time one of `kind` is refused (later
    // refusals of that kind answer ""; one line says what the limit is and that it holds).
    std::string refusal(Kind kind, const std::string& function);

    static size_t limitOf(Kind kind);

private:
    void prunePictures();

    std::array<std::vector<std::weak_ptr<void>>, 4> live_;
    struct Picture {
        std::weak_ptr<FlxGraphic> graphic;
        uint64_t pixels = 0;
    };
    std::unordered_map<const FlxGraphic*, Picture> pictures_;
    uint64_t pixels_ = 0;
    std::array<bool, 5> refused_{};
};
