#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class RewardTag;
}
namespace game {
class TournamentPool;
}

namespace game::hud::dialog {

// The rewards of an ended tournament pool: the pool's rarity, tier and cup,
// the player's place with wins and losses, up to three rewards of the place
// and Collect, which gives all of them and claims them on the server. Closed
// without Collect, the pool's reward is offered again later.
class TournamentRewardDialog : public Dialog {
    RT_DECLARE_CLASS(TournamentRewardDialog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;
    using RewardList = std::vector<std::shared_ptr<engine::RewardTag>>;

    static constexpr int32_t kShownRewards = 3;
    static constexpr std::string_view kRewardSource = "multiplayer tournament reward";

    // The place counts from 1; only 1 to 3 have rewards of their own.
    TournamentRewardDialog(int32_t place, PoolPtr pool);
    ~TournamentRewardDialog() override;

    int32_t place() const { return m_Place; }
    bool collected() const { return m_Collected; }
    const PoolPtr& pool() const { return m_Pool; }
    // Null when the place of the tier has none.
    const std::shared_ptr<RewardList>& rewards() const { return m_Rewards; }
    const std::shared_ptr<ButtonElement>& collectButton() const { return m_CollectButton; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne |
                       kDialogFlagAlwaysInBack;
    }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onCollect(rt::MouseEvent& event);
    // The tier's entry of the place's table.
    void loadRewardImages(const rt::Value& placeRewards);

    int32_t m_Place = 0;
    bool m_Collected = false;
    PoolPtr m_Pool;
    std::shared_ptr<ButtonElement> m_CollectButton;
    std::shared_ptr<RewardList> m_Rewards;
    int32_t m_BoundRewards = 0;
    // The cup has a reward definition: its symbols show the pool's rarity.
    bool m_ShowRarity = false;
    bool m_Bound = false;
};

} // namespace game::hud::dialog
