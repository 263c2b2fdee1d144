#pragma once

// Registers FlxBasic, the group classes ("FlxTypedGroup", with `members` and `length`) and
// FlxState for reflection. Idempotent; call it before reaching these objects by name.
void registerFlxBasicMembers();
