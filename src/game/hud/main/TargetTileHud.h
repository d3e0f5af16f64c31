#pragma once

#include "game/hud/HudElement.h"
#include "rt/text/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
}
namespace rt {
class Event;
class MouseEvent;
class MovieClip;
} // namespace rt

namespace game::hud {

class ButtonElement;
class MainHud;

// The action bar of the selected building or decoration: a row of art
// buttons centred at the bottom of the stage with the tile's name above it.
// It slides up and fades in after each build, and slides down and fades out
// when the selection is cleared, then dispatches "FinishedTileSlideOut".
//
// The tile is held only as the HUD variable "tile" (a TileValue), so the
// buttons' bound texts and the bar read the same value.
//
// Files: TargetTileHud.cpp (life cycle, slide), TargetTileHudBuild.cpp
// (build, label, lunar button), TargetTileHudButtons.cpp (the creators),
// TargetTileHudWiring.cpp (wiring, the click handlers).
class TargetTileHud : public HudElement {
    RT_DECLARE_CLASS(TargetTileHud)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    using ClipPtr = std::shared_ptr<rt::MovieClip>;

    static constexpr std::string_view kFinishedTileSlideOut = "FinishedTileSlideOut";
    static constexpr double kNoButtonDefaultHeight = 120;
    static constexpr int32_t kAnimationStateNone = 0;
    static constexpr int32_t kAnimationStateIn = 1;
    static constexpr int32_t kAnimationStateOut = 2;
    // What doesFusionPairExist finds when no creature can be a fusion base.
    static constexpr int32_t kFusionFailureNoMatch = -1;
    static constexpr int32_t kFusionFailureWrongLevel = -2;
    static constexpr int32_t kFusionFailureWrongEchelon = -3;
    static constexpr int32_t kFusionFailureInCryo = -4;
    // The paying calls' codes the flows tell apart.
    static constexpr int32_t kAppointmentErrorNoSlot = -1;
    static constexpr int32_t kAppointmentErrorInsufficientFunds = -5;
    static constexpr double kButtonSpacingX = 10;
    static constexpr double kButtonSpacingY = 55;
    static constexpr double kButtonStartY = 3 * kButtonSpacingY;
    static constexpr double kTargetEndPostionY = 0;
    static constexpr double kButtonSlideDurationIn = 10;
    static constexpr double kButtonSlideDurationOut = 8;
    static constexpr double kButtonAlphaChangeAmount = 0.125;
    static constexpr double kTileHudSpacingY = 25;
    static constexpr uint32_t kInsufficientFundsColor = 0xFF0000;
    static const rt::TextFormat& kInsufficientFundsTextFormat();

    // The alliance challenge states of AllianceManager.getChallengeStatus.
    static constexpr int32_t kChallengeStatusNone = 0;
    static constexpr int32_t kChallengeStatusRegistrationOpen = 1;
    static constexpr int32_t kChallengeStatusRegistered = 2;
    static constexpr int32_t kChallengeStatusMatchmaking = 3;
    static constexpr int32_t kChallengeStatusActive = 4;
    static constexpr int32_t kChallengeStatusClosing = 5;
    static constexpr int32_t kChallengeStatusEnded = 6;

    // `mainHud` is the parent element (the main HUD, or any root in tools).
    explicit TargetTileHud(HudElement* mainHud);
    ~TargetTileHud() override;

    // ---- life cycle ----
    // A null tile is a programming error (rt::ArgumentError).
    void setTile(const TilePtr& tile);
    TilePtr getTile() const;
    void activateSlideDownAnimation();
    void cleanupDisplayList();
    void cleanupHard();
    void cleanupAfterSlideOut();
    void removeButtonListeners();
    void updateLunarButtonPerSecond(rt::Event& event);
    void updateLunarButton();
    void removeTutorialButtons();
    void slideButtons(rt::Event& event);
    double getUnbiasedHeight() const { return m_UnbiasedHeight; }
    double getUnbiasedWidth() const { return m_UnbiasedWidth; }

