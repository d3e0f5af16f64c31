#pragma once

#include <memory>
#include <string>

namespace rt {
class MovieClip;
}

namespace managers::loader {

class LoadArgumentsVO;

// A request parked until the fetch another request started has brought the bytes.
class MovieClipAssetPendingVO {
public:
    std::string m_RelativeFilePath;
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
    std::shared_ptr<rt::MovieClip> m_ReturnMovieClip;
};

} // namespace managers::loader
