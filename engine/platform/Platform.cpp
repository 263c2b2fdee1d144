/*
 * Wraps SDL's message box, clipboard and URL opener in plain string functions that report failure
 * by a trace or a return value. The clipboard pair needs SDL's video subsystem to be running, and
 * openURL hands a link to SDL after isWebUrl has accepted it.
 */
#include "platform/Platform.hpp"

// Must be defined before pcre2.h is included: the header uses it to map names such as
// pcre2_compile to their 8-bit versions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <SDL.h>
#include <pcre2.h>

#include "core/Log.hpp"

namespace Platform {

void showMessageBox(const std::string& caption, const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), nullptr) != 0) {
        // No display: the message must still reach someone.
        Log::trace(caption + ": " + message);
    }
}

std::string getClipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return "";
    char* text = SDL_GetClipboardText();
    if (!text) return "";
    // Copied before SDL_free, since the buffer belongs to SDL's allocator.
    std::string out = text;
    SDL_free(text);
    return out;
}

bool setClipboardText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) != 0) {
        Log::trace(std::string("clipboard: could not set text: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool isWebUrl(const std::string& url) {
    // Compiled on the first call and kept for the life of the process. If compiling fails, every
    // URL is refused.
    static pcre2_code* pattern = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^https?://"), PCRE2_ZERO_TERMINATED,
                             PCRE2_CASELESS, &error, &offset, nullptr);
    }();
    if (!pattern) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(pattern, nullptr);
    int rc = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(url.data()), url.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    // Control characters could smuggle a second argument or command to the URL handler.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    // A negative code means no match or a matching error; both refuse the URL.
    return rc >= 0;
}

bool openURL(const std::string& url) {
    if (!isWebUrl(url)) {
        Log::trace("openURL: refused \"" + url + "\": only http:// and https:// links are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::trace("openURL: could not open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Platform
