#pragma once

#include <string>

#include "assets/FileSystem.hpp"

// The kit's skin images. Widgets name them by their kit path; the files live under the game's
// images folder, where the content generator draws them.
namespace FlxUIAssets {
inline const std::string IMG_BOX = "flixel/flixel-ui/img/box.png";
inline const std::string IMG_BUTTON_THIN = "flixel/flixel-ui/img/button_thin.png";
inline const std::string IMG_DROPDOWN_MARK = "flixel/flixel-ui/img/dropdown_mark.png";
inline const std::string IMG_INVIS = "flixel/flixel-ui/img/invis.png";
inline const std::string IMG_HILIGHT = "flixel/flixel-ui/img/hilight.png";
inline const std::string IMG_TAB = "flixel/flixel-ui/img/tab.png";
inline const std::string IMG_TAB_BACK = "flixel/flixel-ui/img/tab_back.png";
inline const std::string IMG_CHECK_BOX = "flixel/flixel-ui/img/check_box.png";
inline const std::string IMG_CHECK_MARK = "flixel/flixel-ui/img/check_mark.png";
inline const std::string IMG_PLUS = "flixel/flixel-ui/img/plus_mark.png";
inline const std::string IMG_MINUS = "flixel/flixel-ui/img/minus_mark.png";
// The kit's small text font, as the content step ships it.
inline const std::string FONT_DEFAULT = "assets/fonts/nokiafc22.ttf";

// The checked file of a kit path ("flixel/flixel-ui/...") in the game's folder; other paths as the
// game's folder resolves them. Empty when the path is refused or missing.
inline std::string resolve(const std::string& path) {
    auto file = FileSystem::resolve(path.rfind("flixel/", 0) == 0 ? "assets/images/" + path : path);
    return file ? file->string() : std::string();
}
}  // namespace FlxUIAssets
