#pragma once

#include "signals/Listener.h"

#include <memory>
#include <string>

namespace reel::executor {
class Future;
}

namespace managers::loader {

class ReelLibraryVO;

// One build of an animation library: the runtime's future and the two
// functions connected to its signals, bound to this record.
class ReelStage1LoaderCallbackVO {
public:
    // Null once the build has reported.
    std::shared_ptr<reel::executor::Future> m_Loader;
    std::string m_RelativeFilePath;
    // The record the build is for; it may have left the cache meanwhile.
    std::shared_ptr<ReelLibraryVO> m_ReelLibraryVO;
    signals::Listener m_FuncHandle;
    signals::Listener m_ErrorHandle;
};

} // namespace managers::loader
