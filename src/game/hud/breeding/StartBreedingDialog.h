#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "utils/RollTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud {

class BasicFillBar;
class ButtonElement;
class HudText;
class PetListVerticalCenterSelect;

namespace dialog {

// The breeding building's screen: two side-by-side lists of the habitat pets
// that can breed ("selectorLeft", "selectorRight", rarer first), and for the
// pair they centre the breeding time, the chance of each offspring rarity as
// a coloured bar and the offspring elements the pair can give (one not yet
// obtained from this pair of parent elements shows as the mystery element).
// Start schedules the breeding job (the egg is rolled then), pops the newest
// recent pair and closes; a refused job is shown to the player, and the
// dialog closes and pops the pair all the same (nothing was paid).
class StartBreedingDialog : public Dialog {
    RT_DECLARE_CLASS(StartBreedingDialog)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr int kMaxElementsFromBreeding = 4;
    static constexpr uint32_t kBarColorDefault = 0x9999CC;
    // "petStatusOverrider": the badges leave out defending and tournaments.
    static constexpr int32_t kStatusOverrider = 8;

    explicit StartBreedingDialog(TilePtr breeder);

    // The bar colour of an offspring rarity (by its stored name).
    static uint32_t getBarColorFromRarity(int32_t rarityId);
    // The percent chance a built table's draw lands on the entry at `position`:
    // its band between the thresholds, which is the stored chance except where
    // the chances do not add up to 100 (the most likely entry takes the rest).
    static double drawChance(const utils::RollTable& table, size_t position);
    // The habitat pets that can breed, rarer first, equal rarities by species id.
    static std::vector<PetPtr> breedingCandidates();

    void checkNewSelection();
    void checkPetsSelected();
    void initiateBreed(int32_t answer);
    void updateListFromFilterLeft(uint32_t elementFilter, uint32_t rarityFilter);
    void updateListFromFilterRight(uint32_t elementFilter, uint32_t rarityFilter);

    // ---- what tests and tools read ----
    bool isReady() const { return m_Ready; }
    const TilePtr& breeder() const { return m_TileHold; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    const std::shared_ptr<ButtonElement>& filterButtonLeft() const { return m_FilterButtonLeft; }
    const std::shared_ptr<ButtonElement>& filterButtonRight() const { return m_FilterButtonRight; }
    const std::shared_ptr<HudText>& breedTimeText() const { return m_BreedTimeText; }
    const std::vector<std::shared_ptr<HudText>>& rarityTexts() const { return m_AllRarityText; }
    const std::vector<std::shared_ptr<BasicFillBar>>& rarityBars() const { return m_AllRarityBars; }
    // The centred pet of a list ("selectorLeft", "selectorRight"); null when none.
    PetPtr selectedPet(const char* selector) const;
    std::shared_ptr<PetListVerticalCenterSelect> selector(const char* name) const;
    uint32_t elementFilterLeft() const { return m_ElementFilterLeft; }
    uint32_t rarityFilterLeft() const { return m_RarityFilterLeft; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagFullScreenDialog; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initDisplay();
    void onStartClick(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);
    void onFilterClick(bool left);
    void onNewCenterSelected(rt::Event& event);
    void listenToSelectors(bool on);

    uint32_t m_RarityFilterLeft = 0;
    uint32_t m_ElementFilterLeft = 0;
    uint32_t m_RarityFilterRight = 0;
    uint32_t m_ElementFilterRight = 0;
    bool m_Ready = false;
    TilePtr m_TileHold;
    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<HudText> m_BreedTimeText;
    std::vector<std::shared_ptr<HudText>> m_AllRarityText;
    std::vector<std::shared_ptr<BasicFillBar>> m_AllRarityBars;
    std::shared_ptr<ButtonElement> m_FilterButtonLeft;
    std::shared_ptr<ButtonElement> m_FilterButtonRight;
    bool m_StartTarget = false;
    bool m_SelectorsHeard = false;
};

// Asked before a running breeding is cancelled; answers (result, tile).
class ConfirmationDialogCancelBreed : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogCancelBreed)
public:
    ConfirmationDialogCancelBreed(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void sendCallBackInternal() override;
};

} // namespace dialog
} // namespace game::hud
