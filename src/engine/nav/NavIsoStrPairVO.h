#pragma once

#include "engine/iso/IsoVec.h"

#include <string>

namespace engine::nav {

// A position of a search with its node key. The position is held by value:
// a search's positions are scratch vectors that live only as long as it runs.
class NavIsoStrPairVO {
public:
    NavIsoStrPairVO() = default;
    // An empty key stands for the position's own node key (as it is now).
    NavIsoStrPairVO(const IsoVec* isoVec, const std::string& str);

    const IsoVec& isoVec() const { return _isoVec; }
    IsoVec& isoVec() { return _isoVec; }
    // The node key is written out on the first call only: a search never
    // asks for it, and formatting it per queued cell dominated the search.
    const std::string& str() const;
    void setStr(const std::string& value) {
        _str = value;
        m_KeyPending = false;
    }

private:
    IsoVec _isoVec;
    mutable std::string _str;
    // The position the key stands for, kept apart from the position, which
    // the search may change.
    double m_KeyX = 0;
    double m_KeyY = 0;
    double m_KeyZ = 0;
    mutable bool m_KeyPending = false;
};

} // namespace engine::nav
