/*
 * Routes the managers' display calls to one installed view, held in a function-local static, or to
 * a default view when none is installed. The default answers queries with false, 0 or a null
 * handle and ignores drawing calls, so managers can run without a HUD. Its working parts are the
 * stored game mode and the transition, which calls its continuation directly.
 */
#include "managers/combat/CampaignView.h"

#include <utility>

namespace managers {

namespace {

std::shared_ptr<CampaignView>& campaignViewInstalled() {
    static std::shared_ptr<CampaignView> view;
    return view;
}

} // namespace

CampaignView& CampaignView::current() {
    // One object for the whole run, so a game mode set on it is still there when it takes over
    // again after an installed view is removed.
    static CampaignView fallback;
    const auto& installed = campaignViewInstalled();
    return installed ? *installed : fallback;
}

std::shared_ptr<CampaignView> CampaignView::install(std::shared_ptr<CampaignView> view) {
    return std::exchange(campaignViewInstalled(), std::move(view));
}

CampaignView::~CampaignView() = default;

bool CampaignView::isLoading() {
    return false;
}

int32_t CampaignView::gameMode() {
    return m_GameMode;
}

// The mode belongs to this view object; install() does not carry it over to the next view.
void CampaignView::setGameMode(int32_t mode) {
    m_GameMode = mode;
}

void CampaignView::startLevelMusic() {}

double CampaignView::nativeStageWidth() {
    return 0;
}

void CampaignView::onTransitionHudElements(std::function<void()> then) {
    // The continuation finishes before this call returns. An empty function is skipped because
    // calling one throws std::bad_function_call.
    if (then)
        then();
}

void CampaignView::flushDialogs(uint32_t) {}

bool CampaignView::dialogIsCovered(const Handle&) {
    return false;
}

void CampaignView::closeDialog(const Handle&) {}

void CampaignView::infoDialog(std::string_view, std::string_view) {}

void CampaignView::pvpPreBattleDialog() {}

void CampaignView::unlockNextChallengeDifficultyDialog(const std::shared_ptr<vo::TournamentTag>&, int32_t) {}

// Callers must accept a null HUD. The default's other HUD calls ignore their handle, so passing
// that null on has no effect here.
CampaignView::Handle CampaignView::campaignHud(const PlanetPtr&, const BattlePtr&, bool) {
    return nullptr;
}

void CampaignView::showZoomedPlanet(const Handle&, const PlanetPtr&, const BattlePtr&) {}

bool CampaignView::getMissionMapActive(const Handle&) {
    return false;
}

void CampaignView::startMapWithPartySelect(const Handle&) {}

double CampaignView::pvePlanetStartHeight() {
    return 0;
}

CampaignView::Handle CampaignView::createPlanetMap(const PlanetPtr&, bool) {
    return nullptr;
}

void CampaignView::addToLayer(std::string_view, const Handle&, double, double) {}

void CampaignView::initPlanets(const Handle&) {}

void CampaignView::enablePlanets(const Handle&) {}

void CampaignView::disablePlanets(const Handle&) {}

void CampaignView::cleanupPlanets(const Handle&) {}

void CampaignView::preloadPlanets() {}

void CampaignView::showTutorialDialog(int32_t) {}

void CampaignView::setTutorialDialogViewed(int32_t) {}

bool CampaignView::showTotalControlButton() {
    return false;
}

double CampaignView::childY(const Handle&, std::string_view) {
    return 0;
}

void CampaignView::setChildY(const Handle&, std::string_view, double) {}

double CampaignView::childHeight(const Handle&, std::string_view) {
    return 0;
}

void CampaignView::setChildText(const Handle&, std::string_view, std::string_view) {}

void CampaignView::setChildColor(const Handle&, std::string_view, uint32_t) {}

void CampaignView::setChildVisible(const Handle&, std::string_view, bool) {}

void CampaignView::setBackgroundColorTransform(const Handle&, const rt::ColorTransform&) {}

} // namespace managers
