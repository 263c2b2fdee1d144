/*
 * Keeps one class's member tables and answers questions that reach up through its ancestors. The
 * parent is stored as a name and looked up in the Registry at each step, so walks go through
 * parent() and stop after MAX_CLASS_DEPTH steps. Changing the parent or the cast also invalidates
 * the Registry's type cache.
 */
#include "reflect/ClassInfo.hpp"

#include "reflect/Registry.hpp"

namespace {
// Deeper than any class chain the engine and game declare; stops a parent cycle from looping.
constexpr int MAX_CLASS_DEPTH = 64;
}  // namespace

const ClassInfo* ClassInfo::parent() const {
    if (parentName_.empty()) return nullptr;
    const ClassInfo* p = Registry::find(parentName_);
    // A class that names itself as parent counts as having none, which ends the walk at once.
    return p == this ? nullptr : p;
}

void ClassInfo::setParent(std::string_view parentName) {
    parentName_ = std::string(parentName);
    Registry::invalidateTypeCache();
}

void ClassInfo::setCast(Cast cast) {
    cast_ = std::move(cast);
    Registry::invalidateTypeCache();
}

void ClassInfo::addMember(Member member) {
    member.declaringClass = this;
    Table& table = member.isStatic ? statics_ : members_;
    std::string key = member.name;
    // Must run before the insert, which would make the key look known. A replaced member keeps its
    // first position.
    if (!member.isStatic && !members_.count(key)) order_.push_back(key);
    table.insert_or_assign(std::move(key), std::move(member));
}

const Member* ClassInfo::findMember(std::string_view name) const {
    const ClassInfo* cls = this;
    for (int i = 0; cls && i < MAX_CLASS_DEPTH; ++i, cls = cls->parent()) {
        auto it = cls->members_.find(name);
        if (it != cls->members_.end()) return &it->second;
    }
    return nullptr;
}

std::vector<const Member*> ClassInfo::ownMembers() const {
    std::vector<const Member*> out;
    out.reserve(order_.size());
    for (const auto& name : order_)
        if (auto it = members_.find(name); it != members_.end()) out.push_back(&it->second);
    return out;
}

const Member* ClassInfo::findStatic(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    const ClassInfo* cls = this;
    for (int i = 0; cls && i < MAX_CLASS_DEPTH; ++i, cls = cls->parent())
        if (cls == &other) return true;
    return false;
}

int ClassInfo::depth() const {
    int d = 0;
    // Counts the steps to the root: with C under B under A, C gives 2.
    for (const ClassInfo* p = parent(); p && d < MAX_CLASS_DEPTH; p = p->parent()) ++d;
    return d;
}
