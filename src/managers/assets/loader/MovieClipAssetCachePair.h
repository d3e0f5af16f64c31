#pragma once

#include "rt/Forward.h"

#include <cstdint>

namespace managers::loader {

// The shared bytes of one file in MovieClipAssetManager's cache.
class MovieClipAssetCachePair {
public:
    // Null until the file has been fetched.
    rt::ByteArrayPtr m_ByteArray;
    // Live placeholders of the file, plus references made by insertIntoCache.
    int32_t m_RefCount = 1;
    bool m_IsLoaded = false;
};

} // namespace managers::loader
