#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Monster;
}
namespace managers {
class ChallengePlanet;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class BattleStyleButton;
class PartySetupCollection;

namespace dialog {

// The last step of an attack on an alliance-challenge planet: the player's
// challenge party faces the planet's defenders, the battle style can be
// switched, and Start hands the planet to the alliance manager when the
// player holds the fuel. Closing it goes back to the team editor.
class OccPreBattleDialog : public Dialog {
    RT_DECLARE_CLASS(OccPreBattleDialog)
public:
    using PlanetPtr = std::shared_ptr<managers::ChallengePlanet>;
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    static constexpr const char* kSymbol = "OccPreBattleDialogMC";

    // The planet as the game carries it (a ChallengePlanetValue); anything else attacks nothing.
    explicit OccPreBattleDialog(const rt::Value& planet);
    explicit OccPreBattleDialog(PlanetPtr planet);
    ~OccPreBattleDialog() override;

    void onStartClick();
    void startBattle();
    void onBattleStyleClick();

    const PlanetPtr& planet() const { return m_ChallengePlanet; }
    const std::vector<MonsterPtr>& enemyMonsters() const { return m_EnemyMonsters; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    const std::shared_ptr<BattleStyleButton>& battleStyleButton() const { return m_BattleStyleButton; }
    const std::shared_ptr<PartySetupCollection>& attackers() const { return m_Attackers; }
    const std::shared_ptr<PartySetupCollection>& defenders() const { return m_Defenders; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initClose() override;
    void cleanupInternal() override;
    void onCloseClick(rt::MouseEvent& event) override;

private:
    void initButtons();

    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<BattleStyleButton> m_BattleStyleButton;
    PlanetPtr m_ChallengePlanet;
    std::vector<MonsterPtr> m_EnemyMonsters;
    std::shared_ptr<PartySetupCollection> m_Attackers;
    std::shared_ptr<PartySetupCollection> m_Defenders;
    // The party slots bound, so clean-up removes exactly those.
    std::vector<int32_t> m_BoundPartySlots;
};

} // namespace dialog
} // namespace game::hud
