#pragma once

#include <memory>

namespace rt {
class Loader;
class LoaderInfo;
class MovieClip;
} // namespace rt

namespace managers::loader {

class LoadArgumentsVO;

// A decoded request waiting for the next update to be delivered.
class MovieClipStage1CompleteCallbackVO {
public:
    std::shared_ptr<rt::LoaderInfo> m_LoaderInfo;
    // The loader holds the decoded content until delivery moves it.
    std::shared_ptr<rt::Loader> m_Loader;
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
    std::shared_ptr<rt::MovieClip> m_ReturnMovieClip;
};

} // namespace managers::loader
