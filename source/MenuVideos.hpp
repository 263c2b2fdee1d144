#pragma once

#include <functional>

// The two full-window videos of the menus. Each start hands back what the screen needs of the
// video; until the video player is part of the game both take the path of a video that is not
// there: nothing is shown and the video counts as finished at once.
class MenuVideos {
public:
    // Starts the looping "Menu" video over the whole window; the result stops it and takes it
    // off the screen (safe to call more than once).
    static std::function<void()> playTitleVideo();
    // Plays the "Credits" video once over the whole window; it removes itself at its end.
    static void playCreditsVideo();
};
