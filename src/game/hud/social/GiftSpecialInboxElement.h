#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Monster;
class RewardTag;
} // namespace engine

namespace game::hud {

class ButtonElement;

// The daily bonus or a reward gift (a special-event or referral reward),
// bound as "reward", with the giver's text tag as "info". A beast shows on
// the pet icon instead of the reward's picture. The unbox button claims
// through the friends list: a row named "<art>_rg_<id>" the reward gift of
// that id, any other the daily bonus.
class GiftSpecialInboxElement : public HudElement {
    RT_DECLARE_CLASS(GiftSpecialInboxElement)
public:
    static constexpr const char* kDefaultGiverText = "driftholm_hq";
    static constexpr std::string_view kRewardGiftNamePart = "_rg_";

    GiftSpecialInboxElement(DisplayPtr display, HudElement* parent);
    ~GiftSpecialInboxElement() override;

    void onUnboxClick();

    // The reward gift's id a row name carries: everything after its first
    // "_rg_" (an id may hold "_" itself); nothing for a daily-bonus row.
    static std::optional<std::string> rewardGiftId(std::string_view rowName);

    const std::shared_ptr<ButtonElement>& unboxButton() const { return m_UnboxButton; }
    const std::shared_ptr<engine::Monster>& rewardMonster() const { return m_RewardMonster; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<ButtonElement> m_UnboxButton;
    std::shared_ptr<engine::RewardTag> m_Reward;
    std::shared_ptr<engine::Monster> m_RewardMonster;
    std::string m_PetIconName;
};

} // namespace game::hud
