#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/FlxBasic.hpp"

// Type-erased view of any group, so scripts and reflection can test "is a group" and reach members.
class FlxGroupBase : public FlxBasic {
public:
    virtual std::vector<std::shared_ptr<FlxBasic>> basicMembers() const = 0;
    virtual int length() const = 0;
    // remove() for a member known only as a FlxBasic; an object of another type is not a member.
    virtual void removeBasic(const std::shared_ptr<FlxBasic>& object, bool splice) = 0;
};

// An ordered list of objects that updates and draws them in order.
//
// Members may be added or removed while the group is being updated or drawn (a member's update
// may remove itself or another member): iteration runs over a snapshot, a member removed during
// the pass is not visited after its removal, and a member added during the pass is first visited
// on the next pass. No member is skipped or visited twice.
template <typename T>
class FlxTypedGroup : public FlxGroupBase {
public:
    explicit FlxTypedGroup(int maxSize = 0) : maxSize(maxSize) {}

    // Slots may hold nullptr after remove(obj, false), as in the engine.
    std::vector<std::shared_ptr<T>> members;
    int maxSize = 0;  // 0 = unlimited

    int length() const override { return static_cast<int>(members.size()); }

    std::vector<std::shared_ptr<FlxBasic>> basicMembers() const override {
        return {members.begin(), members.end()};
    }

    void removeBasic(const std::shared_ptr<FlxBasic>& object, bool splice) override {
        if (auto typed = std::dynamic_pointer_cast<T>(object)) remove(typed, splice);
    }

    // Adds at the first empty slot or at the end. Adding a member twice does nothing.
    std::shared_ptr<T> add(std::shared_ptr<T> object) {
        if (!object) return object;
        if (indexOf(object) >= 0) return object;
        forgetRemoval(object.get());
        for (auto& slot : members) {
            if (!slot) {
                slot = object;
                return object;
            }
        }
        if (maxSize > 0 && static_cast<int>(members.size()) >= maxSize) return object;
        members.push_back(object);
        return object;
    }

    std::shared_ptr<T> insert(int position, std::shared_ptr<T> object) {
        if (!object) return object;
        if (indexOf(object) >= 0) return object;
        forgetRemoval(object.get());
        if (position >= 0 && position < static_cast<int>(members.size()) && !members[position]) {
            members[position] = object;
            return object;
        }
        if (maxSize > 0 && static_cast<int>(members.size()) >= maxSize) return object;
        position = std::clamp(position, 0, static_cast<int>(members.size()));
        members.insert(members.begin() + position, object);
        return object;
    }

    // Removes the object; with splice the slot is erased, otherwise it is left empty (nullptr).
    // Does not destroy it: the caller decides (remove(obj, true) then obj->destroy()).
    std::shared_ptr<T> remove(const std::shared_ptr<T>& object, bool splice = false) {
        int index = indexOf(object);
        if (index < 0) return object;
        if (iterating_ > 0) removedDuringPass_.push_back(object.get());
        if (splice) {
            members.erase(members.begin() + index);
        } else {
            members[index].reset();
        }
        return object;
    }

    int indexOf(const std::shared_ptr<T>& object) const {
        auto it = std::find(members.begin(), members.end(), object);
        return it == members.end() ? -1 : static_cast<int>(it - members.begin());
    }

    void clear() { members.clear(); }

    // First dead member revived, or a new one from the factory (added to the group).
    std::shared_ptr<T> recycle(const std::function<std::shared_ptr<T>()>& factory) {
        for (auto& m : members) {
            if (m && !m->exists) {
                m->revive();
                return m;
            }
        }
        auto created = factory();
        add(created);
        return created;
    }

    std::shared_ptr<T> getFirstAlive() const {
        for (auto& m : members)
            if (m && m->exists && m->alive) return m;
        return nullptr;
    }

    int countLiving() const {
        int n = 0;
        for (auto& m : members)
            if (m && m->exists && m->alive) ++n;
        return n;
    }

    void forEach(const std::function<void(const std::shared_ptr<T>&)>& fn) { visit(fn, false); }
    void forEachAlive(const std::function<void(const std::shared_ptr<T>&)>& fn) { visit(fn, true); }

    // Stable sort; nullptr slots go last.
    void sort(const std::function<bool(const std::shared_ptr<T>&, const std::shared_ptr<T>&)>& less) {
        std::stable_sort(members.begin(), members.end(), [&](const auto& a, const auto& b) {
            if (!a || !b) return static_cast<bool>(a);
            return less(a, b);
        });
    }

