/*
 * Answers each call on the movie clip cache with an empty result and keeps no state: loads give
 * null, queries report nothing cached, referenced or pending, and the remaining calls do nothing.
 */
#include "managers/MovieClipAssetManager.h"

namespace managers {

// Work in progress: the cache's behaviour follows in the next commits.
void MovieClipAssetManager::init() {}
void MovieClipAssetManager::reset() {}
MovieClipAssetManager::MovieClipPtr MovieClipAssetManager::load(std::string_view, LoadArgumentsPtr) {
    return nullptr;
}
// The completion callback and its values are dropped without a call, so a caller must act on the
// null result and not wait to be notified.
MovieClipAssetManager::MovieClipPtr
MovieClipAssetManager::loadSimple(std::string_view, loader::LoadArgumentsVO::OnAssetComplete,
                                  std::vector<rt::Value>) {
    return nullptr;
}
void MovieClipAssetManager::unload(const MovieClipPtr&) {}
void MovieClipAssetManager::deferredUnload(const MovieClipPtr&) {}
void MovieClipAssetManager::unloadChildren(const std::shared_ptr<rt::DisplayObjectContainer>&) {}
void MovieClipAssetManager::stopAllOnLoadCallback(const rt::ObjectPtr&, const std::vector<rt::Value>&) {}
void MovieClipAssetManager::insertIntoCache(std::string_view, rt::ByteArrayPtr) {}
void MovieClipAssetManager::removeFromCache(std::string_view) {}
void MovieClipAssetManager::update(int32_t) {}
// False for each key, even straight after insertIntoCache.
bool MovieClipAssetManager::isCached(std::string_view) {
    return false;
}
int32_t MovieClipAssetManager::refCount(std::string_view) {
    return 0;
}
bool MovieClipAssetManager::isPending(const MovieClipPtr&) {
    return false;
}

} // namespace managers
