#pragma once

#include "game/hud/dialog/Dialog.h"

#include <limits>
#include <memory>
#include <string>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine

namespace rt {
class DisplayObjectContainer;
}

namespace game::hud {
class HudText;
class MissionMap;
} // namespace game::hud

namespace game::hud::dialog {

// The campaign's frame over the planet map: the star total and medals, the
// planet map's touch area (measured once from the art's
// "pvePlanetsScrollArea" marker), the mission map of an opened planet, and
// the attack, battle-log, party and back buttons. Built only by
// HudCreationManager::campaignHud; the campaign manager keeps it and closes it.
class CampaignHud : public Dialog {
    RT_DECLARE_CLASS(CampaignHud)
public:
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;
    using BattlePtr = std::shared_ptr<engine::CampaignBattleTag>;

    static constexpr std::string_view kMusic = "battle_selection";
    static constexpr std::string_view kMusicChannel = "level music";

    // Stage y of the top of the planet map's touch area; NaN until measured.
    static inline double s_PvePlanetStartHeight = std::numeric_limits<double>::quiet_NaN();
    // Forgets the measured touch area (tests).
    static void reset();
    // Measures the planet map's touch area from the art's marker unless a
    // screen did already, and takes the marker out of the art either way.
    static void setupPveClickRectangle(rt::DisplayObjectContainer* art);

    CampaignHud(PlanetPtr planet, BattlePtr battle, bool firstTimeBossDefeated);
    ~CampaignHud() override;

    std::string totalStars() const;
    bool getMissionMapActive() const;
    void showZoomedPlanet(const PlanetPtr& planet, const BattlePtr& battle);
    void startMapWithPartySelect();
    void battleSelectedFromPlanet();
    // Back from a zoomed planet without a battle: the planet list drags again.
    void nothingSelectedFromPlanet();
    void onAndroidBackButton() override;

    const std::shared_ptr<MissionMap>& missionMap() const { return m_MissionMap; }
    const std::shared_ptr<ButtonElement>& pvpAttackButton() const { return m_PvpAttackButton; }
    const std::shared_ptr<ButtonElement>& battleLogButton() const { return m_BattleLog; }
    const std::shared_ptr<ButtonElement>& createPartyButton() const { return m_CreatePartyButton; }
    const std::shared_ptr<ButtonElement>& cancelButton() const { return m_CancelButton; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagFullScreenDialog; }
    void createBackdrop() override;
    // The back button is found after the life cycle and leaves the campaign, not the dialog.
    void initClose() override {}
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void onGainedActive() override;
    void onLostActive() override;
    void cleanupInternal() override;

private:
    void onMouseClickAttackPvp();
    void startPvp();
    void onConfirm(int32_t result);
    void onBattleLogClick();
    void onCreatePartyClick();
    void onCreatePartyClose();
    void onCancelClick();

    PlanetPtr m_Planet;
    BattlePtr m_Battle;
    bool m_FirstTimeBossDefeated = false;
    std::shared_ptr<MissionMap> m_MissionMap;
    std::shared_ptr<ButtonElement> m_PvpAttackButton;
    std::shared_ptr<ButtonElement> m_BattleLog;
    std::shared_ptr<ButtonElement> m_CreatePartyButton;
    std::shared_ptr<ButtonElement> m_CancelButton;
    std::shared_ptr<HudText> m_PvpText;
    // The open party dialog and the listener that waits for it to close.
    std::weak_ptr<HudElement> m_PartyDialog;
    rt::EventListener m_PartyCloseListener;
};

} // namespace game::hud::dialog
