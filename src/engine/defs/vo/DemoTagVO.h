#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game::vo {

// A demo preset: the game variables, player fields, pets and loot a demo
// account starts with. The four kinds of entry have no alias of their own:
// the data file holds them as plain objects, read into the records below.
class DemoTagVO : public rt::Object {
    RT_DECLARE_CLASS(DemoTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.vo.DemoTagVO";

    struct GameVarSettingVO {
        std::string gameVar;
        int32_t val = 0;
    };
    struct PlayerVarSettingVO {
        std::string playerVar;
        rt::Value val;
    };
    struct PetSettingVO {
        int32_t id = 0;
        int32_t level = 0;
    };
    struct LootSettingVO {
        int32_t id = 0;
        int32_t count = 0;
    };

    DemoTagVO();

    std::vector<GameVarSettingVO> getGameVarSettings() const;
    std::vector<PlayerVarSettingVO> getPlayerVarSettings() const;
    std::vector<PetSettingVO> getPets() const;
    std::vector<LootSettingVO> getLoot() const;

    std::string name;
    int32_t id = 0;
    int32_t levelID = 0;
    rt::Value gameVarSettings;
    rt::Value playerVarSettings;
    rt::Value pets;
    rt::Value loot;
    bool doAllTutorials = false;
    rt::Value tutorialIDs;
    rt::Value questIDs;
    rt::Value gearIDs;
    int32_t sectorUnlock = 0;
    rt::Value planetUnlocks;
};

} // namespace game::vo
