#pragma once

#include "game/battle/Battle.h"

#include <memory>
#include <string>

namespace engine::vo {
class FilenameTagVO;
}

namespace game::battle {

class BattleRecordData;
class BattleViewReplay;
class ReplayDriver;
class StartBattleOptionsVO;

// A recorded battle played again on a plain tick simulation: the record's
// moves and item uses are fed tick by tick; once the battle has ended
// nothing more is stepped until the session closes the scene.
class BattleReplay : public Battle {
public:
    // Null (with the reason) for a record whose beasts cannot be rebuilt.
    static std::shared_ptr<BattleReplay> create(std::shared_ptr<BattleRecordData> record,
                                                const StartBattleOptionsVO* options, std::string& reason);
    ~BattleReplay() override;

    void update() override;
    void destroy() override;
    const std::shared_ptr<BattleRecordData>& getRecord() const { return m_Record; }
    // The background art the options chose (null: none), for the view.
    const std::shared_ptr<engine::vo::FilenameTagVO>& getBackground() const { return m_Background; }
    // The replay's view with its exit button; null without a 2D stage.
    BattleViewReplay* replayView() const;

private:
    BattleReplay(std::shared_ptr<BattleRecordData> record, std::shared_ptr<TimeActiveSimulation> simulation,
                 const StartBattleOptionsVO* options);

    std::shared_ptr<BattleRecordData> m_Record;
    std::unique_ptr<ReplayDriver> m_Driver;
    std::shared_ptr<engine::vo::FilenameTagVO> m_Background;
};

} // namespace game::battle
