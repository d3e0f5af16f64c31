#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine
namespace rt {
class Event;
}

namespace game::hud {
class BattleInfo;
}

namespace game::hud::dialog {

// The battles of a campaign planet with their star progress: each battle
// entry ("battle<i>") reads its battle and the progress function; the list
// closes once an entry has started its battle.
class BattleSelectDialog : public Dialog {
    RT_DECLARE_CLASS(BattleSelectDialog)
public:
    explicit BattleSelectDialog(std::shared_ptr<engine::CampaignPlanetTag> planet);
    // The same over art the caller built (an InfoDialogMC holding the entries).
    BattleSelectDialog(std::shared_ptr<engine::CampaignPlanetTag> planet, DisplayPtr art);
    ~BattleSelectDialog() override;

    // The local player's star rating of the battle on this planet; -1 without progress.
    int32_t getBattleProgress(const std::shared_ptr<engine::CampaignBattleTag>& battle) const;
    const std::shared_ptr<engine::CampaignPlanetTag>& planet() const { return m_CampaignPlanetTag; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onSelectClick(rt::Event& event);
    std::vector<int32_t> battleIds() const;

    std::shared_ptr<engine::CampaignPlanetTag> m_CampaignPlanetTag;
    std::vector<std::shared_ptr<BattleInfo>> m_Entries;
    // The battle indexes bound, so clean-up drops exactly those.
    size_t m_BoundBattles = 0;
};

} // namespace game::hud::dialog
