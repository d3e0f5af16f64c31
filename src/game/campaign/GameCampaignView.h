#pragma once

#include "managers/combat/CampaignView.h"

namespace game::campaign {

// The campaign service's view of the running game: the game mode and its
// loading through Game, display layers through engine::Display, the native
// stage's width, the level music, dialog flushing, and the planet map
// (CampaignPlanetsScrollMap). The campaign HUD's members keep the default
// until the campaign HUD exists.
class GameCampaignView : public managers::CampaignView {
public:
    bool isLoading() override;
    int32_t gameMode() override;
    void setGameMode(int32_t mode) override;
    void startLevelMusic() override;
    double nativeStageWidth() override;
    void flushDialogs(uint32_t flags) override;

    Handle createPlanetMap(const PlanetPtr& planet, bool firstTimeBossDefeated) override;
    void addToLayer(std::string_view layer, const Handle& display, double x, double y) override;
    void initPlanets(const Handle& map) override;
    void enablePlanets(const Handle& map) override;
    void disablePlanets(const Handle& map) override;
    void cleanupPlanets(const Handle& map) override;
    void preloadPlanets() override;
    // The campaign's lessons (fuel, breeding party, total control).
    void showTutorialDialog(int32_t dialogId) override;
    void setTutorialDialogViewed(int32_t dialogId) override;
};

} // namespace game::campaign
