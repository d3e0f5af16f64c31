#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace managers {

class PlayerInfoVO;

// The game's side of loading another player for a raid: PvpManager holds the
// player it makes only as a handle (the game's Player). The default logs and
// makes nothing, so a search or load never completes without a game bound.
class PvpPlayerServices {
public:
    using PlayerHandle = std::shared_ptr<void>;

    virtual ~PvpPlayerServices() = default;

    // Makes the player of that id and starts loading its saved data;
    // `onDataLoaded` is called once, when it has arrived. Null: nothing made.
    virtual PlayerHandle makePlayer(int32_t playerId, std::function<void()> onDataLoaded);
    virtual void setPlayerInfo(const PlayerHandle& player, const std::shared_ptr<PlayerInfoVO>& info);
    // Releases a player nobody will use.
    virtual void cleanup(const PlayerHandle& player);
    // Starts a raid on the loaded player.
    virtual void startBattleWithPlayer(const PlayerHandle& player);
    // The local player's id; -1 without a game.
    virtual int32_t localPlayerId();
    // Credits the local player's medals (a raid closed as a defender win).
    virtual void adjustMedals(int32_t change);
    // The battle log changed: the game dispatches kEventBattleLogUpdateComplete.
    virtual void battleLogUpdated();

    static PvpPlayerServices& get();
    // Binds the game's implementation (null: the default again).
    static void set(std::shared_ptr<PvpPlayerServices> services);
};

} // namespace managers
