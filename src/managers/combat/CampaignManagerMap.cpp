// Showing and hiding the campaign map, and the star checksum that decides
// when the planet art must be prepared again.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/util/Crc.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/CampaignView.h"
#include "rt/app/Log.h"
#include "rt/geom/Matrix.h"
#include "rt/image/BitmapData.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers {

namespace {

constexpr std::string_view kCampaignManagerMapLog = "CampaignManager";

constexpr std::string_view kCampaignManagerMapBackgroundSymbol = "PveSpaceBackgroundData";

// The map's space picture is the art library's; without a loaded library
// (tools and tests that start no content) the map shows a plain dark field.
std::shared_ptr<rt::BitmapData> campaignManagerMapBackgroundBitmap() {
    const int width = CampaignManager::kBackgroundWidth;
    const int height = CampaignManager::kBackgroundHeight;
    const int tiles = CampaignManager::kBackgroundTiles;
    if (art::ArtLibrary::has(kCampaignManagerMapBackgroundSymbol)) {
        // Having the symbol does not guarantee a picture: if creating it returns null, control
        // falls through to the warning and the plain field, so the caller gets a field of the same
        // size either way.
        if (auto picture = art::ArtLibrary::createBitmapData(kCampaignManagerMapBackgroundSymbol, width, height)) {
            auto field = rt::BitmapData::create(width * tiles, height, false, 0xFF070B1E);
            for (int tile = 0; tile < tiles; ++tile) {
                const bool isMirrored = tile % 2 == 1;
                // Mirroring flips the picture to the left of its origin, so an odd tile is shifted
                // one width further. Tile 1 uses -1 as scale and 514 * 2 = 1028 as offset: column
                // x lands at 1028 - x and fills 514 to 1028, right after tile 0.
                const rt::Matrix placement(isMirrored ? -1 : 1, 0, 0, 1, width * (tile + (isMirrored ? 1 : 0)), 0);
                field->draw(*picture, placement);
            }
            return field;
        }
    }
    rt::Log::warning(kCampaignManagerMapLog, "the art library has no " +
                                                 std::string(kCampaignManagerMapBackgroundSymbol) +
                                                 "; the map shows a plain field");
    return rt::BitmapData::create(width * tiles, height, false, 0xFF070B1E);
}

} // namespace

// ---- the background ---------------------------------------------------------

void CampaignManager::makeBackground() {
    auto& current = state();
    // Start-up may run before any 2D context: the picture is then made at its first use.
    if (current.s_Background || !::gpu2d::core::Gpu2D::currentContext())
        return;
    current.s_Background =
        engine::Gpu2DUtils::fromBitmapData(campaignManagerMapBackgroundBitmap(), std::string("bgrPacked565"));
}

std::shared_ptr<engine::DisposableImage> CampaignManager::getBackground() {
    makeBackground();
    return state().s_Background;
}

// ---- the star checksum ------------------------------------------------------

uint32_t CampaignManager::calcMapStatusHash(CampaignPlayer& player) {
    std::vector<PlanetPtr> planets;
    for (const PlanetPtr& planet : state().m_PlanetTags) {
        if (planet)
            planets.push_back(planet);
    }
    // The checksum depends on the order in which values are added, so the planets are sorted by id
    // first; reordering the definitions then does not look like a change of stars. The sort works
    // on a copy and leaves the shared list in its own order.
    std::stable_sort(planets.begin(), planets.end(), [](const PlanetPtr& a, const PlanetPtr& b) {
        return engine::DefsTag::compareById(*a, *b) < 0;
    });
    uint32_t hash = 0;
    for (const PlanetPtr& planet : planets)
        hash = engine::Crc::crcAddData(hash, static_cast<uint32_t>(player.getStarRating(*planet)));
    return hash;
}

// Compares the checksum of the current stars with the stored one. The stored value starts at a
// fixed number rather than a computed one, so the first load normally differs and prepares the
// art. Later loads with unchanged stars return early.
void CampaignManager::onGameLoadComplete() {
    CampaignPlayer* player = CampaignPlayer::current();
    if (!player) {
        rt::Log::error(kCampaignManagerMapLog, "a game load completed without a main player");
        return;
    }
    const uint32_t hash = calcMapStatusHash(*player);
    auto& current = state();
    if (hash == current.s_MapStatusHash)
        return;
    current.s_MapStatusHash = hash;
    CampaignView::current().preloadPlanets();
}

// ---- showing and hiding -----------------------------------------------------

void CampaignManager::showMap(const PlanetPtr& campaignTag, const RecordPtr& battleTag, bool removePvpFlag,
                              bool firstTimeBossDefeated) {
    CampaignView& view = CampaignView::current();
    // A request made while the view is loading is dropped, not queued; a caller that still wants
    // the map has to ask again.
    if (view.isLoading())
        return;
    // The arguments are captured by value because the parameters are references: the copied
    // pointers keep the planet and battle alive until the view runs the callback.
    view.onTransitionHudElements([campaignTag, battleTag, removePvpFlag, firstTimeBossDefeated] {
        initShowMap(campaignTag, battleTag, removePvpFlag, firstTimeBossDefeated);
    });
}

