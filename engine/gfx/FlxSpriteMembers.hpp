#pragma once

// Registers FlxSprite, its animation controller ("animation") and current animation
// ("animation.curAnim") for reflection, with FlxObject and the core classes. Idempotent.
void registerFlxSpriteMembers();
