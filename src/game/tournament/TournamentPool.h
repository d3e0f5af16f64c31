#pragma once

#include "game/tournament/TournamentEvent.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace game {

class TournamentPlayer;
class TournamentPoolBattleRecord;

// One group of players inside a tournament event: its cup, tier, standings
// and battle log. m_Id holds the event's id. Held by shared_ptr.
class TournamentPool : public TournamentEvent {
    RT_DECLARE_CLASS(TournamentPool)

public:
    using PlayerPtr = std::shared_ptr<TournamentPlayer>;
    using BattlePtr = std::shared_ptr<TournamentPoolBattleRecord>;

    explicit TournamentPool(const rt::Value& reply);
    ~TournamentPool() override;

    // The event's fields, then the pool's; the battle log is rebuilt and does
    // not count as a change.
    bool update(const rt::Value& reply) override;
    // Refreshes the player of the reply's "player_id", or adds a new one
    // (false); true only when an existing player's medals changed.
    bool updatePlayer(const rt::Value& reply);
    // The local player's entry becomes m_Player.
    void addPlayer(const PlayerPtr& player);

    // By standing: more tokens, then wins minus losses, then medals of the pool's rarity.
    void sort();
    const std::vector<PlayerPtr>& getPlayers();
    // 1-based after sorting; 0 when the entry is not in the pool.
    int32_t getPlace(const TournamentPlayer& player);
    // In the current order; null when none.
    PlayerPtr getPlayer(int32_t playerId) const;

    const std::vector<BattlePtr>& getBattles() const { return m_BattleRecords; }
    // A new log; counts the battles not started by the local player that
    // finished after the last view.
    void parseBattles(const rt::Value& battles);
    void resetBattleLog();

    // Only with another pool, both with a local entry, equal players and battle records.
    bool equals(const TournamentEvent& other) const override;

    PlayerPtr m_Player;
    int32_t m_PoolId = 0;
    std::vector<PlayerPtr> m_Players;
    int32_t m_Cup = 0;
    int32_t m_Tier = 0;
    int32_t m_UnseenReplaysCount = 0;
    std::vector<BattlePtr> m_BattleRecords;
    double m_LastViewTime = std::numeric_limits<double>::quiet_NaN();

private:
    // The standing changes only through the readers above: the order and
    // the places are kept between them, so that a list of every player
    // asking each its place costs one sort.
    void markOrderStale() { m_IsOrderStale = true; }
    bool m_IsOrderStale = true;
    size_t m_SortedCount = 0;
    std::unordered_map<const TournamentPlayer*, int32_t> m_PlaceOf;
    std::unordered_map<int32_t, PlayerPtr> m_PlayerById;
};

} // namespace game
