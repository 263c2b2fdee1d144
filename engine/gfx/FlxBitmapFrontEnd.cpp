/*
 * Keeps decoded pictures in a string-keyed map, each entry holding a graphic and the frame sets
 * cut from it, and decides when they leave. Lookups go through graphic->key, which add sets to the
 * map key, so the two must stay equal while an entry lives. The mutex guards the map, the list of
 * released pictures and the name counter. Removal takes two steps: entries come out of the map
 * under the lock, then destroy runs on the graphics after it is dropped.
 */
#include "gfx/FlxBitmapFrontEnd.hpp"

#include <cstdio>
#include <vector>

#include "core/FlxG.hpp"
#include "gfx/FlxFramesCollection.hpp"
#include "gfx/FlxGraphic.hpp"

FlxBitmapFrontEnd FlxG::bitmap;

std::shared_ptr<FlxGraphic> FlxBitmapFrontEnd::add(const std::string& path, const std::string& key) {
    // The path serves as key when none is given, so loading one file under two keys gives two
    // separate graphics.
    const std::string cacheKey = key.empty() ? path : key;
    if (auto cached = get(cacheKey)) return cached;
    // Decode outside the lock: a loading thread must not hold up the main thread's lookups.
    auto graphic = FlxGraphic::fromFile(path, cacheKey);
    if (!graphic) return nullptr;
    // Goes through the locked overload because another thread may have cached the same key during
    // decoding. The result can therefore be a different graphic from the one just decoded.
    return add(graphic, cacheKey);
}

std::shared_ptr<FlxGraphic> FlxBitmapFrontEnd::add(std::shared_ptr<FlxGraphic> graphic,
                                                   const std::string& key) {
    if (!graphic) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string cacheKey = key.empty() ? graphic->key : key;
    auto it = cache_.find(cacheKey);
    if (it != cache_.end()) return it->second.graphic;  // two loaders raced: the first one stays
    // Set under the lock before the entry is made, since getFrames, addFrames, remove and release
    // all find the entry by graphic->key.
    graphic->key = cacheKey;
    graphic->persist = graphic->persist || defaultPersist;
    cache_[cacheKey].graphic = graphic;
    return graphic;
}

std::shared_ptr<FlxGraphic> FlxBitmapFrontEnd::get(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second.graphic;
}

std::shared_ptr<FlxFramesCollection> FlxBitmapFrontEnd::getFrames(const std::shared_ptr<FlxGraphic>& graphic,
                                                                  const std::string& key) const {
    if (!graphic) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(graphic->key);
    // A graphic can carry a key that now belongs to another picture. Comparing pointers keeps it
    // from receiving frames cut from that other one.
    if (it == cache_.end() || it->second.graphic != graphic) return nullptr;
    auto frames = it->second.frames.find(key);
    return frames == it->second.frames.end() ? nullptr : frames->second;
}

std::shared_ptr<FlxFramesCollection> FlxBitmapFrontEnd::addFrames(
    const std::shared_ptr<FlxGraphic>& graphic, const std::string& key,
    std::shared_ptr<FlxFramesCollection> frames) {
    // Frames whose parent is a different graphic would outlast or misdescribe this entry's
    // picture, so they go back to the caller uncached.
    if (!graphic || !frames || frames->parent != graphic) return frames;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(graphic->key);
    if (it == cache_.end() || it->second.graphic != graphic || graphic->isDestroyed()) return frames;
    // try_emplace leaves an existing value alone and does not move from the argument, so the first
    // set stored under the key is the one returned to later callers.
    return it->second.frames.try_emplace(key, std::move(frames)).first->second;
}

bool FlxBitmapFrontEnd::checkCache(const std::string& key) const {
    return get(key) != nullptr;
}

void FlxBitmapFrontEnd::removeByKey(const std::string& key) {
    std::shared_ptr<FlxGraphic> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(key);
        if (it == cache_.end()) return;
        // The graphic is moved out before the erase so that this function still owns it and can
        // destroy it once the lock is gone.
        removed = std::move(it->second.graphic);
        cache_.erase(it);
    }
    removed->destroy();
}

void FlxBitmapFrontEnd::remove(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic) return;
    std::string key;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(graphic->key);
        if (it == cache_.end() || it->second.graphic != graphic) return;  // not this graphic's entry
        // Copied because removeByKey takes the mutex itself, and std::mutex cannot be locked twice
        // by one thread. The inner scope must close before that call.
        key = it->first;
    }
    removeByKey(key);
}

