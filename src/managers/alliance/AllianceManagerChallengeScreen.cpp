// The alliance challenge's screen: the challenge HUD and the planet map shown
// behind the HUD curtain in their own game mode, kept up to date, and left
// for the home world with every challenge dialog closed.
#include "managers/alliance/AllianceManager.h"

#include "managers/alliance/AllianceManagerChallengeState.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/ui/DialogManager.h"

namespace managers {

// Moves the player into and out of the challenge map, with the game mode telling whether the map
// is up. Showing removes the old screen first; with refresh set it fetches the challenge and calls
// itself again without it, and that pass switches the mode and has showChallengeMapInternal build
// the screen behind the curtain. finishMapLoadingScreen ends the loading begun there once the HUD
// transition is over. Leaving also works behind the curtain, and closes the challenge dialogs
// before play mode returns.
void AllianceManager::showChallengeMap(const ChallengePlanetPtr& planet, int32_t mode, bool refresh) {
    ChallengeScreenServices& screen = ChallengeScreenServices::get();
    if (screen.isLoading())
        return;
    hideChallengeMapInternal();
    if (refresh) {
        AllianceServices::get().startLoading(kLoadingShowChallengeMapRefresh);
        refreshChallenge([planet, mode] { showChallengeMap(planet, mode, false); });
        return;
    }
    // Stands before the challenge test, so the mark is cleared even when the refreshed data shows
    // no challenge.
    AllianceServices::get().doneLoading(kLoadingShowChallengeMapRefresh);
    if (!isInAllianceChallenge())
        return;
    screen.setGameMode(kGameModeChallengeMap);
    AllianceServices::get().startLoading(kLoadingShowChallengeMapInternal);
    // The lambda copies the planet pointer, because it may run after the caller's reference is
    // gone.
    screen.behindHudCurtain([planet, mode] { showChallengeMapInternal(planet, mode); });
    screen.onceHudTransitionFinished(&AllianceManager::finishMapLoadingScreen);
}

void AllianceManager::finishMapLoadingScreen() {
    AllianceServices::get().doneLoading(kLoadingShowChallengeMapInternal);
}

void AllianceManager::showChallengeMapInternal(const ChallengePlanetPtr& planet, int32_t mode) {
    ChallengeScreenServices& screen = ChallengeScreenServices::get();
    // The map is fetched now, behind the curtain, not when the screen was asked for.
    screen.showScreen(getChallengeMap(), planet, mode);
    if (mode == kShowChallengeMapShowPlanetInfo)
        viewChallengePlanet(planet, true);
    TutorialManager::showTutorialDialog(kChallengeMapTutorialDialogId);
    TutorialManager::setTutorialDialogViewed(kChallengeMapTutorialDialogId);
}

// With no screen up, no curtain is requested.
void AllianceManager::hideChallengeMap() {
    ChallengeScreenServices& screen = ChallengeScreenServices::get();
    if (screen.hasScreen())
        screen.behindHudCurtain(&AllianceManager::hideChallengeMapInternal);
}

void AllianceManager::hideChallengeMapWithoutTransition() {
    hideChallengeMapInternal();
}

void AllianceManager::hideChallengeMapInternal() {
    ChallengeScreenServices::get().removeScreen();
}

void AllianceManager::updateChallengeMap() {
    ChallengeScreenServices::get().updateScreen();
}

void AllianceManager::setChallengeMapEnabled(bool enabled) {
    ChallengeScreenServices::get().setMapEnabled(enabled);
}

void AllianceManager::scrollToPlanetOnMap(const ChallengePlanetPtr& planet) {
    ChallengeScreenServices::get().scrollToPlanet(planet);
}

void AllianceManager::enterChallengeUi(const ChallengePlanetPtr&, bool) {}

void AllianceManager::exitChallengeUi() {
    ChallengeScreenServices& screen = ChallengeScreenServices::get();
    if (screen.gameMode() != kGameModeChallengeMap)
        return;
    screen.behindHudCurtain(&AllianceManager::exitChallengeUiInternal);
    screen.doneLoadingHard();
}

void AllianceManager::exitChallengeUiInternal() {
    ChallengeScreenServices& screen = ChallengeScreenServices::get();
    // Tested again because the mode may have changed before the curtain callback ran. After two
    // quick exit requests, the second finds play mode and skips the clean-up.
    if (screen.gameMode() == kGameModeChallengeMap) {
        abortOccupationPreBattleDialog();
        abortLoadoutForChallengeBattle();
        abortViewChallengePlanet();
        screen.purgeNonMainPlayers();
        screen.setGameMode(kGameModePlay);
        DialogManager::flushDialogs(DialogFlags::kHomeworldOnly);
    }
    // Outside the mode test, so a screen that is still up is taken away in either case.
    hideChallengeMap();
}

} // namespace managers
