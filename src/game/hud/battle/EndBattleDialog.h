#pragma once

#include "game/battle/BattleOutcome.h"
#include "game/hud/dialog/ConfirmationDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class RewardTag;
} // namespace engine
namespace rt {
class Event;
class MovieClip;
} // namespace rt

namespace game::battle {
class Battle;
class EndBattleItemsVO;
} // namespace game::battle

namespace game::hud {
class HudText;
}

namespace game::hud::dialog {

// The end of a campaign or player-against-player battle: victory or defeat,
// the stars of a victory revealed one by one (each star's reward with it),
// the lunar and experience counted up, the medals of a player-against-player
// battle, the rewards and a tip; Done (1), Try again (0) or Exit (4). An
// egg, a crystal or a talisman dialog the battle left is dealt with first;
// the choice reaches the callback once, when the dialog closes.
class EndBattleDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(EndBattleDialog)
public:
    using ItemsPtr = std::shared_ptr<const battle::EndBattleItemsVO>;
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;
    using BattleTagPtr = std::shared_ptr<engine::CampaignBattleTag>;

    static constexpr int32_t kShowSpecificStars = 2;
    static constexpr int32_t kShowValuesIncreasing = 3;
    static constexpr int32_t kFinishedAnimations = 4;
    static constexpr int32_t kWaitForFrameSpecificStars = 11;
    static constexpr int32_t kFramesToShowTextIncrease = 18;
    static constexpr int32_t kLunarPostBattleFrames = 4;
    // Totals from a million on are abbreviated.
    static constexpr int32_t kAbbreviateFrom = 1000000;

    // What is read of the battle is taken here, once.
    EndBattleDialog(Callback callback, const battle::Battle& battle, ItemsPtr items, PlanetPtr planet,
                    BattleTagPtr battleTag);
    EndBattleDialog(Callback callback, const battle::BattleOutcome& outcome, ItemsPtr items, PlanetPtr planet,
                    BattleTagPtr battleTag);
    ~EndBattleDialog() override;

    bool isEndBattleDialog() const override { return true; }
    void onAndroidBackButton() override;
    // The art's tip field.
    std::string getBattleTip() const;
    // What a button of that result does (1 Done, 0 Try again, 4 Exit), as
    // its press would: a headless run's given choice.
    void choose(int32_t returnType);

    // ---- what tests and tools read ----
    const battle::BattleOutcome& outcome() const { return m_Outcome; }
    int32_t animationState() const { return m_CurrentAnimationState; }
    int32_t rewardIndex() const { return m_RewardIndex; }
    int32_t endLunarJacked() const { return m_EndLunarJacked; }
    int32_t endXpGained() const { return m_EndXpGained; }
    const std::shared_ptr<ButtonElement>& exitButton() const { return m_ExitButton; }
    bool isListeningToFrames() const { return m_ListeningToFrames; }

    // ---- the follow-ups: the answers of the dialogs this one opened ----
    // The fuel purchase's (after Try again).
    void onReturnFromPurchaseFuel(int32_t resultType);
    // The battle egg's after Try again and after Done (0 place it, 1 dealt with).
    void onDealWithBattleEgg(int32_t result);
    void onDealWithBattleEggAccept(int32_t result);
    // The new crystal's after Try again and after Done (801 to 804).
    void onDealWithBattleCrystal(int32_t result);
    void onDealWithBattleCrystalAccept(int32_t result);

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagNeverHide; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void initButtons() override;
    void initClose() override;
    void onAcceptClick(rt::MouseEvent& event) override;
    void onDeclineClick(rt::MouseEvent& event) override;
    void cleanupInternal() override;

private:
    void onExitClick(rt::MouseEvent& event);
    void displayMedals();
    void layOutPvpButtons();
    void bindReward(const std::shared_ptr<engine::RewardTag>& reward);
    void showAnimationStateMachine(rt::Event& event);
    void showSpecificStars();
    void showValuesIncreasing();
    void stopListeningToFrames();
    bool canPayPlanetFuel() const;
    void openFuelPurchase();
    void pushLootDialog(bool rebattle);
    void placeEgg(const std::shared_ptr<rt::Object>& egg);

    // The talisman dialog's close: "exit" in its data leaves, else Done's or Try again's result.
    void onLootDialogClose(rt::Event& event);
    // The callback handed to a follow-up dialog: its first argument, on this dialog while it is open.
    Callback followUp(void (EndBattleDialog::*handler)(int32_t));

    std::vector<std::shared_ptr<rt::MovieClip>> m_SpecificStars;
    battle::BattleOutcome m_Outcome;
    std::shared_ptr<ButtonElement> m_ExitButton;
    int32_t m_FrameCounter = 0;
    int32_t m_SpecificStarPosition = 0;
    int32_t m_CurrentAnimationState = -1;
    ItemsPtr m_GainedItems;
    PlanetPtr m_PlanetTag;
    BattleTagPtr m_CampaignBattleTag;
    int32_t m_EndLunarJacked = 0;
    int32_t m_EndXpGained = 0;
    std::shared_ptr<HudText> m_EndLunarText;
    std::shared_ptr<HudText> m_ExpGainedText;
    std::array<std::shared_ptr<engine::RewardTag>, 3> m_StarRewards;
    int32_t m_RewardIndex = 0;
    bool m_ListeningToFrames = false;
    // The talisman dialog's close listener, while queued again.
    bool m_ListeningToLootDialog = false;
    bool m_LootRebattle = false;
};

} // namespace game::hud::dialog
