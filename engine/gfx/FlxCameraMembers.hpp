#pragma once

// Registers FlxCamera, FlxBasic's `cameras` and FlxG's `camera` / `cameras` for reflection, with
// the core classes. Idempotent.
void registerFlxCameraMembers();
