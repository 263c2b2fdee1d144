/*
 * Logs each video's resolved path and returns a no-op stop function for the title, since calling
 * an empty std::function would throw.
 */
#include "MenuVideos.hpp"

#include "Paths.hpp"
#include "core/Log.hpp"

std::function<void()> MenuVideos::playTitleVideo() {
    Log::trace("title video " + Paths::video("Menu") + " not played: no video player");
    return [] {};
}

void MenuVideos::playCreditsVideo() {
    Log::trace("credits video " + Paths::video("Credits") + " not played: no video player");
}
