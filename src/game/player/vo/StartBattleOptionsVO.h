#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace game::vo {

// The options one battle starts with, filled by the game's battle entry
// points; the defaults are those of a battle no entry point has tuned.
struct StartBattleOptionsVO {
    // The chest formation of a battle that names none.
    static constexpr uint32_t kDefaultChestOptions = 31;

    // Called when the battle ends, with m_OnCompleteParams.
    std::function<void(const rt::ArrayPtr& params)> m_OnComplete;
    rt::ArrayPtr m_OnCompleteParams;
    std::shared_ptr<engine::vo::FilenameTagVO> m_BackgroundFilenameTagVO;
    bool m_BossBattle = false;
    // The battle's loot amount, scaled by the tuning value named below when there is one.
    int32_t m_JackLoot = 0;
    std::string m_JackLootMultiplierMacro;
    uint32_t m_ChestOptions = kDefaultChestOptions;
    // The battle's index on its planet; -1 outside the campaign.
    int32_t m_BattleIndex = -1;
    bool m_CleanupEnemyMonsters = false;
    int32_t m_BackgroundId = 0;
};

} // namespace game::vo