void FlxBitmapFrontEnd::release(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic) return;
    if (!graphic->decodedFromFile()) {
        remove(graphic);
        return;
    }
    // A graphic that lost its entry, or whose key now names another picture, is left alone and
    // does not join the released list.
    if (get(graphic->key) != graphic) return;
    // Headless (nothing drawn) the pixels are still here; in a window they left for the texture.
    graphic->pack();
    std::vector<std::shared_ptr<FlxGraphic>> evicted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Drops list items that are dead, in use again, destroyed or no longer the cached entry.
        // It also drops this graphic's earlier place, so it appears once, at the newest end. The
        // items left are owned by the cache, which is why the lock() calls below can be
        // dereferenced.
        std::erase_if(released_, [&](const std::weak_ptr<FlxGraphic>& kept) {
            auto g = kept.lock();
            if (!g || g == graphic || g->useCount > 0 || g->isDestroyed()) return true;
            auto it = cache_.find(g->key);
            return it == cache_.end() || it->second.graphic != g;
        });
        released_.push_back(graphic);
        std::size_t bytes = 0;
        auto oldest = released_.begin();  // the first one to keep
        // Adds up sizes from the newest release backwards. With 20, 10 and 5 MiB from newest to
        // oldest, the sum reaches 35 at the third, over the 32 MiB limit, so base() points just
        // after it and only the 5 MiB one leaves. A newest picture above the limit by itself makes
        // base() the end, and the whole list leaves.
        for (auto it = released_.rbegin(); it != released_.rend(); ++it) {
            bytes += it->lock()->heldBytes();
            if (bytes > KEPT_RELEASED_BYTES) {
                oldest = it.base();
                break;
            }
        }
        for (auto it = released_.begin(); it != oldest; ++it) {
            auto g = it->lock();
            cache_.erase(g->key);
            // This reference keeps the graphic alive after its cache entry is erased, until
            // destroy is called outside the lock.
            evicted.push_back(std::move(g));
        }
        released_.erase(released_.begin(), oldest);
    }
    for (auto& g : evicted) g->destroy();
}

void FlxBitmapFrontEnd::clearCache() {
    std::vector<std::shared_ptr<FlxGraphic>> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Emptying the list does not uncache anything: persist pictures in it stay in the map and
        // join the list again at their next release.
        released_.clear();
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (!it->second.graphic->persist) {
                removed.push_back(std::move(it->second.graphic));
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& graphic : removed) graphic->destroy();
}

void FlxBitmapFrontEnd::dropFileTextures(bool persistToo) {
    // Holds shared references, so a graphic removed from the cache meanwhile still exists when
    // dropTexture reaches it.
    std::vector<std::shared_ptr<FlxGraphic>> graphics;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [key, entry] : cache_)
            if (persistToo || !entry.graphic->persist) graphics.push_back(entry.graphic);
    }
    for (auto& graphic : graphics) graphic->dropTexture();
}

std::shared_ptr<FlxGraphic> FlxBitmapFrontEnd::create(int width, int height, uint32_t argb, bool unique,
                                                      const std::string& key) {
    std::string cacheKey = key;
    if (cacheKey.empty()) {
        char buffer[64];
        // A 16 by 16 opaque red graphic gets the key "16x16:FFFF0000", so equal requests share one
        // graphic.
        std::snprintf(buffer, sizeof buffer, "%dx%d:%08X", width, height, static_cast<unsigned>(argb));
        cacheKey = buffer;
    }
    if (unique) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A unique graphic takes the plain key if it is free and a numbered one otherwise. The
        // counter is shared by all base names: a first clash on "a" may give "a#1" and a later one
        // on "b" gives "b#2".
        std::string base = cacheKey;
        while (cache_.count(cacheKey)) cacheKey = base + "#" + std::to_string(++uniqueCounter_);
    } else if (auto cached = get(cacheKey)) {
        // A given key that is already cached returns that graphic whatever its size or colour.
        return cached;
    }
    auto graphic = FlxGraphic::fromColor(width, height, argb, cacheKey);
    return add(graphic, cacheKey);
}

void FlxBitmapFrontEnd::reset() {
    std::map<std::string, Entry> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the cache in one step, so lookups already find nothing while the old
        // graphics are being destroyed.
        all.swap(cache_);
        released_.clear();
    }
    for (auto& [key, entry] : all) entry.graphic->destroy();
}

std::size_t FlxBitmapFrontEnd::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_.size();
}
