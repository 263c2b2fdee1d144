#pragma once

// Registers FlxText for reflection, with FlxSprite and the core classes. Idempotent.
void registerFlxTextMembers();
