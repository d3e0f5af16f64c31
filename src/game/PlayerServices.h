#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class Player;

// What the player model needs of the game's subsystems that stand beside it
// (tutorials, store, gifts, alliances, playfield, HUD, player-against-player
// play...). The player code calls only this interface; those subsystems
// install an implementation that forwards to them, and tests install a
// recording one (tests/support/FakePlayerServices.h). The default logs each
// call it cannot answer and answers neutrally, so a player loads and plays
// headless (tools, tests of other layers).
//
// One section per neighbour; each topic of the player keeps its own
// sections between its markers.
class PlayerServices {
public:
    // The installed services (the default until install is called).
    static PlayerServices& get();
    // Installs services (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<PlayerServices> install(std::shared_ptr<PlayerServices> services);

    virtual ~PlayerServices();

    // ---- core ----
    // ---- end core ----

    // ---- server ----
    // Loot: gives the loot definition `lootId` `count` times to the main
    // player; false (nothing given) when there is no such loot.
    virtual bool giveLoot(int32_t lootId, int32_t count, std::string_view reason);
    // Buildings: homes the main player's pets that have none.
    virtual void findHomesForWaywardPets();
    // Tutorials: completes the running tutorial at once.
    virtual void debugCompleteTutorial();
    // Session controller: starts loading the level into the playfield.
    virtual void loadLevel(int32_t levelId);
    // HUD: an information dialog, and an error dialog.
    virtual void infoDialog(std::string_view title, std::string_view text);
    virtual void errorDialog(std::string_view text, bool fatal);
    // Alliances: drops the cached alliance messages.
    virtual void invalidateCachedAllianceMessages();
    // Main HUD: redraws.
    virtual void updateMainHudDisplay();
    // Friends widget: fills its list of gifts to claim (null: none).
    virtual void populateGiftsFromLoad(const rt::ArrayPtr& gifts);
    // Store: whether the VIP promotion is under way (acts on a change only).
    virtual void setVipPromotionUnderway(bool underway);
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // ---- end stats ----

    // ---- pets ----
    // ---- end pets ----

protected:
    // Logs a call the default cannot answer ("PlayerServices" channel).
    static void logUnanswered(std::string_view what);
};

} // namespace game
