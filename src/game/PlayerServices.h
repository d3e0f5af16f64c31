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
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    // Tutorials: whether the tutorial is complete; show a dialog and mark it viewed.
    virtual bool tutorialComplete(int32_t tutorialId);
    virtual void showTutorialDialog(int32_t dialogId);
    virtual void setTutorialDialogViewed(int32_t dialogId);
    // Player-against-player play: open from this player level on.
    virtual bool canPvpAtLevel(int32_t level);
    // The session's game object exists (the level-up screens need it).
    virtual bool gameExists();
    // The fuel cost of a battle of the current campaign planet; -1 when none is current.
    virtual int32_t campaignBattleFuelCost();
    // Level-up screens; whether the store unlocks items at that level.
    virtual void showPlayerLevelUpSplash();
    virtual void levelUpDialog();
    virtual bool hasStoreItemsAtLevel(int32_t level);
    // Alliance challenges: the most challenge fuel held, and minutes per unit refilled.
    virtual int32_t challengeFuelMax();
    virtual int32_t challengeFuelRegenPeriodMinutes();
    // The capacity of the cosmic forge's first upgrade (the dust cap without a forge).
    virtual int32_t firstCosmicForgeCapacity();
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // Store: the store item of that id (its fields "m_Conditions" and
    // "m_TieredConditions" read by name), or null. Default: null.
    virtual rt::ObjectPtr getStoreItemById(int32_t storeItemId);
    // Store: how many items of the main store tabs are unlocked but unseen. Default: 0.
    virtual int32_t getMainStoreItemsUnlockedAndUnseenCount();
    // ---- end stats ----

    // ---- pets ----
    // ---- end pets ----

protected:
    // Logs a call the default cannot answer ("PlayerServices" channel).
    static void logUnanswered(std::string_view what);
};

} // namespace game
