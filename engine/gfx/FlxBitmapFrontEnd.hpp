#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class FlxFramesCollection;
class FlxGraphic;

// The graphics cache (FlxG::bitmap), keyed by string. Safe to use from a loading thread: the
// map is guarded; decoding happens outside the lock.
//
// Frames cut from a cached graphic (its atlases) are kept with it, so every sprite showing the same
// atlas shares one frame set; they leave the cache together with their graphic.
class FlxBitmapFrontEnd {
public:
    // `persist` given to graphics added from now on.
    bool defaultPersist = false;

    // The cached graphic for `key` (the path when key is empty), loading the file when absent.
    // nullptr when the file cannot be read.
    std::shared_ptr<FlxGraphic> add(const std::string& path, const std::string& key = "");
    // Caches `graphic` under `key` (its own key when empty). An existing entry wins and is returned.
    std::shared_ptr<FlxGraphic> add(std::shared_ptr<FlxGraphic> graphic, const std::string& key = "");
    std::shared_ptr<FlxGraphic> get(const std::string& key) const;
    bool checkCache(const std::string& key) const;
    // Removes and destroys the graphic under `key`.
    void removeByKey(const std::string& key);
    void remove(const std::shared_ptr<FlxGraphic>& graphic);
    // Removes and destroys every graphic that is not persist (the screen ends).
    void clearCache();
    // The last sprite showing `graphic` let go of it. A file's picture stays cached, its pixels
    // packed or in its texture, so the screen can show it again without reading the file (a
    // rating pop-up, a line of letters); only past KEPT_RELEASED_BYTES do the longest unused ones
    // leave before the screen ends. Any other graphic leaves at once. Only the cache's own entry
    // is touched. Main thread.
    void release(const std::shared_ptr<FlxGraphic>& graphic);
    // Lets go of the textures of the cached file pictures (each is read from its file again when
    // next drawn), for a screen that is not drawn for a while; persist ones too when asked (the
    // menus' preloaded pictures, not drawn again before the player leaves the screen). Main thread.
    void dropFileTextures(bool persistToo = false);
    // A solid graphic, cached under a key made of its size and colour (or the given key).
    std::shared_ptr<FlxGraphic> create(int width, int height, uint32_t argb, bool unique = false,
                                       const std::string& key = "");
    // The frames kept under `key` for this graphic; nullptr when there are none or the graphic is
    // not the one cached under its key.
    std::shared_ptr<FlxFramesCollection> getFrames(const std::shared_ptr<FlxGraphic>& graphic,
                                                   const std::string& key) const;
    // Keeps `frames` (cut from `graphic`) under `key` while the graphic stays cached, and returns
    // what is kept: frames kept first win. A graphic that is not cached keeps nothing, and its
    // frames are returned as they are.
    std::shared_ptr<FlxFramesCollection> addFrames(const std::shared_ptr<FlxGraphic>& graphic,
                                                   const std::string& key,
                                                   std::shared_ptr<FlxFramesCollection> frames);

    // Drops everything, persist or not (shutdown).
    void reset();

    std::size_t size() const;

    // Room for released file pictures kept for the screen: the title's letter sheet (about 7 MB)
    // and a song's pop-ups fit several times, and a screen that lets go of many large sheets still
    // frees all but this much.
    static constexpr std::size_t KEPT_RELEASED_BYTES = 32u << 20;

private:
    mutable std::mutex mutex_;
    struct Entry {
        std::shared_ptr<FlxGraphic> graphic;
        std::map<std::string, std::shared_ptr<FlxFramesCollection>, std::less<>> frames;
    };
    std::map<std::string, Entry> cache_;
    // Released file pictures still cached, oldest release first; one shown again leaves the list
    // at the next release.
    std::deque<std::weak_ptr<FlxGraphic>> released_;
    int uniqueCounter_ = 0;
};