    void update(double elapsed) override {
        visitEach([&](T& m) {
            if (m.exists && m.active) m.update(elapsed);
        });
    }

    // Members without cameras of their own draw to the group's cameras (a HUD group on camHUD).
    void draw() override {
        struct Restore {
            std::vector<std::shared_ptr<FlxCamera>>* outer;
            ~Restore() { FlxBasic::defaultCameras = outer; }
        } restore{FlxBasic::defaultCameras};
        if (!cameras.empty()) FlxBasic::defaultCameras = &cameras;
        visitEach([&](T& m) {
            if (m.exists && m.visible) m.draw();
        });
    }

    void destroy() override {
        auto snapshot = members;
        members.clear();
        for (auto& m : snapshot)
            if (m) m->destroy();
        FlxBasic::destroy();
    }

    void kill() override {
        visitEach([](T& m) {
            if (m.exists) m.kill();
        });
        FlxBasic::kill();
    }

    void revive() override {
        visitEach([](T& m) {
            if (!m.exists) m.revive();
        });
        FlxBasic::revive();
    }

protected:
    template <typename F>
    void visitEach(F&& fn) {
        if (members.empty()) return;
        auto& snapshot = takeSnapshot();
        const size_t n = snapshot.size();
        for (size_t i = 0; i < n; ++i) {
            prefetchAhead(snapshot, i);
            auto& m = snapshot[i];
            if (!m || wasRemovedDuringPass(m.get())) continue;
            fn(*m);
        }
        endPass(snapshot);
    }

private:
    // Thousands of members (notes, particles) no longer stay in the cache from one frame to the
    // next, and each visit would wait for its member's memory: ask for it a few members ahead,
    // the object first, then (once that has arrived) what the member itself points to.
    static constexpr size_t OBJECT_LOOKAHEAD = 8;
    static constexpr size_t MEMBER_LOOKAHEAD = 4;
    static constexpr size_t CACHE_LINE = 64;
    static void prefetchAhead(const std::vector<std::shared_ptr<T>>& snapshot, size_t i) {
        if (i + OBJECT_LOOKAHEAD < snapshot.size() && snapshot[i + OBJECT_LOOKAHEAD]) {
            const char* object = reinterpret_cast<const char*>(snapshot[i + OBJECT_LOOKAHEAD].get());
            for (size_t at = 0; at < sizeof(T); at += CACHE_LINE) __builtin_prefetch(object + at);
        }
        if (i + MEMBER_LOOKAHEAD < snapshot.size() && snapshot[i + MEMBER_LOOKAHEAD])
            snapshot[i + MEMBER_LOOKAHEAD]->prefetch();
    }

    void visit(const std::function<void(const std::shared_ptr<T>&)>& fn, bool aliveOnly) {
        auto& snapshot = takeSnapshot();
        for (auto& m : snapshot) {
            if (!m || wasRemovedDuringPass(m.get())) continue;
            if (aliveOnly && !(m->exists && m->alive)) continue;
            fn(m);
        }
        endPass(snapshot);
    }

    // The members as the pass starts. The copies are kept between passes, one per level of
    // nesting, so a steady frame allocates nothing.
    std::vector<std::shared_ptr<T>>& takeSnapshot() {
        if (snapshots_.size() <= static_cast<size_t>(iterating_)) snapshots_.emplace_back();
        auto& snapshot = snapshots_[static_cast<size_t>(iterating_)];
        snapshot.assign(members.begin(), members.end());
        ++iterating_;
        return snapshot;
    }
    void endPass(std::vector<std::shared_ptr<T>>& snapshot) {
        snapshot.clear();  // members removed during the pass may go now
        if (--iterating_ == 0) removedDuringPass_.clear();
    }

    bool wasRemovedDuringPass(const T* p) const {
        return !removedDuringPass_.empty() &&
               std::find(removedDuringPass_.begin(), removedDuringPass_.end(), p) != removedDuringPass_.end();
    }
    void forgetRemoval(const T* p) {
        if (removedDuringPass_.empty()) return;
        removedDuringPass_.erase(std::remove(removedDuringPass_.begin(), removedDuringPass_.end(), p),
                                 removedDuringPass_.end());
    }

    int iterating_ = 0;
    std::vector<const T*> removedDuringPass_;
    std::deque<std::vector<std::shared_ptr<T>>> snapshots_;
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
