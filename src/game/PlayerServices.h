#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Tile;
}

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
    // What the tutorial service knows of a tutorial.
    struct TutorialInfo {
        int32_t id = 0;
        std::string name;
    };
    // The callback of the gift service: the gifts waiting (null: none).
    using GiftListCallback = std::function<void(const rt::ArrayPtr& gifts)>;

    // HUD data bindings move from the old player to the new one (HUD variables).
    virtual void migrateHudBindings(Player& oldPlayer, Player& newPlayer);
    // Registers the player's three reward handlers with the reward service and
    // keeps their ids on the player (loot service).
    virtual void registerLootHandler(Player& player);
    // Removes one reward handler (loot service).
    virtual void unregisterUnclaimedRewardHandler(int32_t handlerId);
    // Asks for the player's battle log; the default queues "getBattleLog".
    virtual void loadBattleLog();
    // Asks for the gifts waiting for the player; the default queues
    // "getGiftsForPlayerId" with the id and hands the reply's list on.
    virtual void getGiftsToClaim(double playerId, GiftListCallback callback);
    // The tutorial with that id, or null (tutorial service).
    virtual std::shared_ptr<const TutorialInfo> getTutorial(int32_t tutorialId);
    // The tile of the current playfield with that luid; null without a
    // playfield or such a tile.
    virtual std::shared_ptr<engine::Tile> getPlayfieldTileByLuid(int32_t luid);
    // Starts the current level's music ({"region": region}, session controller).
    virtual void startLevelMusic(int32_t region);
    // The reward of the day for the last bonus time and the bonuses given;
    // null for none (daily bonus service).
    virtual rt::ObjectPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven);
    // Offers the reward as the daily bonus gift (friends widget).
    virtual void setDailyBonusGift(const rt::ObjectPtr& reward);
    // ---- end core ----

    // ---- server ----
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
