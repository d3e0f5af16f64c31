#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The display text of a talisman name: found by its name, the key a
// recipe's m_TalismanName holds.
class TalismanNameTag : public DefsTag {
    RT_DECLARE_CLASS(TalismanNameTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.TalismanNameTag";
    static constexpr const char* kDataKey = "TalismanManager.s_AllTalismanNames";

    // Localisation tag of the display text.
    std::string m_LocName;
};

} // namespace engine
