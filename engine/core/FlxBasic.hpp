#pragma once

#include <memory>
#include <vector>

#include "reflect/Reflectable.hpp"

class FlxCamera;

// Root of every game object: the flags every object has, and the update / draw / destroy protocol.
class FlxBasic : public Reflectable {
public:
    FlxBasic();
    ~FlxBasic() override;

    int ID = -1;
    bool active = true;   // update() runs
    bool visible = true;  // draw() runs
    bool alive = true;    // game-logic flag; kill() clears it
    bool exists = true;   // neither update nor draw when false

    // Cameras this object draws to; empty means the engine's default cameras.
    std::vector<std::shared_ptr<FlxCamera>> cameras;

    // elapsed: seconds since the last update (the same value as FlxG::elapsed).
    virtual void update(double elapsed);
    // A hint from a group that is about to update or draw this object: start loading into the
    // cache what those read beyond the object itself. Changes nothing.
    virtual void prefetch() const {}
    virtual void draw();
    // Releases everything the object holds; it must not be used afterwards. Safe to call twice.
    virtual void destroy();
    virtual void kill();
    virtual void revive();

    bool isDestroyed() const { return destroyed_; }

    // The cameras draw() renders to: `cameras`, or the default camera list when that is empty.
    const std::vector<std::shared_ptr<FlxCamera>>& getCameras() const;

    // Set by the camera layer: the list used when an object has no cameras of its own.
    static std::vector<std::shared_ptr<FlxCamera>>* defaultCameras;

    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    bool destroyed_ = false;
};
