#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class RewardTag;
class Tile;
} // namespace engine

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
    // Tips follow this player's events (TipsManager.startListening).
    virtual void startTipsListening(Player& player);
    // The total-control battle style is open to the main player's level
    // (TutorialManager.showTotalControlButton).
    virtual bool showTotalControlButton();
    // The store has finished its start-up (StoreManager.inited).
    virtual bool storeInited();
    // The level the game has loaded (Game.getCurLevel); -1 when none.
    virtual int32_t currentLevelId();
    // Loads a level in the game (the game instance's loadLevel).
    virtual void loadLevel(int32_t levelId);
    // Opens the first-pet selection (HudCreationManager.selectFirstPetDialog).
    virtual void selectFirstPetDialog();
    // Cancels a building's job of that type in that slot
    // (BuildingManager.cancelAppointment): 0 when done, -1 when there is none.
    virtual int32_t cancelAppointment(engine::Tile& building, int32_t type, int32_t slot);
    // Adds one reward gift to the gift list (FriendsScrollCollection.addRewardGift).
    virtual void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                                     const std::shared_ptr<engine::RewardTag>& reward,
                                     const std::string& giverName, int64_t sortKey);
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
