#pragma once

#include <string>
#include <string_view>

namespace vlc {

// The libvlc location of a video file: a "file://" URI. A name that already is one is returned as
// it is; any other name is a path of the local file system (relative ones from the working
// folder), so no name reaches another kind of location. Every byte outside letters, digits,
// "-._~" and "/" is percent-encoded, which keeps spaces, "#", "%" and non-ASCII names openable.
std::string fileLocation(std::string_view name);

}  // namespace vlc
