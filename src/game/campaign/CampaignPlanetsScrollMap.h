#pragma once

#include "game/maps/PlanetScrollMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class CampaignPlanetTag;
}

namespace game::campaign {

class CampaignPlanetSprite;

// The campaign map: every campaign planet's panel on a vertical star field.
// The panels are made once for the whole run (preloadPlanets) and reused by
// each map the campaign screen opens; a tap on an open planet asks the
// campaign service to show it and freezes the map until "NoBattleSelected".
class CampaignPlanetsScrollMap : public maps::PlanetScrollMap {
public:
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;

    static constexpr const char* kEventNoBattleSelected = "NoBattleSelected";
    static constexpr double kStarBgOffsetY = -20;
    static constexpr double kStarBgScale = 1.2;
    static constexpr int32_t kTargetFirstCampaignPlanetId = 386;
    static constexpr const char* kTargetFirstCampaignPlanet = "first campaign planet";

    // ---- the panels of the run ----
    static void preloadPlanets();
    static void reloadSelectedPlanet(const PlanetPtr& tag);
    static void reloadAllPlanets();
    // Forgets every panel (tests, tools).
    static void reset();

    static inline std::vector<std::shared_ptr<CampaignPlanetSprite>> s_PreloadedMaps;
    static inline PlanetPtr s_LastUnlockedPlanet;
    static inline int32_t s_ExternalLoadedPlanetsCounter = 0;
    static inline double s_PlanetMapInfoHeight = 0;
    // The campaign HUD's press area; unset: the whole stage.
    static inline std::optional<rt::Rectangle> s_PvePlanetClickArea;

    // ---- one map ----
    CampaignPlanetsScrollMap(PlanetPtr returnTo, bool returnedFromBossBattle);
    ~CampaignPlanetsScrollMap() override;

    void initPlanets();
    void cleanupPlanets();
    void scrollToPlanet(const PlanetPtr& tag);
    void enableScrolling(rt::Event& event);
    // The planet whose tap rectangle holds the stage point, the earlier panel
    // first; null when none does.
    PlanetPtr planetAt(double stageX, double stageY) const;
    // Where the planet's first tap rectangle is on the stage now; nothing
    // while its panel is not drawn (its art has not arrived).
    std::optional<rt::Rectangle> planetArea(const engine::CampaignPlanetTag& tag) const;
    // Whether a press there starts a tap on the map (inside its press area).
    bool acceptsPressAt(double stageX, double stageY) const;

    PlanetPtr m_ReturnToPlanet;
    bool m_ReturnedFromBossBattle = false;

protected:
    void onClick(rt::Event& event) override;

private:
    rt::Rectangle stageRectangle(const rt::Rectangle& clickArea) const;
    static void createNewPlanets();
    static double sortPlanetTagsByY(const engine::CampaignPlanetTag& a, const engine::CampaignPlanetTag& b);
    void listenForNoBattleSelected();
    void stopListeningForNoBattleSelected();

    bool m_ListensForNoBattle = false;
};

} // namespace game::campaign
