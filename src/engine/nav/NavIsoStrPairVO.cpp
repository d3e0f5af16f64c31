#include "engine/nav/NavIsoStrPairVO.h"

namespace engine::nav {

NavIsoStrPairVO::NavIsoStrPairVO(const IsoVec* isoVec, const std::string& str) : _str(str) {
    if (isoVec)
        _isoVec.copy(*isoVec);
    if (_str.empty() && isoVec)
        _str = isoVec->nodeStr();
}

} // namespace engine::nav
