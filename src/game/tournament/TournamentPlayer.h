#pragma once

#include "rt/Forward.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class TournamentEvent;
class TournamentPool;

// A player's standing in a tournament pool: tokens, attacks, wins, losses,
// medals by rarity, the alliance shown beside the name. Held by shared_ptr.
class TournamentPlayer : public rt::Object {
    RT_DECLARE_CLASS(TournamentPlayer)

public:
    static constexpr int32_t kMaxItems = 4;
    static constexpr int32_t kMaxEvents = 6;
    static constexpr int32_t kMaxRegisteredPets = 10;
    // The medal keys in rarity order; key k is stored at index k + 1.
    static constexpr std::array<std::string_view, 6> kRarityMedals = {
        "commonMedals", "uncommonMedals", "rareMedals", "eliteMedals", "epicMedals", "legendaryMedals"};

    // How an entry finds its pool: the tournament service's pool of that id, or null.
    using PoolLookup = std::function<std::shared_ptr<TournamentPool>(int32_t poolId)>;
    // Empty: no pool is found.
    static void setPoolLookup(PoolLookup lookup);

    explicit TournamentPlayer(const rt::Value& reply);
    ~TournamentPlayer() override;

    int32_t getTokens() const { return m_Tokens; }
    int32_t getAttacks() const { return m_Attacks; }
    int32_t getWins() const { return m_Wins; }
    int32_t getLosses() const { return m_Losses; }
    bool getCollected() const { return m_Collected; }
    void setCollected(bool collected) { m_Collected = collected; }
    const std::string& getName() const { return m_PlayerName; }
    int32_t getLevel() const { return m_PlayerLevel; }
    void setPoolId(int32_t poolId) { m_PoolId = poolId; }

    // Whether any medal count changed.
    bool parseMedals(const rt::Value& reply);
    // 0 for an unknown rarity or a count not stored.
    int32_t getMedalsForRarity(int32_t rarityId) const;
    int32_t getMedalsForEvent(const TournamentEvent& event) const;
    // For the own pool's rarity; 0 without the pool.
    int32_t getMedals() const;
    // The place in the own pool; -1 without the pool.
    int32_t getPlace() const;
    // The own pool's unseen battles; 0 without the pool.
    int32_t getUnseenReplaysCount() const;
    // The alliance's mascot portrait, or the images for no alliance and no mascot.
    std::string getIconFilename() const;
    bool equals(const TournamentPlayer& other) const;

    int32_t m_PlayerId = 0;
    std::string m_PlayerName;
    int32_t m_PlayerLevel = 0;
    int32_t m_PlayerTitle = -1;
    // -1: no alliance.
    int32_t m_AllianceId = -1;
    std::string m_AllianceName;
    int32_t m_IconId = -1;
    int32_t m_IconEvoId = -1;
    int32_t m_IconSkinId = -1;
    // Medal counts by rarity index (index 0 unused).
    rt::ArrayPtr m_TournamentMedals;
    int32_t m_Tokens = 0;
    int32_t m_Attacks = 0;
    int32_t m_Wins = 0;
    int32_t m_Losses = 0;
    bool m_Collected = true;
    int32_t m_PoolId = 0;

private:
    std::shared_ptr<TournamentPool> pool() const;
};

} // namespace game
