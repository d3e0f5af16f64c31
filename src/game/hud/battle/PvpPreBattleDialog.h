#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RewardTag;
}
namespace rt {
class DisplayObject;
class MouseEvent;
} // namespace rt

namespace game {
class Player;
}
namespace managers {
class PlayerInfoVO;
}

namespace game::hud {
class BattleStyleButton;
class PartySetupCollection;
} // namespace game::hud

namespace game::hud::dialog {

// Looking for a raid: Search asks the server for a random opponent (the
// search fuel is taken when one arrives), the opponent's defenders slide in
// and the opponent is held for 30 seconds of server time with the stakes
// shown. The medals shown and staked are the server's own (each player's
// summary), as the server settles the raid by them. Start, in time, fades the HUD out, pays the battle fuel and starts
// the raid; Search again releases the held opponent and looks for another;
// Flee releases it and closes. Every opponent found while the dialog is open
// is excluded from its later searches.
class PvpPreBattleDialog : public Dialog {
    RT_DECLARE_CLASS(PvpPreBattleDialog)
public:
    using PlayerPtr = std::shared_ptr<Player>;

    static constexpr int32_t kHoldSeconds = 30;
    static constexpr double kSpinnerX = 740;
    static constexpr double kSpinnerY = 272;

    PvpPreBattleDialog();
    ~PvpPreBattleDialog() override;

    // The service's answer: the opponent, or null for a load that failed.
    void onGetPlayer(const PlayerPtr& opponent);
    // The fuel purchase's answer (result type, fuel still missing).
    void onFuelPurchased(int32_t resultType, int32_t amount);
    // The one-second and five-second listeners.
    void onTimerUpdate();
    void checkSearchButtonTime();

    bool isSearching() const { return m_Searching; }
    bool isHolding() const { return m_Enemy != nullptr; }
    const PlayerPtr& enemy() const { return m_Enemy; }
    int32_t endViewTime() const { return m_EndViewTime; }
    int32_t searchFuelCost() const { return m_PvpSearchFuelCost; }
    int32_t battleFuelCost() const { return m_PvpBattleFuelCost; }
    const std::vector<int32_t>& foundPlayerList() const { return m_FoundPlayerList; }
    const std::shared_ptr<engine::RewardTag>& randomReward() const { return m_RandomReward; }
    const std::shared_ptr<rt::DisplayObject>& waitingSpinner() const { return m_WaitingSpinner; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    const std::shared_ptr<ButtonElement>& searchButton() const { return m_SearchButton; }
    const std::shared_ptr<BattleStyleButton>& battleStyleButton() const { return m_BattleStyleButton; }
    const std::shared_ptr<PartySetupCollection>& attackers() const { return m_Attackers; }
    const std::shared_ptr<PartySetupCollection>& defenders() const { return m_Defenders; }
    // The text of one of the art's plain text fields; "" when it has none.
    std::string fieldText(std::string_view name) const;

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagOnlyShowThisOne; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void updateDisplayInternal() override;
    void initClose() override;
    void onCloseClick(rt::MouseEvent& event) override;
    void cleanupInternal() override;
    virtual void startBattle(const PlayerPtr& opponent);
    // onGetPlayer for this dialog while it is open; an opponent arriving
    // after the close is released.
    std::function<void(const PlayerPtr&)> playerCallback();
    // Asks the server for the local player's summary, whose medals the
    // stakes are reckoned from; queued before a search so both travel together.
    void lookUpOwnStanding();

    int32_t m_PvpSearchFuelCost = 0;

private:
    void onSearchClick();
    void getOpponent();
    void onStartClick();
    void initOnBattleStart();
    void onBattleStyleClick();
    void releasePlayer();
    void releaseAndClose();
    void updateDisplayAfterAnimation();
    void updateEnemyList();
    void updateTimerText();
    void listenForDefenders();
    void stopListeningForDefenders();
    void setField(std::string_view name, const std::string& text);
    int32_t secondsLeft() const;
    int32_t ownMedals() const;
    int32_t enemyMedals() const;

    int32_t m_EndViewTime = 0;
    int32_t m_PvpBattleFuelCost = 0;
    int32_t m_LunarStealAmount = -1;
    bool m_Searching = false;
    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<ButtonElement> m_SearchButton;
    std::shared_ptr<BattleStyleButton> m_BattleStyleButton;
    PlayerPtr m_Enemy;
    std::shared_ptr<engine::RewardTag> m_RandomReward;
    std::shared_ptr<rt::DisplayObject> m_WaitingSpinner;
    std::shared_ptr<PartySetupCollection> m_Attackers;
    std::shared_ptr<PartySetupCollection> m_Defenders;
    std::vector<int32_t> m_FoundPlayerList;
    // The local player's summary once the server answered: its medals.
    std::shared_ptr<managers::PlayerInfoVO> m_OwnStanding;

    std::vector<int32_t> m_BoundPartySlots;
    rt::ListenerId m_SecondListener = rt::kNoListener;
    rt::ListenerId m_FiveSecondListener = rt::kNoListener;
    rt::EventListener m_DefendersListener;
    bool m_ListeningDefenders = false;
    // From Start until the curtain's callback: a second press starts nothing.
    bool m_Starting = false;
};

// The same dialog for a revenge on a known player from the battle log: the
// player is loaded instead of searched for, there is no Search and no search
// fuel, and Start marks the log entry avenged and starts a revenge battle.
class PvpPreRevengeDialog : public PvpPreBattleDialog {
    RT_DECLARE_CLASS(PvpPreRevengeDialog)
public:
    PvpPreRevengeDialog(int32_t revengeId, int32_t playerId);

    int32_t revengeId() const { return m_RevengeId; }
    int32_t revengePlayerId() const { return m_PlayerId; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void startBattle(const PlayerPtr& opponent) override;

private:
    int32_t m_RevengeId = -1;
    int32_t m_PlayerId = -1;
};

} // namespace game::hud::dialog
