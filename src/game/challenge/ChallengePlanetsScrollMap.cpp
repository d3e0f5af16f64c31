/*
 * Builds a scrolling map of planet tiles over several frames, then handles its taps and refreshes.
 * The constructor places the background and waits for the HUD transition event, whose handler sets
 * up the grid. From then on each frame builds one slice of cells, and every cell becomes a tile
 * that reports back after its first rendering. Layout runs once, when the grid is finished and the
 * number of reports equals the number of tiles. After that the minute timer refreshes cooldowns,
 * and disposal hands the shared background back in its plain state.
 */
#include "game/challenge/ChallengePlanetsScrollMap.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/objects/DisposableImage.h"
#include "engine/util/Rand.h"
#include "game/challenge/ChallengeGrid.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "managers/assets/UIManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <utility>

namespace game::challenge {

namespace {

constexpr double kChallengeMapStarBgRotation = -1.57;

// A global scale that is NaN, infinite, zero or negative is replaced by 1, so the background and
// the measured cells cannot collapse or flip because of it.
double challengeMapScale() {
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

} // namespace

// The lambda reads m_LastPlanet each time it is called, so the policy follows the tile marked most
// recently. It must not be called during base construction, because the members do not exist yet.
ChallengePlanetsScrollMap::ChallengePlanetsScrollMap(std::shared_ptr<managers::ChallengeMap> map,
                                                     PlanetPtr returnTo, int32_t showPlanetInfo)
    : PlanetScrollMap(std::make_unique<maps::HorizontalPlanetScrollPolicy>(
          [this]() -> const gpu2d::display::DisplayObject* { return m_LastPlanet.get(); })),
      m_ChallengeMap(std::move(map)), m_ReturnToPlanet(std::move(returnTo)),
      m_ShowPlanetInfo(showPlanetInfo) {
    if (auto background = managers::CampaignManager::getBackground()) {
        const double scale = challengeMapScale();
        background->setName(std::string(kBackgroundName));
        background->setScaleX(scale);
        background->setScaleY(scale);
        background->setRotation(kChallengeMapStarBgRotation);
        // Mirrors the background horizontally: a scale of 2 ends as -2 across and 2 down. The
        // positive scale set above first clears any sign left on this shared object, so the flip
        // cannot cancel itself out.
        background->setScaleX(-background->scaleX());
        background->setX(0);
        background->setY(ChallengeHudState::s_StarBgStartingMarker);
        m_StarBg = background;
        addChild(background);
    }
    if (rt::NativeStage* native = stage()) {
        native->addEventListener(hud::HudManager::kFinishHudTransition,
                                 rt::bind(this, &ChallengePlanetsScrollMap::createNewPlanets));
        m_ListensForTransition = true;
    }
    if (const auto& timer = managers::TimeManager::minuteTimer()) {
        timer->addEventListener(rt::Event::kTimer, rt::bind(this, &ChallengePlanetsScrollMap::onTimer));
        m_ListensForTimer = true;
    }
}

ChallengePlanetsScrollMap::~ChallengePlanetsScrollMap() {
    stopListening();
}

// Each flag records that a listener was really added, so a listener that was never registered is
// not removed. Clearing the flags makes a second call do nothing, which matters because both
// dispose and the destructor come here. Removal relies on rt::bind identifying the same object and
// method as at registration.
void ChallengePlanetsScrollMap::stopListening() {
    rt::NativeStage* native = stage();
    if (m_ListensForFrames && native)
        native->removeEventListener(rt::Event::kEnterFrame,
                                    rt::bind(this, &ChallengePlanetsScrollMap::createPlanetsOverTime));
    if (m_ListensForTransition && native)
        native->removeEventListener(hud::HudManager::kFinishHudTransition,
                                    rt::bind(this, &ChallengePlanetsScrollMap::createNewPlanets));
    if (m_ListensForTimer) {
        if (const auto& timer = managers::TimeManager::minuteTimer())
            timer->removeEventListener(rt::Event::kTimer,
                                       rt::bind(this, &ChallengePlanetsScrollMap::onTimer));
    }
    m_ListensForFrames = m_ListensForTransition = m_ListensForTimer = false;
}

// Runs once: it removes its own listener first, and an existing grid stops a second build from
// replacing tiles that are already loading.
void ChallengePlanetsScrollMap::createNewPlanets(rt::Event&) {
    rt::NativeStage* native = stage();
    if (m_ListensForTransition && native)
        native->removeEventListener(hud::HudManager::kFinishHudTransition,
                                    rt::bind(this, &ChallengePlanetsScrollMap::createNewPlanets));
    m_ListensForTransition = false;
    if (m_Disposed || m_Grid)
        return;
    hud::HudManager::startLoading(kLoadingKey, true);
    m_LoadedPlanets.clear();
    m_FinishedCreatingPlanets = false;
    if (!m_ChallengeMap)
        return;
    m_Planets = m_ChallengeMap->getPlanets();
    m_LoadedPlanetsCounter = 0;
    const double scale = challengeMapScale();
    m_TestCellHeight = 0;
    m_TestCellWidth = 0;
    // The cell size is read from two marker children of the empty hex symbol and scaled like the
    // background. A topRight marker at x 80 with scale 1.5 gives a width of 120; a missing symbol
    // or marker leaves that dimension at 0.
    if (auto hex = art::ArtLibrary::create(ChallengePlanetSprite::kEmptyHexSymbol)) {
        if (auto bottomRight = hex->getChildByName("bottomRight"))
            m_TestCellHeight = bottomRight->y() * scale;
        if (auto topRight = hex->getChildByName("topRight"))
            m_TestCellWidth = topRight->x() * scale;
    }
    ChallengeGrid::Geometry geometry;
    geometry.marker = ChallengeHudState::s_StarBgStartingMarker;
    geometry.bottom = geometry.marker + (m_StarBg ? m_StarBg->height() : 0);
    geometry.cellWidth = m_TestCellWidth;
    geometry.cellHeight = m_TestCellHeight;
    geometry.stageWidth = stageWidth();
    m_Rand = std::make_shared<engine::Rand>(m_ChallengeMap->getRandomSeed(),
                                            engine::Rand::kRandSeedInitializeSpin);
    m_Grid = std::make_unique<ChallengeGrid>([rand = m_Rand] { return rand->random(); },
                                             static_cast<int32_t>(m_Planets.size()), geometry);
    // Turns one grid cell into a tile. An index outside the planet list means an empty hex: with 3
    // planets, 0 to 2 pick a planet, while -1 or 3 pass null.
    m_Grid->setOnCell([this](const ChallengeGridCell& cell) {
        PlanetPtr planet;
        if (cell.planet >= 0 && static_cast<size_t>(cell.planet) < m_Planets.size())
            planet = m_Planets[static_cast<size_t>(cell.planet)];
        // If the first rendering completes inside create, the counter rises before the tile is in
        // the list. onLoadPlanet therefore ignores matching numbers until the grid is finished.
        auto tile = ChallengePlanetSprite::create(planet, [this] { onLoadPlanet(); });
        tile->setX(cell.x);
        tile->setY(cell.y);
        m_LoadedPlanets.push_back(tile);
        // Planet cells, and finally every cell of the last column, define the scroll end.
        if (planet || !cell.draw)
            m_LastPlanet = tile;
    });
    if (native) {
        native->addEventListener(rt::Event::kEnterFrame,
                                 rt::bind(this, &ChallengePlanetsScrollMap::createPlanetsOverTime));
        m_ListensForFrames = true;
    }
}

// Has two phases: one slice per frame until buildSlice returns true, then polling of the tiles
// until the layout is done.
void ChallengePlanetsScrollMap::createPlanetsOverTime(rt::Event&) {
    if (!m_Grid || m_Disposed)
        return;
    if (m_FinishedCreatingPlanets) {
        // Waiting for the cells' first rendering: art or records that take
        // too long are given up, so the layout is never held for ever.
        for (size_t index = 0; index < m_LoadedPlanets.size() && !m_LaidOut; ++index)
            m_LoadedPlanets[index]->checkWait();
        // checkWait can complete the last outstanding tile and so run initPlanets inside the loop.
        // The listener is also dropped here when the layout was triggered between frames.
        if (m_LaidOut)
            stopFrames();
        return;
    }
    if (!m_Grid->buildSlice())
        return;
    m_FinishedCreatingPlanets = true;
    // Tiles that reported before the last slice could not start the layout, so the count is
    // compared once more here. With 40 tiles and 40 reports the layout starts now; with 38, the
    // last of the two remaining reports starts it through onLoadPlanet.
    if (m_LoadedPlanetsCounter == static_cast<int32_t>(m_LoadedPlanets.size())) {
        stopFrames();
        initPlanets();
    }
}

void ChallengePlanetsScrollMap::stopFrames() {
    if (m_ListensForFrames) {
        if (rt::NativeStage* native = stage())
            native->removeEventListener(rt::Event::kEnterFrame,
                                        rt::bind(this, &ChallengePlanetsScrollMap::createPlanetsOverTime));
        m_ListensForFrames = false;
    }
}

void ChallengePlanetsScrollMap::onLoadPlanet() {
    ++m_LoadedPlanetsCounter;
    if (m_FinishedCreatingPlanets && m_LoadedPlanetsCounter == static_cast<int32_t>(m_LoadedPlanets.size())) {
        hud::HudManager::unlockTransitionHudElements(kUnlockKey);
        initPlanets();
    }
}

void ChallengePlanetsScrollMap::initPlanets() {
    if (m_LaidOut || m_Disposed)
        return;
    m_LaidOut = true;
    m_DeltaPosition = rt::Point(0, 0);
    // The capture sound needs a planet to return to whose defender is now the viewer.
    if (m_ReturnToPlanet && m_ShowPlanetInfo == 2 &&
        m_ReturnToPlanet->getDefendingPlayerId() == ChallengePlanetSprite::viewer().playerId) {
        managers::SoundManager::play(kCapturedSound);
        m_PlayedSounds.emplace_back(kCapturedSound);
    }
    // Inserting at index 1 keeps the background at the bottom and puts each new tile beneath the
    // earlier ones: tiles A, B, C end up as background, C, B, A.
    for (const TilePtr& tile : m_LoadedPlanets)
        addChildAt(tile, numChildren() > 0 ? 1 : 0);
    setFinalObjects();
    createClickRectangle();
    m_InitialObjectPosition = m_ScrollObjectRelativePosition = m_StarBg ? m_StarBg->x() : 0;
    if (m_ShowPlanetInfo == 1 &&
        managers::DialogManager::getDialogByType<hud::dialog::ChallengePlanetInfoDialog>())
        disable();
    else
        enable();
    // Ends the loading state that createNewPlanets began under the same key.
    hud::HudManager::doneLoading(kLoadingKey);
    if (m_ReturnToPlanet)
        scrollToPlanet(m_ReturnToPlanet);
}

void ChallengePlanetsScrollMap::updateDisplay() {
    updatePlanets();
}

// Rebuilds both shared totals from zero, using the state each tile was rendered with. Holder 0 is
// skipped before the comparison, so a viewer whose alliance is 0 does not count unheld planets as
// its own. For viewer alliance 7 and holders 7, 0, 9, 7 the result is 2 own and 1 enemy.
void ChallengePlanetsScrollMap::updatePlanets() {
    ChallengeHudState::s_EnemyAlliancePlanets = 0;
    ChallengeHudState::s_MyAlliancePlanets = 0;
    const double own = ChallengePlanetSprite::viewer().allianceId;
    for (const TilePtr& tile : m_LoadedPlanets) {
        if (!tile->m_ChallengePlanet)
            continue;
        tile->updateDisplay();
        if (!tile->m_ChallengePlanetStateAtRender)
            continue;
        const int32_t alliance = tile->m_ChallengePlanetStateAtRender->m_DefendingAllianceId;
        if (alliance == 0)
            continue;
        if (alliance == own)
            ++ChallengeHudState::s_MyAlliancePlanets;
        else
            ++ChallengeHudState::s_EnemyAlliancePlanets;
    }
}

void ChallengePlanetsScrollMap::onTimer(rt::Event&) {
    // Once the frame listener is gone, this is where tiles that are rendering again get their
    // waiting time checked. The index is tested against the current size at each step, so the loop
    // holds no iterator across the callbacks.
    for (size_t index = 0; index < m_LoadedPlanets.size(); ++index)
        m_LoadedPlanets[index]->checkWait();
    // Cooldowns are refreshed only after every tile has reported its first rendering. The empty
    // test is needed because 0 reports for 0 tiles would also match.
    if (m_LoadedPlanets.empty() || m_LoadedPlanetsCounter != static_cast<int32_t>(m_LoadedPlanets.size()))
        return;
    for (const TilePtr& tile : m_LoadedPlanets)
        tile->updateCooldownTimer();
}

// Matches by pointer identity, so a different object describing the same planet is not found and
// the map stays where it is.
void ChallengePlanetsScrollMap::scrollToPlanet(const PlanetPtr& planet) {
    for (const TilePtr& tile : m_LoadedPlanets) {
        if (tile->m_ChallengePlanet && tile->m_ChallengePlanet == planet) {
            scrollToObject(tile.get());
            return;
        }
    }
}

// Only the map's own offset is removed, so the result assumes that neither the map nor its parents
// are scaled. With the map at x -300, a tap at 100 becomes 400 and hits a tile at 380 whose area
// starts at -10 and is 60 wide (370 to 430). Where areas overlap, the tile created first wins.
ChallengePlanetsScrollMap::TilePtr ChallengePlanetsScrollMap::tileAt(double stageX, double stageY) const {
    const double localX = stageX - x();
    const double localY = stageY - y();
    for (const TilePtr& tile : m_LoadedPlanets) {
        if (!tile->m_ChallengePlanet || !tile->m_PlanetRectangle)
            continue;
        const rt::Rectangle& r = tile->m_PlanetRectangle->m_ClickArea;
        const double left = tile->x() + r.x;
        const double top = tile->y() + r.y;
        // Every edge belongs to the rectangle.
        if (left <= localX && localX <= left + r.width && top <= localY && localY <= top + r.height)
            return tile;
    }
    return nullptr;
}

// Takes the position from the native stage, not from the event. Empty hexes yield no tile, so
// tapping them opens nothing and plays no sound.
void ChallengePlanetsScrollMap::onClick(rt::Event&) {
    const rt::NativeStage* native = stage();
    if (!native)
        return;
    const TilePtr tile = tileAt(native->mouseX(), native->mouseY());
    if (!tile)
        return;
    hud::HudServices::get().viewChallengePlanet(tile->m_ChallengePlanet, true);
    const int32_t sound = managers::UIManager::getDefaultButtonSound();
    managers::SoundManager::playById(sound);
    m_PlayedSounds.push_back(std::to_string(sound));
}

void ChallengePlanetsScrollMap::dispose() {
    if (m_Disposed)
        return;
    // Set before the teardown so that a late tile report reaching initPlanets is turned away.
    m_Disposed = true;
    stopListening();
    if (auto background = getChildByName(kBackgroundName)) {
        removeChild(background.get());
        // The campaign manager hands out this same object again, so its transform is reset for the
        // next user. A background the manager no longer returns is just removed.
        if (background == managers::CampaignManager::getBackground()) {
            background->setX(0);
            background->setY(0);
            background->setScaleX(1);
            background->setScaleY(1);
            background->setRotation(0);
        }
    }
    disable();
    // Tiles become children only during layout, so a map closed earlier must dispose them through
    // its own list.
    for (const TilePtr& tile : m_LoadedPlanets)
        tile->dispose();
    PlanetScrollMap::dispose();
}

} // namespace game::challenge
