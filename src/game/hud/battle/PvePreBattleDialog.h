#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class RewardTag;
} // namespace engine
namespace rt {
class ColorMatrixFilter;
class MouseEvent;
} // namespace rt

namespace game::hud {
class BattleStyleButton;
class PartySetupCollection;
} // namespace game::hud

namespace game::hud::dialog {

class CampaignHud;

// Between the campaign map and a campaign battle: the planet and battle, the
// home party and the battle's enemies sliding in (the boss's speech and
// picture instead for a boss battle), the three star rewards with the earned
// ones greyed and marked claimed, the battle style, Start and Flee. Start
// fades the HUD out, pays the planet's fuel, starts the battle and closes;
// short of fuel it opens the fuel purchase, and a purchase made there opens
// a fresh pre-battle dialog in place of this one.
class PvePreBattleDialog : public Dialog {
    RT_DECLARE_CLASS(PvePreBattleDialog)
public:
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    // Red, green and blue become 0.3 x (R + G + B); alpha stays.
    static const std::vector<double> s_DesaturateMatrix;
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_DesaturateFilter();
    // What an earned star's "claimed" label moves down by, and its turn.
    static constexpr double kClaimedDrop = 17;
    static constexpr double kClaimedRotation = -15;

    PvePreBattleDialog(std::shared_ptr<CampaignHud> campaignHud,
                       std::shared_ptr<engine::CampaignPlanetTag> planet,
                       std::shared_ptr<engine::CampaignBattleTag> battle);
    ~PvePreBattleDialog() override;

    // The battle's localised name (the art's "info$battleCount").
    std::string battleCount() const;

    const std::shared_ptr<engine::CampaignPlanetTag>& selectedPlanet() const { return m_SelectedPlanet; }
    const std::shared_ptr<engine::CampaignBattleTag>& selectedBattle() const { return m_SelectedBattle; }
    const std::shared_ptr<engine::RewardTag>& randomLoot() const { return m_RandomLoot; }
    const std::vector<MonsterPtr>& enemyMonsters() const { return m_EnemyMonsters; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    const std::shared_ptr<BattleStyleButton>& battleStyleButton() const { return m_BattleStyleButton; }
    const std::shared_ptr<PartySetupCollection>& attackers() const { return m_Attackers; }
    const std::shared_ptr<PartySetupCollection>& defenders() const { return m_Defenders; }

    // The fuel purchase's answer (result type, fuel still missing).
    void onReturnFromPurchaseFuel(int32_t resultType, int32_t amount);

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagOnlyShowThisOne; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initClose() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void checkButtons();
    void checkBattleButton();
    void checkAutoBattleButton();
    void updateStarRewards();
    void onStartClick(rt::MouseEvent& event);
    void initBattle();
    void onBattleStyleClick(rt::MouseEvent& event);

    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<BattleStyleButton> m_BattleStyleButton;
    std::shared_ptr<CampaignHud> m_CampaignHud;
    std::shared_ptr<engine::CampaignPlanetTag> m_SelectedPlanet;
    std::shared_ptr<engine::CampaignBattleTag> m_SelectedBattle;
    std::shared_ptr<engine::RewardTag> m_RandomLoot;
    std::vector<MonsterPtr> m_EnemyMonsters;
    std::shared_ptr<PartySetupCollection> m_Attackers;
    std::shared_ptr<PartySetupCollection> m_Defenders;
    bool m_AutoTarget = false;
    // Set from Start until the battle began or the purchase opened: a
    // second press meanwhile pays nothing.
    bool m_Starting = false;
};

} // namespace game::hud::dialog
