/*
 * Behaves as a cache that holds nothing: load and insertIntoCache answer kInvalidAssetId,
 * getLibrary answers null, isCached false and refCount 0, and the remaining methods have no
 * effect.
 */
#include "managers/ReelAssetManager.h"

namespace managers {

// Work in progress: the cache's behaviour follows in the next commits.
int32_t ReelAssetManager::load(std::string_view, LoadArgumentsPtr) {
    return kInvalidAssetId;
}
// The completion callback is dropped without being called, so a caller must not make its progress
// depend on it here.
void ReelAssetManager::loadSimple(std::string_view, loader::LoadArgumentsVO::OnAssetComplete,
                                  std::vector<rt::Value>) {}
int32_t ReelAssetManager::insertIntoCache(std::string_view, rt::ByteArrayPtr) {
    return kInvalidAssetId;
}
ReelAssetManager::LibraryPtr ReelAssetManager::getLibrary(int32_t) {
    return nullptr;
}
void ReelAssetManager::unload(int32_t) {}
void ReelAssetManager::create(const LibraryPtr&, std::string_view, const LoadArgumentsPtr&,
                              const rt::Value&) {}
void ReelAssetManager::uncreate(const MoviePtr&) {}
void ReelAssetManager::update(int32_t) {}
void ReelAssetManager::reset() {}
bool ReelAssetManager::isCached(std::string_view) {
    return false;
}
int32_t ReelAssetManager::refCount(std::string_view) {
    return 0;
}

} // namespace managers
