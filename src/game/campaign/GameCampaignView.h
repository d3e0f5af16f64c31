#pragma once

#include "managers/combat/CampaignView.h"

namespace game::campaign {

// The campaign service's view of the running game: the game mode and its
// loading through Game, display layers through engine::Display, the native
// stage's width, the level music, dialog flushing, and the planet map
// (CampaignPlanetsScrollMap) and the campaign HUD (CampaignHud), which
// it creates, asks, opens planets on and closes.
class GameCampaignView : public managers::CampaignView {
public:
    bool isLoading() override;
    int32_t gameMode() override;
    void setGameMode(int32_t mode) override;
    void startLevelMusic() override;
    double nativeStageWidth() override;
    void flushDialogs(uint32_t flags) override;
    bool dialogIsCovered(const Handle& dialog) override;
    void closeDialog(const Handle& dialog) override;

    Handle campaignHud(const PlanetPtr& planet, const BattlePtr& battle, bool firstTimeBossDefeated) override;
    void showZoomedPlanet(const Handle& hud, const PlanetPtr& planet, const BattlePtr& battle) override;
    bool getMissionMapActive(const Handle& hud) override;
    void startMapWithPartySelect(const Handle& hud) override;
    // The raid search dialog.
    void pvpPreBattleDialog() override;
    // 0 until a campaign HUD has measured the planet map's touch area.
    double pvePlanetStartHeight() override;

    Handle createPlanetMap(const PlanetPtr& planet, bool firstTimeBossDefeated) override;
    void addToLayer(std::string_view layer, const Handle& display, double x, double y) override;
    void initPlanets(const Handle& map) override;
    void enablePlanets(const Handle& map) override;
    void disablePlanets(const Handle& map) override;
    void cleanupPlanets(const Handle& map) override;
    void preloadPlanets() override;
    // The campaign's lessons (fuel, breeding party, total control).
    void unlockNextChallengeDifficultyDialog(const std::shared_ptr<managers::vo::TournamentTag>& tournament,
                                             int32_t difficulty) override;

    void showTutorialDialog(int32_t dialogId) override;
    void setTutorialDialogViewed(int32_t dialogId) override;
    // A chat line's title: the line is a HUD element, its parts children named in it.
    double childY(const Handle& element, std::string_view child) override;
    void setChildY(const Handle& element, std::string_view child, double y) override;
    double childHeight(const Handle& element, std::string_view child) override;
    void setChildText(const Handle& element, std::string_view child, std::string_view text) override;
    void setChildColor(const Handle& element, std::string_view child, uint32_t color) override;
    void setChildVisible(const Handle& element, std::string_view child, bool visible) override;
    // The line's "ModalBackgroundMC".
    void setBackgroundColorTransform(const Handle& element, const rt::ColorTransform& transform) override;
};

} // namespace game::campaign
