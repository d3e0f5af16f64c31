#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Monster;
}
namespace managers {
class AllianceVO;
class ChallengePlanet;
class PlayerInfoVO;
namespace vo {
class BattleLogRecordVO;
}
} // namespace managers
namespace rt {
class MouseEvent;
}

namespace game::hud {

class ChallengePlanetDefender;
class HudText;

namespace dialog {

// The card of an alliance-challenge planet: its name, stars and defenders,
// who holds it (alliance, player, how long, what holding earns) and the
// battle in which it was taken. Attack runs the challenge's checks (buying
// missing fuel with star gems) and hands the planet to the team editor;
// replay, share and the holder's profile work on the capture battle.
class ChallengePlanetInfoDialog : public Dialog {
    RT_DECLARE_CLASS(ChallengePlanetInfoDialog)
public:
    using PlanetPtr = std::shared_ptr<managers::ChallengePlanet>;
    using RecordPtr = std::shared_ptr<managers::vo::BattleLogRecordVO>;

    static constexpr const char* kSymbol = "PlanetInfoPopupMC";
    // Art buttons this dialog hides.
    static constexpr std::array<std::string_view, 2> s_ButtonNames = {"leftArrow", "rightArrow"};
    // Art button classes whose buttons get the dialog's click handler.
    static constexpr std::array<std::string_view, 2> s_ButtonDisplayTypes = {"ChallengeBattleButtonMC",
                                                                             "CancelButtonMC"};
    // The reason the store books for fuel bought here.
    static constexpr std::string_view kFuelPurchaseReason = "bought extra challenge attack";

    // The planet as the game carries it (a ChallengePlanetValue); anything else shows no planet.
    explicit ChallengePlanetInfoDialog(const rt::Value& planet);
    explicit ChallengePlanetInfoDialog(PlanetPtr planet);
    ~ChallengePlanetInfoDialog() override;

    // The local player attacked or defended in the capture battle.
    bool isInvolved() const;
    // The capture battle names its attacker (the holder now).
    bool checkAttackerId() const;
    void setTimeOwned();

    // The attack checks in their order; the first that fails names the refusal.
    enum class AttackCheck { Cooldown, NoRoom, NoBeasts, NoFuel, NoBeastsForPlanet, Passed };
    // What the checks read, gathered first.
    struct AttackFacts {
        double cooldown = 0;
        int32_t room = 0;
        size_t beasts = 0;
        int32_t fuel = 0;
        int32_t cost = 0;
        size_t planetBeasts = 0;
    };
    static AttackCheck decideAttack(const AttackFacts& facts);
    AttackFacts gatherAttackFacts() const;
    AttackCheck checkAttack() const { return decideAttack(gatherAttackFacts()); }
    // The checks, then the refusal they name or the attack handed to the team editor.
    void tryStartBattle();
    // The star-gem confirmation's answer.
    void buyFuelComplete(int32_t result);
    void showreplay();
    void shareReplay();
    void onShareReplay(int32_t result);
    void tryShowPlayerProfile();

    const PlanetPtr& planet() const { return m_ChallengePlanet; }
    const std::vector<std::shared_ptr<engine::Monster>>& defendingPets() const { return m_DefendingPets; }
    const std::shared_ptr<managers::AllianceVO>& defendingAlliance() const { return m_DefendingAlliance; }
    const RecordPtr& record() const { return m_Record; }
    bool shared() const { return m_Shared; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void setPlanet(PlanetPtr planet);
    void initButtons();
    void initElements();
    void onButtonClick(rt::MouseEvent& event);
    void initReplay();
    void showPlayerProfile();
    void cleanupButtons();
    // Every button the set-up wires, found again the same way.
    std::vector<std::shared_ptr<ButtonElement>> wiredButtons() const;
    std::shared_ptr<ButtonElement> attackButton() const;

    bool m_Shared = false;
    std::shared_ptr<ButtonElement> m_ReplayButton;
    std::shared_ptr<ButtonElement> m_ShareButton;
    std::shared_ptr<HudText> m_TimeOwnedLabel;
    std::shared_ptr<HudText> m_TimeOwned;
    std::shared_ptr<HudText> m_EarnsLabel;
    std::shared_ptr<HudText> m_Earns;
    std::shared_ptr<HudElement> m_AllianceInfo;
    PlanetPtr m_ChallengePlanet;
    std::shared_ptr<managers::AllianceVO> m_DefendingAlliance;
    std::vector<std::shared_ptr<engine::Monster>> m_DefendingPets;
    RecordPtr m_Record;
    std::shared_ptr<ChallengePlanetDefender> m_PlanetDefender;
    // What the set-up registered, so clean-up removes exactly that.
    size_t m_BoundPets = 0;
    std::string m_AllianceChildName;
    bool m_FriendBound = false;
    rt::ListenerId m_SecondListener = rt::kNoListener;
};

} // namespace dialog
} // namespace game::hud
