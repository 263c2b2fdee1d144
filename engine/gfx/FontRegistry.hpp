#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

struct _TTF_Font;

// Font families by name, and the open fonts texts render with. A text names its font by family
// ("VCR OSD Mono") or by file path ("assets/fonts/vcr.ttf"); anything else falls back to the
// engine's default font. Fonts stay open for the rest of the run (one per file and size).
class FontRegistry {
public:
    // The engine's default families; both use the system sans font below.
    static inline const std::string DEFAULT_FONT = "nokiafc22";
    static inline const std::string DEBUG_FONT = "monsterrat";

    static void registerFont(const std::string& family, const std::string& file);
    // The file a family name or path stands for; the default font's file when it names neither.
    static std::string resolve(const std::string& fontOrPath);
    static bool isRegistered(const std::string& family);

    // The font at `file` in `size` pixels; the default font when the file cannot be opened
    // (logged once per file), nullptr when not even that opens.
    static _TTF_Font* open(const std::string& file, int size);

    static std::string defaultFontFile();

private:
    static FontRegistry& instance();
    FontRegistry();

    std::mutex mutex_;
    std::map<std::string, std::string> families_;
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;
    std::map<std::string, bool> failed_;
    std::string defaultFile_;
};
