#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace managers::vo {

class GameConditionStatusVO;

// One data-driven test of the player's state: its kind (m_Type, one of
// EventManager's kCondition names), its target and the ids the kind reads.
// Lists of them come from the data file; the status is made by the first
// evaluation.
class GameConditionVO : public rt::Object {
    RT_DECLARE_CLASS(GameConditionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.GameConditionVO";

    GameConditionVO();
    ~GameConditionVO() override;

    std::string m_Type;
    std::shared_ptr<GameConditionStatusVO> m_Status;
    // The target, taken (as int) when the status is made.
    double m_Count = std::numeric_limits<double>::quiet_NaN();
    // "breed by level" only.
    double m_CountTwo = std::numeric_limits<double>::quiet_NaN();
    // A tile type, or an expansion id.
    int32_t m_TileId = 0;
    int32_t m_TileGroupId = 0;
    int32_t m_TutorialId = 0;
    int32_t m_SkillPointId = 0;
    int32_t m_Level = 0;
    int32_t m_GameVar = 0;
    // 0: reach the target; otherwise an engine::Utils comparison code.
    int32_t m_ComparisonFunction = 0;
    // A planet id, or a loot id for the item kinds.
    int32_t m_CampaignPlanetId = 0;
    int32_t m_CampaignBattleId = 0;
    bool m_ZeroSkillPointCollect = false;
    // A rarity, element or journal name, depending on the kind.
    std::string m_BeastConditionType;
    std::string m_BeastConditionTypeTwo;
    bool m_Overrider = false;
    uint32_t m_SpecialOffer = 0;
};

} // namespace managers::vo
