/*
 * Connects the managers' player and leaderboard interfaces to the game's own Player, Game and
 * tournament classes. A player is made with a one-time listener for its data, may be given its
 * info, can be handed to a battle, and is released through cleanup. The listener map ties these
 * steps together, since loading and cleanup both take entries out of it. The install functions put
 * the implementations in place and have to run before the managers ask for them.
 */
#include "game/session/GamePvpPlayers.h"

#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/PlayfieldBindings.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <map>
#include <memory>
#include <utility>

namespace game {

namespace {

class GamePvpPlayers final : public managers::PvpPlayerServices {
public:
    // Returns null when the player cannot be created, and then onDataLoaded is never called. The
    // caller keeps the returned handle, because the map holds only a bare pointer.
    PlayerHandle makePlayer(int32_t playerId, std::function<void()> onDataLoaded) override {
        auto options = rt::Object::create();
        options->set("playerID", rt::Value(playerId));
        const Player::PlayerPtr player = Player::create(rt::Value(options));
        if (!player)
            return nullptr;
        Player* key = player.get();
        // The data arrives once: the listener takes itself off when it does.
        m_Listeners[key] =
            player->addEventListener(Player::EVENT_PLAYER_DATA_LOADED,
                                     [this, key, onLoaded = std::move(onDataLoaded)](gpu2d::events::Event&) {
                                         // The map entry doubles as the sign that the load is
                                         // still awaited; without one the event is ignored.
                                         const auto found = m_Listeners.find(key);
                                         if (found == m_Listeners.end())
                                             return;
                                         // The listener is moved out first because erasing the
                                         // entry would destroy it before it could be passed on for
                                         // removal.
                                         const gpu2d::events::EventListener listener =
                                             std::move(found->second);
                                         m_Listeners.erase(found);
                                         key->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, listener);
                                         // Called last, when the entry is already gone, so a
                                         // callback that cleans up this same player finds nothing
                                         // left to remove.
                                         if (onLoaded)
                                             onLoaded();
                                     });
        return player;
    }

    void setPlayerInfo(const PlayerHandle& player,
                       const std::shared_ptr<managers::PlayerInfoVO>& info) override {
        // The cast is unchecked: the handle must refer to a Player, as those from makePlayer do.
        if (player)
            std::static_pointer_cast<Player>(player)->m_PlayerInfo = info;
    }

    void cleanup(const PlayerHandle& player) override {
        if (!player)
            return;
        const auto typed = std::static_pointer_cast<Player>(player);
        // A player still loading loses its listener before its own cleanup, so onDataLoaded does
        // not run for a player that has been given up.
        if (const auto found = m_Listeners.find(typed.get()); found != m_Listeners.end()) {
            typed->removeEventListener(Player::EVENT_PLAYER_DATA_LOADED, found->second);
            m_Listeners.erase(found);
        }
        typed->cleanup();
    }

    void startBattleWithPlayer(const PlayerHandle& player) override {
        if (const auto& game = Game::getInstance(); game && player)
            game->startBattleWithPlayer(std::static_pointer_cast<Player>(player), -1);
    }

    int32_t localPlayerId() override {
        const auto& player = Player::player();
        // With no local player the answer is -1.
        return player ? static_cast<int32_t>(player->playerID) : -1;
    }

    void adjustMedals(int32_t change) override {
        if (const auto& player = Player::player())
            player->adjustMedals(change);
    }

    void battleLogUpdated() override {
        // The event name belongs to Player, but it is dispatched on the Game, so listeners must
        // register there.
        if (const auto& game = Game::getInstance())
            game->dispatchEventWith(Player::kEventBattleLogUpdateComplete);
    }

private:
    // The data-loaded listener of each player still loading.
    std::map<Player*, gpu2d::events::EventListener> m_Listeners;
};

// Each leader becomes the tournament manager's player, which the tournament screens show.
class GameLeaderboards final : public managers::LeaderboardServices {
public:
    // The id returned is the one TournamentPlayer read from the record, and the optional is always
    // filled.
    std::optional<int32_t> addTournamentPlayer(const rt::Value& record) override {
        auto player = std::make_shared<TournamentPlayer>(record);
        MPTournamentManager::addTournamentPlayer(player);
        return player->m_PlayerId;
    }
};

} // namespace

bool PlayfieldPlayerServices::canPvpAtLevel(int32_t level) {
    return managers::PvpManager::canPvpAtLevel(level);
}

// A new instance starts with an empty listener map and knows nothing of players made through an
// earlier one, so install it before loading begins.
void installPvpPlayerServices() {
    managers::PvpPlayerServices::set(std::make_shared<GamePvpPlayers>());
}

void installLeaderboardServices() {
    managers::LeaderboardServices::set(std::make_shared<GameLeaderboards>());
}

} // namespace game
