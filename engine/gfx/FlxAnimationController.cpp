/*
 * Keeps the animations of one sprite by name and turns the position of the playing one into the
 * frame the sprite shows. The functions that add animations resolve indices, prefixes or names to
 * frame indices and then hand over to store. Playing runs the other way: play or update moves the
 * current animation, which reports back through onFrameShown, and setFrameIndex passes the index
 * to the sprite and then to the callback. Animations may also come from a shared set, from which
 * getByName makes playing state on demand, while store and remove first turn the whole set into
 * own animations through unshare.
 */
#include "gfx/FlxAnimationController.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "core/Log.hpp"
#include "gfx/FlxFramesCollection.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// The number written right after `prefix` in a frame name (leading blanks and a sign allowed),
// nullopt when none is: how the engine orders and matches numbered frames.
std::optional<long> numberAfter(std::string_view name, size_t from, size_t to) {
    // The copy gives strtol a terminated string that ends at `to`, so digits belonging to a
    // postfix are not read as part of the number.
    std::string digits(name.substr(from, to - from));
    const char* s = digits.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // No digits were read. This keeps a missing number apart from a written 0, which strtol
    // returns in both cases.
    if (end == s) return std::nullopt;
    return v;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view p) {
    // The size test comes first because the unsigned subtraction would wrap when the suffix is
    // longer than the text.
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
}  // namespace

const FlxAnimationSet::Definition* FlxAnimationSet::find(std::string_view name) const {
    // The first definition of a name wins. The pointer returned leads into the vector, so it holds
    // only while the set lives unchanged.
    for (const auto& definition : definitions)
        if (definition.name == name) return &definition;
    return nullptr;
}

FlxAnimationController::FlxAnimationController(FlxSprite* sprite) : sprite_(sprite) {}

FlxAnimationController::~FlxAnimationController() {
    // Animations may be held elsewhere (a script's reference); they must not call back into us.
    for (auto& anim : animations_) anim->parent_ = nullptr;
    // The playing animation may no longer be in the list, since store can replace its slot while
    // it plays, so it is unlinked separately.
    if (curAnim_) curAnim_->parent_ = nullptr;
}

int FlxAnimationController::numSpriteFrames() const {
    auto& frames = sprite_->frames();
    // A sprite without frames counts as having 0, which makes add drop every index and
    // setFrameIndex do nothing.
    return frames ? frames->numFrames() : 0;
}

int FlxAnimationController::indexOf(std::string_view name) const {
    for (size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i]->name() == name) return static_cast<int>(i);
    return -1;
}

