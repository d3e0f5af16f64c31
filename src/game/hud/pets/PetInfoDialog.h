#pragma once

#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/pets/PetRunes.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class BitmapFilter;
class TextField;
class TextFormat;
} // namespace rt
namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace gpu2d::events {
class Event;
}

namespace game::hud {
class BasicFillBar;
class ButtonElement;
class HudText;
class TalismanPetButton;
class UpgradeStar;
} // namespace game::hud

namespace game::hud::dialog {

// The card of one of the player's own pets: name, level, stats, skills,
// training progress, crystal enhancement, the talisman slot, the runes of the
// next evolution and the buttons that act on the pet. The arrows step through
// the habitat pets taken when the card opened, skipping those that since left
// the player or their home; the card closes when none is left.
//
// Two-phase: the constructor takes the pet, its home and the forge's state;
// create<>() then runs the dialog's life cycle (PetInfoDialogTraining.cpp
// holds the training step and its floating gains).
class PetInfoDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(PetInfoDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr int32_t kPetInfoTypeNormal = 1;
    static constexpr int32_t kPetInfoTypeWithTraining = 2;
    static constexpr int32_t kFramesForAnimation = 48;
    static constexpr int32_t kFloatingGravity = 1;
    static constexpr int32_t kMaxPetLevel = 25;
    static constexpr int32_t kEvoItemCount = 5;
    static constexpr int32_t kEvolveTutorialDialog = 462;
    static constexpr int32_t kShareTutorial = 64;

    // The gains' format and glow, made on first use; reset() drops them (tests).
    static const rt::TextFormat& floatingTextFormat();
    static const std::vector<std::shared_ptr<rt::BitmapFilter>>& floatingTextFilters();
    static void reset();

    // type: kPetInfoTypeNormal or kPetInfoTypeWithTraining; pet must not be null.
    PetInfoDialog(int32_t type, PetPtr pet);
    ~PetInfoDialog() override;

    // ---- managers::EconomyDialog (a sale confirmed on the card closes it) ----
    void close() override { Dialog::close(); }
    void updateDisplay() override { HudElement::updateDisplay(); }

    bool getEvolveMode() const { return m_EvolveMode; }
    const PetPtr& pet() const { return m_PetInfo; }
    int32_t dialogType() const { return m_DialogType; }
    const std::shared_ptr<engine::Tile>& parentHabitat() const { return m_ParentHabitat; }
    int32_t habitatSlot() const { return m_HabitatSlot; }
    int32_t trainAnimationProgress() const { return m_TrainAnimationProgress; }
    bool trainAnimationRunning() const { return m_TrainAnimationRunning; }
    bool canSeeTalismans() const { return m_CanSeeTalismans; }
    // The floating gains while they are shown (attack, defense, lunar production).
    const std::array<std::shared_ptr<rt::TextField>, 3>& floatingTexts() const { return m_FloatingText; }
    // Frames the gains have risen so far (0 until their first frame).
    int32_t floatingFrames() const { return m_FrameCounter; }

    // ---- the readers "info" binds ----
    std::string skillOneTitle() const;
    std::string skillOneInfo() const;
    std::string skillTwoTitle() const;
    std::string skillTwoInfo() const;

    // "info_" and the element's name; any other name plays nothing.
    static void playElementSound(const std::string& element);

    // ---- the actions later work fills in ----
    void onSellClick();
    void onPlaceClick();
    void onCrystalizeClick();
    // The answer of the warning before a top pet is crystallised: 1 goes on.
    void doubleCheckPlayerCrystalize(int32_t result);
    // ---- evolving and training to the maximum (PetInfoDialogEvolution.cpp); callbacks act on 1 ----
    void onEvolveClick();
    void evolveBeastCallback(int32_t result);
    void onPetRunesDialogClose(int32_t result);
    void preLevelToMax();
    void onConfirmPreTrainToMax(int32_t result);
    void levelToMax();
    void onConfirmTrainToMax(int32_t result);
    void toTheMaximum();
    bool waitingForEvolveResponse() const { return m_WaitForEvolveResponse; }
    const RuneDictionary& runesNeededToEvolve() const { return m_RunesNeededToEvolve; }
    int32_t totalStargemCost() const { return m_TotalStargemCost; }
    int32_t lunarNeeded() const { return m_LunarNeeded; }
    int32_t totalStargemCostToMax() const { return m_TotalStargemCostToMax; }
    int32_t totalLunarCostToMax() const { return m_TotalLunarCostToMax; }
    // Sends the shown pet's card to be shared; the reply opens the links.
    void shareThisPet();
    // The share reply: the links' dialog, or one error line; the loading ends either way.
    static void showBeastLink(const rt::ArrayPtr& result);
    static constexpr const char* kShareLoadingKey = "petinfodialog::shareThisPet";
    // The skill choice closed: its listener goes, the card redraws.
    void onPetSkillsDialogClose(rt::Event& event);
    // Listens to the skill choice's close with onPetSkillsDialogClose (removed at clean-up too).
    void listenToSkillChoice(const std::shared_ptr<Dialog>& dialog);

    // ---- what the buttons call (public for tests and tools) ----
    void onNextPetLeft();
    void onNextPetRight();
    void onRenameClick();
    void renamePetCallback(int32_t result, const std::string& name);
    void showMoreInfo();
    void onClickTalisman();
    void onTrainClick();
    void onTrainRetry(int32_t result);

protected:
    void setDialogFlags() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void onGainedActive() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void showCrystalizeConfirmation();
    void bindPet();
    void unbindPet();
    // false when no pet with a home is left (the card then closes).
    bool updatePetInfo(int32_t delta);
    void onNextPet(int32_t delta);
    void updateName(gpu2d::events::Event& event);
    void updateTalismanInfo(rt::Event& event);
    void updateCrystalStatsAmount();
    void setChildVisible(const char* name, bool visible);
    void listenToDialogClose(const std::shared_ptr<Dialog>& dialog);
    void stopListeningToDialogs();
    void stopListeningToName();
    bool takeHome(const PetPtr& pet);
    // The skill choice after an evolution, while one is still to be made; else the card redraws.
    void openSkillChoiceAfterEvolution(const PetPtr& pet);
    // A callback of a dialog this card opened, reaching it only while it is alive.
    std::function<void(const std::vector<rt::Value>&)> answerTo(void (PetInfoDialog::*handler)(int32_t));

    // ---- training (PetInfoDialogTraining.cpp) ----
    void startTrainAnimation();
    void stopTrainAnimation();
    void updateTrainAnimation();
    void onEnterFrame(rt::Event& event);
    void showChangeInLevel(const game::vo::PreviousPetStatsVO& prev);
    void showChangeInLevelAnimation(rt::Event& event);
    void cleanupFloatingText();

    PetPtr m_PetInfo;
    std::shared_ptr<engine::Tile> m_ParentHabitat;
    int32_t m_HabitatSlot = -1;
    int32_t m_FrameCounter = 0;
    int32_t m_CurrentPetPosition = -1;
    std::vector<PetPtr> m_AllHabitatPets;
    int32_t m_DialogType = kPetInfoTypeNormal;
    std::shared_ptr<ButtonElement> m_SellButton;
    std::shared_ptr<ButtonElement> m_PlaceButton;
    std::shared_ptr<ButtonElement> m_CrystalizeButton;
    std::shared_ptr<ButtonElement> m_TrainButton;
    std::shared_ptr<ButtonElement> m_EvolveButton;
    std::shared_ptr<UpgradeStar> m_UpgradeStar;
    std::shared_ptr<ButtonElement> m_LeftArrow;
    std::shared_ptr<ButtonElement> m_RightArrow;
    std::shared_ptr<ButtonElement> m_RenameButton;
    std::shared_ptr<ButtonElement> m_MoreInfoButton;
    std::shared_ptr<ButtonElement> m_LevelToMaxButton;
    std::shared_ptr<ButtonElement> m_ShareButton;
    std::shared_ptr<TalismanPetButton> m_TalismanButton;
    std::shared_ptr<HudText> m_PetAttack;
    std::shared_ptr<HudText> m_PetDefense;
    std::shared_ptr<HudText> m_PetSpeed;
    std::shared_ptr<HudText> m_PetHealth;
    std::shared_ptr<HudText> m_PetDps;
    std::shared_ptr<HudText> m_PetLevel;
    std::shared_ptr<HudText> m_PetLunarGain;
    std::shared_ptr<BasicFillBar> m_ExperienceFillBar;
    std::array<std::shared_ptr<rt::TextField>, 3> m_FloatingText;
    bool m_EvolveMode = false;
    bool m_WaitForEvolveResponse = false;
    bool m_TrainAnimationRunning = false;
    int32_t m_TrainAnimationCounter = 0;
    int32_t kSingleTrainTime = 5;
    int32_t m_TrainAnimationProgress = 0;
    game::vo::PreviousPetStatsVO m_PrevStats;
    RuneDictionary m_RunesNeededToEvolve;
    int32_t m_TotalStargemCost = 0;
    int32_t m_LunarNeeded = 0;
    bool m_CanSeeTalismans = false;
    int32_t m_TotalStargemCostToMax = 0;
    int32_t m_TotalLunarCostToMax = 0;

    // What the card listens to on others, each removed by its handler or at clean-up.
    bool m_ListeningToEnterFrame = false;
    bool m_ListeningToFloating = false;
    std::vector<std::weak_ptr<Dialog>> m_WatchedDialogs;
    PetPtr m_RenamedPet;
};

} // namespace game::hud::dialog
