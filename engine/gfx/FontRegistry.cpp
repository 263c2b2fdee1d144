/*
 * Turns a font name into a file and a file into an open SDL_ttf font, with a default font behind
 * both steps. A name is looked up among the registered families first, then tried as a path.
 * Opened fonts are cached by file and size, and one mutex guards the maps because the static
 * methods all work on a single shared instance.
 */
#include "gfx/FontRegistry.hpp"

#include <SDL_ttf.h>

#include <filesystem>

#include "core/Log.hpp"

namespace {
// The system fonts standing in for the engine's embedded ones, first found wins.
const char* const DEFAULT_FONT_CANDIDATES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/opentype/freefont/FreeSans.otf",
};

// The error_code overload reports a filesystem error as false instead of throwing.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    for (const char* candidate : DEFAULT_FONT_CANDIDATES) {
        if (fileExists(candidate)) {
            defaultFile_ = candidate;
            break;
        }
    }
    if (defaultFile_.empty()) Log::trace("no default font found; texts will be empty");
    // Both families are entered even when no candidate was found; they then resolve to an empty
    // path.
    families_[DEFAULT_FONT] = defaultFile_;
    families_[DEBUG_FONT] = defaultFile_;
}

void FontRegistry::registerFont(const std::string& family, const std::string& file) {
    auto& self = instance();
    std::lock_guard lock(self.mutex_);
    // Registering a family again replaces its file. Fonts already open stay cached, since their
    // key is the file and not the family.
    self.families_[family] = file;
}

bool FontRegistry::isRegistered(const std::string& family) {
    auto& self = instance();
    std::lock_guard lock(self.mutex_);
    return self.families_.count(family) > 0;
}

std::string FontRegistry::defaultFontFile() {
    // Needs no lock: only the constructor writes defaultFile_, and it finishes before instance()
    // returns to any caller.
    return instance().defaultFile_;
}

std::string FontRegistry::resolve(const std::string& fontOrPath) {
    auto& self = instance();
    {
        // The inner block releases the mutex before the disk check and before the second lock
        // below; std::mutex is not recursive, so it must not be locked twice by one thread.
        std::lock_guard lock(self.mutex_);
        auto it = self.families_.find(fontOrPath);
        if (it != self.families_.end()) return it->second;
    }
    if (fileExists(fontOrPath)) return fontOrPath;
    if (!fontOrPath.empty()) {
        std::lock_guard lock(self.mutex_);
        // operator[] inserts false on first sight, so each bad name is logged once. An empty name
        // skips this and takes the default silently.
        if (!self.failed_[fontOrPath]) {
            self.failed_[fontOrPath] = true;
            Log::trace(fontOrPath + ": no such font family or file; using the default font");
        }
    }
    return self.defaultFile_;
}

_TTF_Font* FontRegistry::open(const std::string& file, int size) {
    auto& self = instance();
    std::lock_guard lock(self.mutex_);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::trace(std::string("cannot start the font renderer: ") + TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(file, size);
    if (auto it = self.open_.find(key); it != self.open_.end()) return it->second;

    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        if (!self.failed_[file]) {
            self.failed_[file] = true;
            Log::trace(file + ": cannot open the font (" + TTF_GetError() + "); using the default font");
        }
        if (file != self.defaultFile_ && !self.defaultFile_.empty()) {
            // The default font may already be open at this size, so its handle is looked up before
            // the file is opened again.
            auto fallbackKey = std::make_pair(self.defaultFile_, size);
            if (auto it = self.open_.find(fallbackKey); it != self.open_.end()) {
                font = it->second;
            } else {
                font = TTF_OpenFont(self.defaultFile_.c_str(), size);
                if (font) self.open_[fallbackKey] = font;
            }
        }
        if (!font) return nullptr;
    }
    // After a fallback, the failed file's key also points at the default font, so the next request
    // is a plain cache hit. Two keys can therefore share one handle, and closing fonts entry by
    // entry would close it twice. When nothing opens, nothing is cached and the next call tries
    // again.
    self.open_[key] = font;
    return font;
}
