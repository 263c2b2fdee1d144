#pragma once

// Where a drop-down list opens: Automatic above its header only when the open panel would pass
// the bottom of the screen, Down always below, Up always above.
enum class FlxUIDropDownMenuDropDirection { Automatic = 0, Down = 1, Up = 2 };
