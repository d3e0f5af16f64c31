#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace managers {

class ChallengeMap;
class ChallengePlanet;
class ManagedDialog;

// What the alliance challenge's screen asks of the game above it: the game
// mode and loading, the HUD curtain, the challenge HUD with its scrolling
// planet map, other players, and the three dialogs on the road
// from a planet to a battle. The default logs and answers as a game without a
// screen or windows (never loading, mode 0, no dialogs); the game installs
// the real answers.
class ChallengeScreenServices {
public:
    using PlanetPtr = std::shared_ptr<ChallengePlanet>;
    enum class Dialog { PlanetInfo, Loadout, OccupationPreBattle };

    static ChallengeScreenServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<ChallengeScreenServices>
    install(std::shared_ptr<ChallengeScreenServices> services);

    virtual ~ChallengeScreenServices();

    // ---- the game ----
    virtual bool isLoading();
    virtual int32_t gameMode();
    virtual void setGameMode(int32_t mode);
    virtual void doneLoadingHard();
    // Runs `work` behind the HUD curtain; the default runs it at once.
    virtual void behindHudCurtain(std::function<void()> work);
    // Calls back once, at the stage's next "FinishHudTransition".
    virtual void onceHudTransitionFinished(std::function<void()> callback);
    // Drops every loaded player but the main one.
    virtual void purgeNonMainPlayers();

    // ---- the screen: the challenge HUD and the planet map ----
    virtual bool hasScreen();
    // Creates what is missing (the HUD for the challenge, the map of `map`
    // returning to `planet` in `mode`), updates the HUD's scores and puts the
    // map on "challengeLayer".
    virtual void showScreen(const std::shared_ptr<ChallengeMap>& map, const PlanetPtr& planet, int32_t mode);
    // Closes the HUD and disposes the map at once.
    virtual void removeScreen();
    virtual void updateScreen();
    virtual void setMapEnabled(bool enabled);
    // Retracts the HUD's chat window, then scrolls the map to the planet.
    virtual void scrollToPlanet(const PlanetPtr& planet);

    // ---- the dialogs ----
    // Opens the dialog for the planet (the loadout with the challenge's
    // party and the player's challenge state); null when none opened.
    virtual ManagedDialog* openDialog(Dialog dialog, const PlanetPtr& planet);
    // The open dialog of that kind; null when none is open.
    virtual ManagedDialog* findDialog(Dialog dialog);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
