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
// may remove itself or another member, through remove() or by editing `members`): iteration runs
// over a snapshot, a member removed during the pass is not visited after its removal, and a
// member added during the pass is first visited on the next pass. No member is skipped or
// visited twice. The member being visited is held until its visit ends.
template <typename T>
class FlxTypedGroup : public FlxGroupBase {
public:
    explicit FlxTypedGroup(int limit = 0) : maxSize(limit) {}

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
        if (iterating_ > 0) removedDuringPass_.push_back(object);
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

    void clear() {
        if (iterating_ > 0)
            for (auto& m : members)
                if (m) removedDuringPass_.push_back(m);
        members.clear();
    }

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
        if (iterating_ > 0)
            removedDuringPass_.insert(removedDuringPass_.end(), members.begin(), members.end());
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
        Pass pass(*this);
        for (size_t i = 0; i < pass.size(); ++i) {
            prefetchAhead(pass, i);
            if (std::shared_ptr<T> m = pass.member(i)) fn(*m);
        }
    }

private:
    // One pass over the members as it starts. The snapshot holds plain pointers: copying shared
    // pointers touches every member's count twice more per pass, and with thousands of members
    // the second touch, at the end, finds them gone from the cache. A snapshot entry is used only
    // once the member is found in `members` again, which holds it (usually at the same index, or
    // shifted by what was erased or inserted before it); the visit holds it too. Those removed
    // through the group are kept until the outermost pass ends, so no new member can take their
    // address meanwhile.
    class Pass {
    public:
        explicit Pass(FlxTypedGroup& group) : group_(group), snapshot_(group.takeSnapshot()) {}
        ~Pass() { group_.endPass(snapshot_); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        size_t size() const { return snapshot_.size(); }
        // The member at `index` of the snapshot; null for an empty slot or a member that left.
        std::shared_ptr<T> member(size_t index) {
            if (const std::shared_ptr<T>* m = find(index)) return *m;
            return nullptr;
        }
        // The member at `index` when it is where it was: a cheap check for hints.
        const T* inPlace(size_t index) const {
            const T* p = snapshot_[index];
            const ptrdiff_t at = static_cast<ptrdiff_t>(index) + shift_;
            const auto& live = group_.members;
            return p && at >= 0 && at < static_cast<ptrdiff_t>(live.size()) && live[at].get() == p ? p
                                                                                                   : nullptr;
        }

    private:
        const std::shared_ptr<T>* find(size_t index) {
            const T* p = snapshot_[index];
            if (!p) return nullptr;
            auto& live = group_.members;
            const ptrdiff_t at = static_cast<ptrdiff_t>(index) + shift_;
            if (at >= 0 && at < static_cast<ptrdiff_t>(live.size()) && live[at].get() == p) return &live[at];
            if (group_.wasRemovedDuringPass(p)) return nullptr;
            auto it = std::find_if(live.begin(), live.end(), [p](const auto& m) { return m.get() == p; });
            if (it == live.end()) return nullptr;
            shift_ = (it - live.begin()) - static_cast<ptrdiff_t>(index);
            return &*it;
        }

        FlxTypedGroup& group_;
        std::vector<T*>& snapshot_;
        ptrdiff_t shift_ = 0;  // where snapshot entries now sit in `members`, relative to their index
    };

    // Thousands of members (notes, particles) no longer stay in the cache from one frame to the
    // next, and each visit would wait for its member's memory: ask for it a few members ahead,
    // the object first, then (once that has arrived) what the member itself points to.
    static constexpr size_t OBJECT_LOOKAHEAD = 8;
    static constexpr size_t MEMBER_LOOKAHEAD = 4;
    static constexpr size_t CACHE_LINE = 64;
    static void prefetchAhead(const Pass& pass, size_t i) {
        if (i + OBJECT_LOOKAHEAD < pass.size()) {
            // Only a hint: the address may even be stale.
            if (const T* ahead = pass.inPlace(i + OBJECT_LOOKAHEAD)) {
                const char* object = reinterpret_cast<const char*>(ahead);
                for (size_t at = 0; at < sizeof(T); at += CACHE_LINE) __builtin_prefetch(object + at);
            }
        }
        if (i + MEMBER_LOOKAHEAD < pass.size())
            if (const T* ahead = pass.inPlace(i + MEMBER_LOOKAHEAD)) ahead->prefetch();
    }

    void visit(const std::function<void(const std::shared_ptr<T>&)>& fn, bool aliveOnly) {
        if (members.empty()) return;
        Pass pass(*this);
        for (size_t i = 0; i < pass.size(); ++i) {
            std::shared_ptr<T> m = pass.member(i);
            if (!m) continue;
            if (aliveOnly && !(m->exists && m->alive)) continue;
            fn(m);
        }
    }

    // The members as the pass starts. The lists are kept between passes, one per level of
    // nesting, so a steady frame allocates nothing.
    std::vector<T*>& takeSnapshot() {
        if (snapshots_.size() <= static_cast<size_t>(iterating_)) snapshots_.emplace_back();
        auto& snapshot = snapshots_[static_cast<size_t>(iterating_)];
        snapshot.resize(members.size());
        for (size_t i = 0; i < members.size(); ++i) snapshot[i] = members[i].get();
        ++iterating_;
        return snapshot;
    }
    void endPass(std::vector<T*>& snapshot) {
        snapshot.clear();
        if (--iterating_ == 0) removedDuringPass_.clear();  // members removed during the pass may go now
    }

    bool wasRemovedDuringPass(const T* p) const {
        return std::any_of(removedDuringPass_.begin(), removedDuringPass_.end(),
                           [p](const auto& m) { return m.get() == p; });
    }
    void forgetRemoval(const T* p) {
        if (removedDuringPass_.empty()) return;
        std::erase_if(removedDuringPass_, [p](const auto& m) { return m.get() == p; });
    }

    int iterating_ = 0;
    std::vector<std::shared_ptr<T>> removedDuringPass_;
    std::deque<std::vector<T*>> snapshots_;
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
