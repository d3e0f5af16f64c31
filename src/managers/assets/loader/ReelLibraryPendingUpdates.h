#pragma once

#include <cstdint>
#include <memory>

namespace managers::loader {

class LoadArgumentsVO;

// One load request of an animation library that has not yet been told of it.
class ReelLibraryPendingUpdates {
public:
    int32_t m_AssetId = -1;
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
};

} // namespace managers::loader
