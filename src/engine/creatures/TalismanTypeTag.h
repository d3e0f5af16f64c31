#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The display text of a talisman type: found by its name, the key a
// recipe's m_TalismanType holds.
class TalismanTypeTag : public DefsTag {
    RT_DECLARE_CLASS(TalismanTypeTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.TalismanTypeTag";
    static constexpr const char* kDataKey = "TalismanManager.s_AllTalismanTypes";

    // Localisation tag of the display text.
    std::string m_LocName;
};

} // namespace engine
