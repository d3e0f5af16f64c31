#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/buildings/EconomyServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Pet;
class Tile;
} // namespace engine
namespace rt {
class Event;
}

namespace game::hud {

class ButtonElement;
class HudText;
class PetListVerticalCenterLight;

namespace dialog {

// The fusion building's screen: the base pet picked on the left, a feeder of
// its species on the right (the feeder list follows the base), the base's
// attack, defence and health with what the feeder adds and the fusion's
// time. Fusing asks (first a warning when the base's crystal enhancement is
// not full), then the feeder's portrait rises into the base's for a second
// and the job is booked; meanwhile nothing can be pressed and the back key
// is ignored. As the economy's dialog it is closed by a booking that worked;
// after a refused booking it closes itself once the refusal is shown.
class FusePetsTogetherDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(FusePetsTogetherDialog)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetList = std::vector<PetPtr>;

    static constexpr double kFusionDanceDistance = 220;
    static constexpr double kFusionDanceSpeed = 10;
    static constexpr double kFusionDanceFriction = 0.98;
    static constexpr int32_t kTutorialFusion = 275;
    static constexpr int32_t kTutorialLowFeeder = 4;
    static constexpr int32_t kLowFeederLevel = 24;

    explicit FusePetsTogetherDialog(TilePtr fusion);
    ~FusePetsTogetherDialog() override;

    // ---- the economy's view ----
    void close() override { Dialog::close(); }
    void updateDisplay() override { HudElement::updateDisplay(); }

    void onAndroidBackButton() override;
    void checkNewSelections();
    void onFuseClick();
    void onInfoClick();
    void onFilterClickLeft();
    void updateListFromFilterLeft(uint32_t elementFilter, uint32_t rarityFilter);
    void doubleCheckPlayer(int32_t answer);
    void startTheFusionDance(int32_t answer);

    // ---- what tests and tools read ----
    const PetPtr& basePet() const { return m_LeftPet; }
    const PetPtr& feederPet() const { return m_RightPet; }
    const std::shared_ptr<PetListVerticalCenterLight>& baseList() const { return m_BasePetCollection; }
    const std::shared_ptr<PetListVerticalCenterLight>& feederList() const { return m_FeederPetCollection; }
    const std::shared_ptr<HudElement>& feederPortrait() const { return m_FeederPetPortrait; }
    bool dancing() const { return m_Dancing; }
    int32_t danceSteps() const { return m_FusionDanceSteps; }

protected:
    void constructed() override;
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagFullScreenDialog | kDialogFlagNeverHide | kDialogFlagAlwaysInBack;
    }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();
    void onFinishScroll(rt::Event& event);
    void theFusionDance(rt::Event& event);
    void listenToDance(bool on);
    void updatePetShownStats();
    void askFusion(const char* title, const char* text, bool sound, bool warning);
    void bindPortrait(const std::shared_ptr<HudElement>& portrait, const PetPtr& pet);
    PetList sortedFeeders(const PetPtr& base) const;
    void enableLists(bool enabled);

    TilePtr m_ParentFusionCore;
    uint32_t m_RarityFilterLeft = 0;
    uint32_t m_ElementFilterLeft = 0;
    int32_t m_FusionDanceSteps = 0;
    std::shared_ptr<ButtonElement> m_FuseTogetherButton;
    std::shared_ptr<HudElement> m_BasePetPortrait;
    std::shared_ptr<HudElement> m_FeederPetPortrait;
    std::shared_ptr<HudText> m_FuseTimer;
    std::shared_ptr<PetListVerticalCenterLight> m_BasePetCollection;
    std::shared_ptr<PetListVerticalCenterLight> m_FeederPetCollection;
    PetPtr m_LeftPet;
    PetPtr m_RightPet;
    std::shared_ptr<ButtonElement> m_FilterButtonLeft;
    bool m_Dancing = false;
    bool m_ScrollHeard = false;
};

} // namespace dialog
} // namespace game::hud