void FlxAnimationController::store(const std::string& name, std::vector<int> frames, double frameRate,
                                   bool looped, bool flipX, bool flipY) {
    // Must come before the name is looked up: while a set is shared, the list holds just the
    // animations looked up so far, so neither its positions nor its order are those of the full
    // list.
    unshare();
    if (frames.empty()) {
        Log::trace("animation \"" + name + "\" has no frames; not added");
        return;
    }
    auto anim = FlxAnimation::make(this, {name, std::move(frames), frameRate, looped, flipX, flipY});
    const int at = indexOf(name);
    if (at < 0) {
        animations_.push_back(std::move(anim));
    } else {
        // Replaced in its place, so the order of names stays that of the first add.
        auto& slot = animations_[static_cast<size_t>(at)];
        // The playing animation keeps its link when its slot is replaced, so it goes on driving
        // the sprite until play is called and picks the new one.
        if (slot != curAnim_) slot->parent_ = nullptr;
        slot = std::move(anim);
    }
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped, bool flipX, bool flipY) {
    int available = numSpriteFrames();
    std::vector<int> valid;
    valid.reserve(frames.size());
    for (int f : frames) {
        // With 4 sprite frames, {0, 3, 4, -1} is stored as {0, 3}, with a log line for each
        // dropped index. Repeated indices are kept.
        if (f >= 0 && f < available)
            valid.push_back(f);
        else
            Log::trace("animation \"" + name + "\": no frame " + std::to_string(f) + "; skipped");
    }
    store(name, std::move(valid), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
    auto& collection = sprite_->frames();
    if (!collection) {
        Log::trace("animation \"" + name + "\": the sprite has no frames");
        return;
    }
    struct Found {
        long number;
        int index;
    };
    std::vector<Found> found;
    for (int i = 0; i < collection->numFrames(); ++i) {
        const std::string& frameName = collection->frames[i]->name;
        // Any longer name that begins with the prefix matches too: "left" also takes in "left
        // alt0000", whose number does not follow the prefix directly and so counts as 0.
        if (!startsWith(frameName, prefix)) continue;
        found.push_back({numberAfter(frameName, prefix.size(), frameName.size()).value_or(0), i});
    }
    if (found.empty()) {
        Log::trace("animation \"" + name + "\": no frame starts with \"" + prefix + "\"; not added");
        return;
    }
    // Stable, so frames with equal or missing numbers keep their atlas order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.number < b.number; });
    // The sorted positions in the collection are what gets stored. Frames "idle10", "idle2",
    // "idle" at 0, 1, 2 have the numbers 10, 2, 0 and give {2, 1, 0}.
    std::vector<int> indices;
    indices.reserve(found.size());
    for (auto& f : found) indices.push_back(f.index);
    store(name, std::move(indices), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int>& indices, const std::string& postfix,
                                          double frameRate, bool looped, bool flipX, bool flipY) {
    auto& collection = sprite_->frames();
    if (!collection) {
        Log::trace("animation \"" + name + "\": the sprite has no frames");
        return;
    }
    // Number -> first frame index with that number between prefix and postfix.
    std::map<long, int> numbered;
    for (int i = 0; i < collection->numFrames(); ++i) {
        const std::string& frameName = collection->frames[i]->name;
        // Prefix and postfix may not overlap: "abc" passes both tests for "ab" and "bc", but the
        // number would then end before it starts and the length would wrap.
        if (frameName.size() < prefix.size() + postfix.size()) continue;
        if (!startsWith(frameName, prefix) || !endsWith(frameName, postfix)) continue;
        // The first frame with a number keeps it, so a later "idle7" does not displace "idle0007".
        // The number need not fill the whole gap, as reading stops at the first character that is
        // not a digit.
        if (auto n = numberAfter(frameName, prefix.size(), frameName.size() - postfix.size()))
            numbered.try_emplace(*n, i);
    }
    std::vector<int> frames;
    frames.reserve(indices.size());
    // Order and repeats are kept: with frames numbered 0 to 2, the request {2, 0, 2, 5} gives the
    // frames of 2, 0 and 2, and 5 is logged.
    for (int index : indices) {
        auto it = numbered.find(index);
        if (it != numbered.end())
            frames.push_back(it->second);
        else
            Log::trace("animation \"" + name + "\": no frame \"" + prefix + std::to_string(index) + postfix +
                       "\"");
    }
    store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                                        double frameRate, bool looped, bool flipX, bool flipY) {
    auto& collection = sprite_->frames();
    if (!collection) {
        Log::trace("animation \"" + name + "\": the sprite has no frames");
        return;
    }
    std::vector<int> frames;
    for (auto& frameName : frameNames) {
        int index = collection->getIndexByName(frameName);
        if (index >= 0)
            frames.push_back(index);
        else
            Log::trace("animation \"" + name + "\": no frame \"" + frameName + "\"");
    }
    store(name, std::move(frames), frameRate, looped, flipX, flipY);
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
    auto anim = getByName(name);
    if (!anim) {
        Log::trace("no animation called \"" + name + "\"");
        return;
    }
    // Stopping marks the old animation finished. Otherwise a later unforced play of it in the same
    // direction would merely resume it midway instead of starting over.
    if (curAnim_ && curAnim_ != anim) curAnim_->stop();
    // Set before play, because play shows its first frame at once and onFrameShown ignores any
    // animation but the current one.
    curAnim_ = anim;
    curAnim_->play(force, reversed, frame);
}

void FlxAnimationController::pause() {
    if (curAnim_) curAnim_->pause();
}

void FlxAnimationController::resume() {
    if (curAnim_) curAnim_->resume();
}

void FlxAnimationController::stop() {
    if (curAnim_) curAnim_->stop();
}

void FlxAnimationController::reset() {
    // Unlike stop, this shows a frame, so the sprite and the frame callback are updated too.
    if (curAnim_) curAnim_->reset();
}

std::shared_ptr<FlxAnimation> FlxAnimationController::getByName(std::string_view name) const {
    // Own animations are searched first, so repeated lookups return the same object with its
    // playing state.
    if (const int at = indexOf(name); at >= 0) return animations_[static_cast<size_t>(at)];
    const FlxAnimationSet::Definition* d = shared_ ? shared_->find(name) : nullptr;
    if (!d) return nullptr;
    // The pointer built here refers to one definition but shares ownership of the whole set, which
    // therefore outlives this controller if the animation is held elsewhere. The cast is needed
    // because this const lookup creates an animation that reports back to its controller.
    auto anim = FlxAnimation::make(const_cast<FlxAnimationController*>(this),
                                   std::shared_ptr<const FlxAnimationSet::Definition>(shared_, d));
    animations_.push_back(anim);
    return anim;
}

bool FlxAnimationController::exists(std::string_view name) const {
    // Asks the set directly rather than through getByName, so a mere test creates no playing
    // state.
    return indexOf(name) >= 0 || (shared_ && shared_->find(name));
}

std::shared_ptr<const FlxAnimationSet> FlxAnimationController::shareAnimations() const {
    // Nothing has been looked up, so no rate, loop or flip setting can differ from the set, and
    // the set itself can be passed on.
    if (shared_ && animations_.empty()) return shared_;
    auto set = std::make_shared<FlxAnimationSet>();
    for (const auto& name : getNameList()) {
        // With a shared set, this gives every name its own animation as a side effect. The
        // settings copied below are the current ones, including changes made since the animation
        // was added.
        auto anim = getByName(name);
        set->definitions.push_back(
            {anim->name(), anim->frames(), anim->frameRate, anim->looped, anim->flipX, anim->flipY});
    }
    return set;
}

void FlxAnimationController::useAnimations(std::shared_ptr<const FlxAnimationSet> set) {
    // Clears shared_ as well, so the new set is assigned afterwards. Taking `set` by value keeps
    // it alive even if it is the one being cleared.
    destroyAnimations();
    shared_ = std::move(set);
}

void FlxAnimationController::unshare() {
    if (!shared_) return;
    auto set = std::move(shared_);
    shared_.reset();
    std::vector<std::shared_ptr<FlxAnimation>> ordered;
    ordered.reserve(set->definitions.size());
    for (const auto& d : set->definitions) {
        // An animation already looked up is reused, so its playing state and outside references
        // stay valid. With a set of idle, left, right and a list of right, idle, the result is
        // idle, left, right, with only left newly made.
        const int at = indexOf(d.name);
        ordered.push_back(
            at >= 0 ? animations_[static_cast<size_t>(at)]
                    : FlxAnimation::make(this, std::shared_ptr<const FlxAnimationSet::Definition>(set, &d)));
    }
    animations_ = std::move(ordered);
}

void FlxAnimationController::remove(std::string_view name) {
    // If the set stayed shared, the next lookup would find the removed name there and bring it
    // back.
    unshare();
    const int at = indexOf(name);
    if (at < 0) return;
    auto& anim = animations_[static_cast<size_t>(at)];
    anim->parent_ = nullptr;
    if (curAnim_ == anim) curAnim_.reset();
    animations_.erase(animations_.begin() + at);
}

void FlxAnimationController::destroyAnimations() {
    for (auto& anim : animations_) anim->parent_ = nullptr;
    if (curAnim_) curAnim_->parent_ = nullptr;
    animations_.clear();
    shared_.reset();
    curAnim_.reset();
    // Written directly, so the sprite is not asked to show a frame and the callback does not run.
    frameIndex_ = 0;
}

std::vector<std::string> FlxAnimationController::getNameList() const {
    std::vector<std::string> names;
    // The list may hold only some of the set's animations, in the order of lookup, so the names
    // come from the set.
    if (shared_) {
        names.reserve(shared_->definitions.size());
        for (const auto& d : shared_->definitions) names.push_back(d.name);
    } else {
        names.reserve(animations_.size());
        for (const auto& anim : animations_) names.push_back(anim->name());
    }
    return names;
}

void FlxAnimationController::setFrameIndex(int index) {
    int count = numSpriteFrames();
    if (count <= 0) return;
    // Out-of-range indices wrap both ways: with 5 frames, 7 gives 2 and -1 gives 4. The added
    // count is needed because % keeps the sign of a negative index. The test above also prevents a
    // division by zero.
    index = ((index % count) + count) % count;
    frameIndex_ = index;
    // The sprite changes before the callback runs, so a handler already sees the new frame.
    sprite_->showFrame(index);
    if (callback)
        callback(curAnim_ ? curAnim_->name() : std::string(), curAnim_ ? curAnim_->curFrame() : 0, index);
}

std::string FlxAnimationController::frameName() const {
    auto& frame = sprite_->frame();
    return frame ? frame->name : std::string();
}

void FlxAnimationController::setFrameName(std::string_view name) {
    auto& collection = sprite_->frames();
    int index = collection ? collection->getIndexByName(name) : -1;
    if (index < 0) {
        Log::trace("no frame called \"" + std::string(name) + "\"");
        return;
    }
    // The current animation is let go so that its next update does not overwrite the chosen frame.
    // The callback then receives an empty name and position 0. An unknown name returns earlier and
    // leaves the animation playing.
    if (curAnim_) {
        curAnim_->stop();
        curAnim_.reset();
    }
    setFrameIndex(index);
}

void FlxAnimationController::update(double elapsed) {
    if (!curAnim_) return;
    if (!finishCallback && !callback) {
        curAnim_->update(elapsed);  // nothing can replace it meanwhile
        return;
    }
    auto anim = curAnim_;  // a callback may play another animation or remove this one
    anim->update(elapsed);
}

void FlxAnimationController::onFrameShown(const FlxAnimation& anim) {
    // Moving an animation that is not the current one changes its own position but not the sprite.
    if (curAnim_.get() == &anim) setFrameIndex(anim.curIndex());
}

void FlxAnimationController::fireFinishCallback(const std::string& name) {
    if (finishCallback) finishCallback(name);
}