    // ---- click handlers (TargetTileHudCommands.cpp) ----
    void onInfoClick(rt::MouseEvent& event);
    void onSellClick(rt::MouseEvent& event);
    void onBreedClick(rt::MouseEvent& event);
    void onUpgradeClick(rt::MouseEvent& event);
    void onFinishConstructionClick(rt::MouseEvent& event);
    void onFinishUpgradeClick(rt::MouseEvent& event);
    void onFinishFusingClick(rt::MouseEvent& event);
    void onFinishCrystallizingClick(rt::MouseEvent& event);
    void onFinishBreedingClick(rt::MouseEvent& event);
    void onFinishRecipeClick(rt::MouseEvent& event);
    void onEggClick(rt::MouseEvent& event);
    void onPetButtonClick(rt::MouseEvent& event);
    void onManagePetsClick(rt::MouseEvent& event);
    void onCrystalizePetClick(rt::MouseEvent& event);
    void onFuseTogetherClick(rt::MouseEvent& event);
    void onCraftItemsClick(rt::MouseEvent& event);
    void onCreatePartyClick(rt::MouseEvent& event);
    void onCollectLunarClick(rt::MouseEvent& event);
    void onAllianceClick(rt::MouseEvent& event);
    void onAllianceChallengeRegisterClick(rt::MouseEvent& event);
    void onAllianceChallengeDeregisterClick(rt::MouseEvent& event);
    void onAllianceChallengePlayClick(rt::MouseEvent& event);
    void onAllianceChallengeResultsClick(rt::MouseEvent& event);
    void onAllianceSendMessageClick(rt::MouseEvent& event);
    void onRuneClick(rt::MouseEvent& event);
    void onCancelUpgradeClick(rt::MouseEvent& event);
    void onCancelBreedClick(rt::MouseEvent& event);
    void onArenaClick(rt::MouseEvent& event);
    void onChallengeShopClick(rt::MouseEvent& event);
    void onCraftTalismansClick(rt::MouseEvent& event);
    void onEquipTalismansClick(rt::MouseEvent& event);
    void onModifyTalismansClick(rt::MouseEvent& event);
    void onSuperChargeClick(rt::MouseEvent& event);

