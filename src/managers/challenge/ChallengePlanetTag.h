#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <limits>
#include <string>

namespace managers {

// The look of an alliance-challenge planet: its name, its picture and the
// background of battles on it. Restored from "AllianceManager.s_ChallengePlanets".
class ChallengePlanetTag : public engine::DefsTag {
    RT_DECLARE_CLASS(ChallengePlanetTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.challenge.ChallengePlanetTag";

    // The file of the first entry of m_Filenames; empty (null) without one.
    std::string getFilename() const;
    const rt::Value& getBattleBackgroundTagVO() const { return m_BattleBackground; }

    // A localisation key until the definitions are finalised, then its text.
    std::string m_LocName;
    // Vector.<FilenameTagVO> or null; the first is the picture.
    rt::Value m_Filenames = rt::Value::null();
    double m_Scale = std::numeric_limits<double>::quiet_NaN();
    int32_t m_BattleBackgroundId = 0;
    // FilenameTagVO or null.
    rt::Value m_BattleBackground = rt::Value::null();
};

} // namespace managers
