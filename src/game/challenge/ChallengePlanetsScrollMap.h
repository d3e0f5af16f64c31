#pragma once

#include "game/maps/PlanetScrollMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DisposableImage;
class Rand;
} // namespace engine
namespace managers {
class ChallengeMap;
class ChallengePlanet;
} // namespace managers

namespace game::challenge {

class ChallengeGrid;
class ChallengePlanetSprite;

// The alliance challenge's planets over a sideways-scrolling star field: a
// hex grid whose planet cells come from a generator seeded with the
// challenge id, so every client lays out the same map. The grid is built
// after the HUD's transition, a slice a frame; the view is laid out once
// every cell has rendered. A tap on a planet asks the alliance service to
// show it; the map counts each side's planets and refreshes the shields once
// a minute.
class ChallengePlanetsScrollMap : public maps::PlanetScrollMap {
public:
    using PlanetPtr = std::shared_ptr<managers::ChallengePlanet>;
    using TilePtr = std::shared_ptr<ChallengePlanetSprite>;

    static constexpr std::string_view kLoadingKey = "ChallengePlanetsScrollMap:createNewPlanets";
    static constexpr std::string_view kUnlockKey = "ChallengePlanetScrollMap.loadPlanets";
    static constexpr std::string_view kCapturedSound = "alliance_challenge_planetcaptured";

    ChallengePlanetsScrollMap(std::shared_ptr<managers::ChallengeMap> map, PlanetPtr returnTo,
                              int32_t showPlanetInfo);
    ~ChallengePlanetsScrollMap() override;

    void initPlanets();
    void updateDisplay();
    void updatePlanets();
    void scrollToPlanet(const PlanetPtr& planet);
    void dispose() override;

    // The stage listeners (public for tools that drive the view by hand).
    void createNewPlanets(rt::Event& event);
    void createPlanetsOverTime(rt::Event& event);
    void onTimer(rt::Event& event);

    // The first planet tile whose tap rectangle holds the stage point; null when none.
    TilePtr tileAt(double stageX, double stageY) const;

    bool isLaidOut() const { return m_LaidOut; }
    const ChallengeGrid* grid() const { return m_Grid.get(); }

    std::shared_ptr<managers::ChallengeMap> m_ChallengeMap;
    PlanetPtr m_ReturnToPlanet;
    int32_t m_ShowPlanetInfo = 0;
    std::vector<PlanetPtr> m_Planets;
    std::vector<TilePtr> m_LoadedPlanets;
    int32_t m_LoadedPlanetsCounter = 0;
    bool m_FinishedCreatingPlanets = false;
    TilePtr m_LastPlanet;
    std::shared_ptr<engine::DisposableImage> m_StarBg;
    double m_TestCellWidth = 0;
    double m_TestCellHeight = 0;
    // The sounds the view played, by name or by id, for tools and tests.
    std::vector<std::string> m_PlayedSounds;

protected:
    void onClick(rt::Event& event) override;

private:
    void onLoadPlanet();
    void stopListening();
    void stopFrames();

    std::unique_ptr<ChallengeGrid> m_Grid;
    std::shared_ptr<engine::Rand> m_Rand;
    bool m_ListensForTransition = false;
    bool m_ListensForFrames = false;
    bool m_ListensForTimer = false;
    bool m_LaidOut = false;
    bool m_Disposed = false;
};

} // namespace game::challenge