    // ---- the completions of the confirmations: (tile, the dialog's result) ----
    // A dialog that becomes active takes the bar away, so a completion may
    // run after its bar is gone: it holds the bar and its parent weakly, and
    // skips only the bar's own redraw then.
    struct Owner {
        std::weak_ptr<TargetTileHud> bar;
        std::weak_ptr<rt::Object> parent;
        // The incubation job of the last egg click.
        JobPtr appointment;
        void redraw() const;
        MainHud* mainHud() const;
        // The bar slides out and the building's click handling runs again.
        void clickAgain(const TilePtr& tile) const;
        void releaseHard() const;
    };
    Owner owner();
    static void completeFinishConstruction(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishUpgrade(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishBreeding(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishCrystallizing(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishFusing(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishRecipe(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeFinishIncubation(const Owner& owner, const TilePtr& tile, int32_t result);
    static void completeSellDecoration(const Owner& owner, const TilePtr& tile, int32_t result);
    static void onCancelBreedCallback(int32_t result, const TilePtr& tile);
    static void onCancelUpgradeCallback(int32_t result, const TilePtr& tile);
    static void onSuperChargeCallback(const Owner& owner, int32_t result, const TilePtr& tile);

    // ---- fusion pairing over the player's creatures (TargetTileHudFusion.cpp) ----
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetList = std::vector<PetPtr>;
    static bool petCanFuseAsFeeder(const TilePtr& tile, const PetPtr& feeder, const PetPtr& base);
    static bool petCanFuseAsBase(const TilePtr& tile, const PetPtr& pet);
    static std::optional<PetList> findFuseBasePets(const TilePtr& tile);
    static std::optional<PetList> findFuseFeederPetsFromPet(const TilePtr& tile, const PetPtr& base);
    static int32_t sortPetsById(const PetPtr& a, const PetPtr& b);
    static int32_t doesFusionPairExist(const TilePtr& tile);

    // The variables registered for a button of the current build, in order.
    std::vector<std::string> variablesOf(const ClipPtr& button) const;

    // ---- state (read by tests and tools) ----
    double m_UnbiasedHeight = 0;
    double m_UnbiasedWidth = 0;
    // NaN until the first build.
    double m_CurrentFrameCount;
    bool m_CleaningUp = false;
    int32_t m_AnimationState = kAnimationStateNone;

    ClipPtr m_BestiaryButton;
    ClipPtr m_RunesButton;
    ClipPtr m_SellButton;
    ClipPtr m_InfoButton;
    ClipPtr m_BreedButton;
    ClipPtr m_UpgradeButton;
    ClipPtr m_FinishConstructionButton;
    ClipPtr m_FinishUpgradeButton;
    ClipPtr m_FinishFusingButton;
    ClipPtr m_FinishCrystalizingButton;
    ClipPtr m_FinishBreedingButton;
    ClipPtr m_ManagePetsButton;
    ClipPtr m_CrystalizePetButton;
    ClipPtr m_FusePetsTogetherButton;
    ClipPtr m_CraftItemsButton;
    ClipPtr m_CreatePartyButton;
    ClipPtr m_CollectLunarButton;
    ClipPtr m_SuperChargeButton;
    ClipPtr m_ArenaButton;
    std::vector<ClipPtr> m_EggButtons;
    std::vector<ClipPtr> m_PetButtons;
    ClipPtr m_AllianceButton;
    ClipPtr m_ChallengeShopButton;
    ClipPtr m_AllianceChallengeButton;
    ClipPtr m_AllianceSendMessageButton;
    ClipPtr m_CancelUpgradeButton;
    ClipPtr m_CancelBreedButton;
    ClipPtr m_CraftTalismansButton;
    ClipPtr m_EquipTalismansButton;
    ClipPtr m_ModifyTalismansButton;
    ClipPtr m_FinishRecipeButton;
    ClipPtr m_NameIdentifier;
    JobPtr m_TargetAppointment;
    // Index-aligned: entry i of each belongs to the i-th button created.
    std::vector<ClipPtr> m_AllButtons;
    std::vector<double> m_StartButtonPositionsY;
    std::vector<double> m_StartButtonPositionsX;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void cleanupChildren() override;

private:
    // ---- build (TargetTileHudBuild.cpp) ----
    void createButtons();
    void createNameLabel(const TilePtr& tile);
    std::string labelText(const TilePtr& tile) const;
    void listenForFrames(bool on);

    // ---- creators (TargetTileHudButtons.cpp) ----
    void chooseButtons(const TilePtr& tile);
    ClipPtr addButton(std::string_view symbol);
    // addVariable with the button's display name, remembered for variablesOf.
    void addButtonVariable(const rt::Value& value, std::string_view name, const std::string& button);
    void removeButtonVariable(std::string_view name, const ClipPtr& button);
    void bindCost(const ClipPtr& button, const TilePtr& tile, uint32_t type, int32_t slot, bool checkFunds);
    void sellButton();
    void runeButton();
    void bestiaryButton();
    void infoButton();
    void breedButtonProxy();
    void breedButton();
    void upgradeButtonProxy();
    void upgradeButton();
    void finishConstructionButton(const JobPtr& job);
    void finishUpgradeButton(const JobPtr& job);
    void cancelUpgradeButton(const JobPtr& job);
    void cancelBreedButton();
    void finishFusingButton();
    void finishCrystalizingButton();
    void finishBreedingButton();
    ClipPtr eggButton(const JobPtr& job);
    void createPetButtons();
    void managePetsButton();
    void crystalizePetButtonProxy();
    void crystalizePetButton();
    void fuseTogetherButtonProxy();
    void fuseTogetherButton();
    void craftItemsButton();
    void createPartyButon();
    void challengeShopButton();
    void allianceButton();
    void allianceChallengeButtonProxy();
    void allianceSendMessageButton();
    void createCollectLunarButton();
    void superChargeButtonProxy();
    void superChargeButton();
    void arenaButton();
    void craftTalismansButton();
    void equipTalismansButton();
    void modifyTalismanButton();

    // ---- commands (TargetTileHudCommands.cpp) ----
    using Completion = void (*)(const Owner&, const TilePtr&, int32_t);
    // The star-gem confirmation of the job's speed-up, at its price now.
    void confirmSpeedUp(uint32_t type, Completion completion);
    static bool resultWaiting(const TilePtr& tile);

    // ---- wiring (TargetTileHudWiring.cpp) ----
    void addListenersOnButtons();
    void listenToSecondTimer(bool on);
    // The element built over a display object of the bar, or null.
    std::shared_ptr<HudElement> elementOf(const ClipPtr& clip) const;

    // Cost texts to show in the red format once their binding has set them.
    std::vector<ClipPtr> m_UnaffordableCosts;
    std::vector<std::pair<std::string, std::string>> m_ButtonVariables;
    bool m_ListeningForFrames = false;
    bool m_ListeningToSecondTimer = false;
    bool m_FinishedDispatched = false;
};

} // namespace game::hud
