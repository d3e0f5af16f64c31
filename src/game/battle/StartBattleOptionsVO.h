#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Monster;
class RewardTag;
namespace vo {
class FilenameTagVO;
}
} // namespace engine

namespace game::battle {

class Battle;

// How a battle is started: its treasure, background, tutorial index, the
// clean-up of its enemy team and the call that pays it out at the end.
class StartBattleOptionsVO : public rt::Object {
    RT_DECLARE_CLASS(StartBattleOptionsVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.battle.StartBattleOptionsVO";

    using RewardList = std::optional<std::vector<std::shared_ptr<engine::RewardTag>>>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    // Called once at the end with the scene, the enemy team, the star rating
    // and the parameters (an Array, or null); answers the rewards (nullopt for none).
    using OnComplete = std::function<RewardList(Battle& battle, const MonsterList& monsters, uint32_t starRating,
                                                const rt::Value& params)>;

    static constexpr uint32_t kDefaultChestOptions = 31;

    bool m_BossBattle = false;
    int32_t m_JackLoot = 0;
    uint32_t m_ChestOptions = kDefaultChestOptions;
    int32_t m_BattleIndex = -1;
    bool m_CleanupEnemyMonsters = false;
    int32_t m_BackgroundId = 0;
    OnComplete m_OnComplete;
    // An Array, or null.
    rt::Value m_OnCompleteParams = rt::Value::null();
    std::shared_ptr<engine::vo::FilenameTagVO> m_BackgroundFilenameTagVO;
    // A Macro value that scales m_JackLoot; empty for none.
    std::string m_JackLootMultiplierMacro;
};

} // namespace game::battle
