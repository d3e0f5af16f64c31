#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {
class FilenameTagVO;
}

namespace engine::vo {

// A status effect that skills put on beasts: its texts, art, duration and
// actions. Name and description arrive as localisation tags.
class MonsterStatusVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterStatusVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterStatusVO";

    int32_t m_Id = 0;
    std::string m_Name;
    std::string m_Description;
    // Status type ids (MonsterStatusTypeVO::m_Id).
    std::shared_ptr<rt::Vector<int32_t>> m_Types;
    std::shared_ptr<engine::vo::FilenameTagVO> m_StartEffect;
    bool m_ShowPopup = false;
    bool m_PowerPopup = false;
    std::string m_PopupString;
    // The status is harmful.
    bool m_Negative = false;
    // 1 shown on the stat bar, 2 as an effect on the beast.
    int32_t m_NegativeType = 0;
    std::shared_ptr<engine::vo::FilenameTagVO> m_StatusIcon;
    // Duration in the beast's turns.
    int32_t m_Turns = 0;
    int32_t m_Time = 0;
    int32_t m_Heals = 0;
    int32_t m_Hits = 0;
    // Of MonsterStatusActionVO.
    std::shared_ptr<rt::VectorObject> m_Actions;
};

} // namespace engine::vo
