#pragma once

#include <memory>
#include <string>

namespace managers::loader {

class LoadArgumentsVO;
class ReelLibraryVO;

// A request for a library that was already built, told on the next update.
class ReelAssetPendingVO {
public:
    std::string m_RelativeFilePath;
    std::shared_ptr<LoadArgumentsVO> m_LoadArgumentsVO;
    std::shared_ptr<ReelLibraryVO> m_ReelLibraryVO;
};

} // namespace managers::loader
