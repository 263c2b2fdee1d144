#pragma once

#include <memory>
#include <vector>

class FlxCamera;

// The game's cameras (FlxG::cameras), drawn in list order. Keeps FlxBasic::defaultCameras
// pointing at the cameras marked as default draw targets, and FlxG::camera at the first camera.
class FlxCameraFrontEnd {
public:
    FlxCameraFrontEnd();

    std::vector<std::shared_ptr<FlxCamera>> list;
    // The cameras objects without a camera list of their own draw to.
    std::vector<std::shared_ptr<FlxCamera>> defaults;

    // Removes every camera and installs `camera` (a new full-screen one when null) as the only one.
    void reset(std::shared_ptr<FlxCamera> camera = nullptr);
    std::shared_ptr<FlxCamera> add(std::shared_ptr<FlxCamera> camera, bool defaultDrawTarget = true);
    void remove(const std::shared_ptr<FlxCamera>& camera, bool destroy = true);
    void setDefaultDrawTarget(const std::shared_ptr<FlxCamera>& camera, bool value);

    // Follow and effects of every active camera.
    void update(double elapsed);

private:
    std::vector<std::shared_ptr<FlxCamera>> snapshot_;
    bool updating_ = false;
    void syncDefaults();
};
