#pragma once

#include "game/hud/HudElement.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class LootTag;
} // namespace engine
namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class MouseEvent;
class Sprite;
} // namespace rt

namespace game::hud {

class ButtonElement;
class MissionPlanet;

// An opened planet of the campaign: its art in large, one MissionPlanet per
// battle at its place on the planet, the selected mission's stars, runes and
// third-star time, and the start and leave buttons. Leaving sends
// "NoBattleSelected" on the native stage, which gives the planet map its
// touches back.
class MissionMap : public HudElement {
    RT_DECLARE_CLASS(MissionMap)
public:
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;
    using BattlePtr = std::shared_ptr<engine::CampaignBattleTag>;

    static constexpr double kFailureInX = 260;
    static constexpr double kFailureInY = 271;
    static constexpr std::string_view kEventTypeNoBattleSelected = "NoBattleSelected";
    static constexpr std::string_view kStartBattleTarget = "first campaign start battle";
    static constexpr int32_t kDialogShipUpgradeNeeded = 381;
    static constexpr int kRuneCount = 6;
    static constexpr double kRuneSpacing = 69;

    MissionMap(DisplayPtr display, HudElement* parent);
    ~MissionMap() override;

    void showPlanet(const PlanetPtr& planet, const BattlePtr& battle);
    void hide();
    void showSelectedMission(int32_t battleId, MissionPlanet* button);
    void onAndroidBackButton();

    std::string missionName() const;
    std::string missionPlanetName() const;
    std::string getPlanetFuelCost() const;
    std::string totalStars() const;

    bool isShown() const;
    const PlanetPtr& selectedPlanet() const { return m_SelectedPlanet; }
    int32_t selectedMissionId() const { return m_SelectedMissionId; }
    MissionPlanet* selectedMission() const { return m_SelectedMission; }
    const std::shared_ptr<ButtonElement>& startBattleButton() const { return m_StartBattleButton; }
    const std::shared_ptr<ButtonElement>& leavePlanetButton() const { return m_LeavePlanetButton; }
    // The mission buttons in battle order.
    std::vector<std::shared_ptr<MissionPlanet>> missionButtons() const;
    // The rating of a battle of the planet shown; -1 without a record.
    int32_t ratingOf(int32_t battleId) const;
    // The rune bound to icon `index` (0 to 5) while it shows, else null.
    std::shared_ptr<engine::LootTag> shownRune(int index) const;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    // The fuel dialog's answer; it bought any fuel itself before answering.
    void onReturnFromPurchaseFuel(int32_t result);

private:
    void initButtons();
    void updateStars();
    void resetRuneIcons();
    void showRunesForBattle();
    void findLastImcompleteMission();
    void startMissionBattle(rt::MouseEvent& event);
    void openPreBattle();
    void returnToPlanetMap(rt::MouseEvent& event);
    // Leaves the planet shown: buttons, clip, bindings; "NoBattleSelected" only when asked.
    void leavePlanet(bool announce);
    void removeMissionButtons();
    std::shared_ptr<rt::Sprite> createPlanetSprite(const engine::CampaignPlanetTag& planet);
    void spriteLoadComplete(const std::shared_ptr<rt::Sprite>& sprite);
    void unloadPlanetClip();
    rt::DisplayObjectContainer* planetParent() const;
    BattlePtr selectedBattle() const;
    std::shared_ptr<rt::DisplayObject> artChild(std::string_view name) const;

    PlanetPtr m_SelectedPlanet;
    int32_t m_SelectedMissionId = 0;
    MissionPlanet* m_SelectedMission = nullptr;
    std::shared_ptr<ButtonElement> m_StartBattleButton;
    std::shared_ptr<ButtonElement> m_LeavePlanetButton;
    std::shared_ptr<rt::MovieClip> m_ZoomPlanetClip;
    // Bumped on every leave, so a clip that arrives for a planet left is dropped.
    uint64_t m_PlanetGeneration = 0;
};

} // namespace game::hud
