#pragma once

#include <memory>

class ClassInfo;

// Base of every object that scripts and tweens may reach by name. Objects are shared
// (std::shared_ptr) the way the engine's garbage-collected objects are; anything that may
// outlive one holds a std::weak_ptr to it.
class Reflectable : public std::enable_shared_from_this<Reflectable> {
public:
    virtual ~Reflectable() = default;

    // The member table of the most derived registered class; nullptr when none is registered.
    virtual const ClassInfo* classInfo() const { return nullptr; }
};
