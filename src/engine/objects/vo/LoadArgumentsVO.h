#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace managers::loader {

// The load request that every asset loader takes and passes on: what to call
// when the bytes are there or the load failed, the extra completion
// arguments, and the delivery priority and flags. A loader that wraps a
// caller's request makes a record of its own; the caller's priority reaches
// AssetManager only when the wrapper copies it.
class LoadArgumentsVO {
public:
    // Receives the bytes (position 0; the callee owns them from then on),
    // then m_OnCompleteParams.
    using OnComplete =
        rt::Delegate<void(const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>& params)>;
    // The completion of the caches that deliver a built object rather than
    // bytes (an animation library, a movie, decoded art): the object, then
    // m_OnCompleteParams. One record may carry both, so a caller can pass the
    // same request to AssetManager and to those caches.
    using OnAssetComplete =
        rt::Delegate<void(const rt::ObjectPtr& asset, const std::vector<rt::Value>& params)>;
    // Receives the failure event ("ioError" or "securityError").
    using OnError = rt::Delegate<void(rt::Event& event)>;

    // Delivered in the first pass of an update.
    static constexpr uint32_t kPriorityHigh = 0;
    // Delivered in the second pass.
    static constexpr uint32_t kPriorityNormal = 1;
    // Delivered at most ten an update, after the two passes.
    static constexpr uint32_t kPriorityLow = 2;
    // No loader tests it; a new record's flags are 0, not kFlagNone.
    static constexpr uint32_t kFlagNone = 1;
    // The movie-clip cache leaves image decoding to the first draw.
    static constexpr uint32_t kFlagDecodeAtRender = 2;
    // May be delivered by a safe-only update (the data-file reader sets it).
    static constexpr uint32_t kFlagSafe = 4;

    static std::shared_ptr<LoadArgumentsVO> create(OnComplete onComplete = {}, OnError onError = {},
                                                   uint32_t priority = kPriorityNormal) {
        auto args = std::make_shared<LoadArgumentsVO>();
        args->m_OnComplete = std::move(onComplete);
        args->m_OnError = std::move(onError);
        args->m_Priority = priority;
        return args;
    }

    // Without it the file still loads, and its bytes are dropped.
    OnComplete m_OnComplete;
    // Called by ReelAssetManager and MovieClipAssetManager instead of m_OnComplete.
    OnAssetComplete m_OnAssetComplete;
    OnError m_OnError;
    std::vector<rt::Value> m_OnCompleteParams;
    uint32_t m_Priority = kPriorityNormal;
    uint32_t m_Flags = 0;
};

} // namespace managers::loader
