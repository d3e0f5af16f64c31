#pragma once

#include "managers/assets/loader/ReelLibraryPendingUpdates.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace reel::display {
class Library;
}

namespace managers::loader {

// The record of one animation library in ReelAssetManager's cache: one per
// relative path, held by every asset id issued for it.
class ReelLibraryVO {
public:
    // True once the library is built; m_Library is null until then.
    bool m_IsLoaded = false;
    std::shared_ptr<reel::display::Library> m_Library;
    // Live asset ids holding this record.
    int32_t m_RefCount = 1;
    // Requests not yet told of the library, in order.
    std::deque<ReelLibraryPendingUpdates> m_PendingUpdates;
    // AssetManager's key while the archive is fetched; 0 once the bytes are in.
    int32_t m_CancelKey = 0;
};

} // namespace managers::loader
