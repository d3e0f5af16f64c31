#pragma once

#include "rt/events/Event.h"

#include <memory>

namespace rt {
class Loader;
class MovieClip;
} // namespace rt

namespace managers::loader {

class LoadArgumentsVO;

// One decode of a file's bytes for one request.
class MovieClipStage1LoaderCallbackVO {
public:
    // Holds the decoding loader until it reports; the listeners are removed then.
    std::shared_ptr<rt::Loader> m_Loader;
    // Calls the decode handler with this record.
    rt::EventListener m_FuncHandle;
    rt::EventListener m_ErrorHandle;
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
    std::shared_ptr<rt::MovieClip> m_ReturnMovieClip;
};

} // namespace managers::loader
