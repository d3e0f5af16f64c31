#pragma once

#include "engine/IsoVec.h"

#include <string>

namespace engine::nav {

// A position of a search with its node key. The position is held by value:
// a search's positions are scratch vectors that live only as long as it runs.
class NavIsoStrPairVO {
public:
    NavIsoStrPairVO() = default;
    // An empty key stands for the position's own node key.
    NavIsoStrPairVO(const IsoVec* isoVec, const std::string& str);

    const IsoVec& isoVec() const { return _isoVec; }
    IsoVec& isoVec() { return _isoVec; }
    const std::string& str() const { return _str; }
    void setStr(const std::string& value) { _str = value; }

private:
    IsoVec _isoVec;
    std::string _str;
};

} // namespace engine::nav
