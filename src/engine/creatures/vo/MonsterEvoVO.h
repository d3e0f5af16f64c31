#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {

// One evolution stage of a beast: its name, the highest level it covers, the
// skill options it offers and what evolving out of it takes.
class MonsterEvoVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterEvoVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterEvoVO";
    static constexpr int32_t kMaxEvoItems = 5;

    std::string m_DebugName;
    // Localisation tag of the stage's name.
    std::string m_NameTag;
    // The display name, set from m_NameTag at start-up.
    std::string m_Name;
    int32_t m_MaxLevel = 0;
    std::shared_ptr<rt::Vector<int32_t>> m_OptionASkillIds;
    std::shared_ptr<rt::Vector<int32_t>> m_OptionBSkillIds;
    // Loot items required to evolve.
    std::shared_ptr<rt::Vector<int32_t>> m_RequiredLootIds;
    // Share of the whole levelling budget spent on this evolution; NaN = free.
    double m_EvolutionCost = rt::num::kNaN;
};

} // namespace engine::vo
