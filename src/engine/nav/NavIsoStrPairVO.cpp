/*
 * Captures a position and puts off formatting its key until str() first asks, then caches the
 * text.
 */
#include "engine/nav/NavIsoStrPairVO.h"

namespace engine::nav {

NavIsoStrPairVO::NavIsoStrPairVO(const IsoVec* isoVec, const std::string& str) : _str(str) {
    if (isoVec)
        _isoVec.copy(*isoVec);
    // With no position, an empty key stays empty and nothing is pending.
    if (_str.empty() && isoVec) {
        m_KeyX = isoVec->x;
        m_KeyY = isoVec->y;
        m_KeyZ = isoVec->z;
        m_KeyPending = true;
    }
}

const std::string& NavIsoStrPairVO::str() const {
    if (m_KeyPending) {
        _str = IsoVec(m_KeyX, m_KeyY, m_KeyZ).nodeStr();
        m_KeyPending = false;
    }
    return _str;
}

} // namespace engine::nav
