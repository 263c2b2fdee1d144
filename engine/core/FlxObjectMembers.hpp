#pragma once

// Registers the value classes FlxPoint and FlxRect and the class FlxObject (with FlxBasic and the
// groups) for reflection. Idempotent.
void registerFlxObjectMembers();