void CampaignManager::initShowMap(const PlanetPtr& campaignTag, const RecordPtr& battleTag,
                                  bool removePvpFlag, bool firstTimeBossDefeated) {
    auto& current = state();
    CampaignView& view = CampaignView::current();
    if (removePvpFlag)
        current.s_EnteredPvp = false;
    view.setGameMode(CampaignView::GAME_MODE_MAP);
    // The HUD and planet map are created only if none is held. Showing the map while it is already
    // open reuses them, and the planet, battle and boss arguments then do not reach the view.
    // initHideMap clears both, so the next showing builds them afresh.
    if (!current.s_CampaignHud)
        current.s_CampaignHud = view.campaignHud(campaignTag, battleTag, firstTimeBossDefeated);
    if (!current.s_CampaignPlanets)
        current.s_CampaignPlanets = view.createPlanetMap(campaignTag, firstTimeBossDefeated);
    view.addToLayer(kCampaignLayer, current.s_CampaignPlanets, view.nativeStageWidth() * 0.5,
                    view.pvePlanetStartHeight());
    view.initPlanets(current.s_CampaignPlanets);

    CampaignPlayer* player = CampaignPlayer::current();
    // The map is already on its layer at this point; without a player only the follow-up screens
    // and hints are left out.
    if (!player) {
        rt::Log::error(kCampaignManagerMapLog, "the campaign map was shown without a main player");
        return;
    }
    // The flag survives hiding the map, so a player who came from the PvP screen returns to it,
    // provided the fuel for another battle can be paid. Otherwise the flag is cleared below and
    // the normal map follows.
    if (current.s_EnteredPvp && player->canPayFuel(player->getPvpBattleCost())) {
        showPvpScreen(false);
        return;
    }
    current.s_EnteredPvp = false;
    if (player->partyCanBattle(0)) {
        if (player->partyMonsterInBreeding(0)) {
            view.showTutorialDialog(kTutorialDialogPartyInBreeding);
            // Below level 3 the hint is shown but not marked as viewed; from level 3 on it is
            // marked as well.
            if (player->getLevel() < kBreedingTutorialMinLevel)
                return;
            view.setTutorialDialogViewed(kTutorialDialogPartyInBreeding);
        } else {
            if (!view.showTotalControlButton())
                return;
            view.showTutorialDialog(kTutorialDialogTotalControl);
            view.setTutorialDialogViewed(kTutorialDialogTotalControl);
        }
        return;
    }
    // Reached only when party 0 cannot battle: the map then opens with the party selection and an
    // explanation in place of the tutorial hints.
    view.startMapWithPartySelect(current.s_CampaignHud);
    view.infoDialog(LocalizationManager::msg("infodialog_18_title"),
                    LocalizationManager::msg("infodialog_26_info"));
}

void CampaignManager::hideMap() {
    CampaignView::current().onTransitionHudElements([] { initHideMap(); });
}

void CampaignManager::initHideMap() {
    auto& current = state();
    CampaignView& view = CampaignView::current();
    // The mode, dialogs and music are put back only if the game is still in map mode, so a mode
    // set by something else is not overwritten. The HUD and planets below are removed in either
    // case.
    if (view.gameMode() == CampaignView::GAME_MODE_MAP) {
        view.setGameMode(CampaignView::GAME_MODE_PLAY);
        view.flushDialogs(kFlushDialogFlags);
        view.startLevelMusic();
    }
    if (current.s_CampaignHud) {
        // The field is emptied before the dialog is closed, so code reached through closeDialog
        // finds no HUD and cannot close it a second time. The local pointer keeps the object alive
        // for the call.
        const rt::ObjectPtr hud = std::move(current.s_CampaignHud);
        current.s_CampaignHud = nullptr;
        view.closeDialog(hud);
    }
    if (current.s_CampaignPlanets) {
        view.cleanupPlanets(current.s_CampaignPlanets);
        current.s_CampaignPlanets = nullptr;
    }
}

void CampaignManager::enableCampaignPlanets() {
    auto& current = state();
    // The HUD and the map come and go together; a map without its HUD stays as it is.
    if (!current.s_CampaignPlanets || !current.s_CampaignHud)
        return;
    CampaignView& view = CampaignView::current();
    // While the mission map is active the planets are left as they are, so they do not become
    // usable behind it.
    if (!view.getMissionMapActive(current.s_CampaignHud))
        view.enablePlanets(current.s_CampaignPlanets);
}

void CampaignManager::disableCampaignPlanets() {
    // Needs only the planets, whereas enabling needs the HUD too; planets can therefore be
    // disabled even when no HUD is held.
    if (const auto& planets = state().s_CampaignPlanets)
        CampaignView::current().disablePlanets(planets);
}

void CampaignManager::showPvpScreen(bool) {
    // Set so that initShowMap leads back to this screen the next time the map is shown;
    // hidePvpScreen or a map call with removePvpFlag clears it.
    state().s_EnteredPvp = true;
    CampaignView::current().pvpPreBattleDialog();
}

void CampaignManager::hidePvpScreen() {
    // Only forgets that the player was in PvP; no dialog is closed here.
    state().s_EnteredPvp = false;
}

bool CampaignManager::isCampaignHudCovered() {
    const auto& hud = state().s_CampaignHud;
    // Without a HUD the answer is false, and the view is not asked.
    return hud && CampaignView::current().dialogIsCovered(hud);
}

bool CampaignManager::showSelectedPlanet(const PlanetPtr& campaign) {
    const auto& hud = state().s_CampaignHud;
    // The zoomed planet is shown through the HUD, so the map must have been opened first; the
    // caller learns from false that nothing was shown.
    if (!hud)
        return false;
    CampaignView::current().showZoomedPlanet(hud, campaign, nullptr);
    return true;
}

} // namespace managers
