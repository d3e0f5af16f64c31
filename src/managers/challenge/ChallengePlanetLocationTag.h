#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <limits>

namespace managers {

// A position on the challenge map. The data file may hold these records, so
// they restore as their class; nothing reads them.
class ChallengePlanetLocationTag : public rt::Object {
    RT_DECLARE_CLASS(ChallengePlanetLocationTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.challenge.ChallengePlanetLocationTag";

    double m_X = std::numeric_limits<double>::quiet_NaN();
    double m_Y = std::numeric_limits<double>::quiet_NaN();
};

} // namespace managers
