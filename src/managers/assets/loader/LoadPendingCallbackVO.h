#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::loader {

class LoadArgumentsVO;

// A finished load waiting for AssetManager::update to deliver it.
struct LoadPendingCallbackVO {
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
    rt::ByteArrayPtr m_ByteArray;
    int32_t m_CancelKey = 0;
    // Where the bytes came from, for log lines.
    std::string m_UrlStr;
};

} // namespace managers::loader
