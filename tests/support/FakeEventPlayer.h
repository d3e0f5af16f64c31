/*
 * Stands in for the main player when event code is tested: a test writes the public fields, and
 * the code under test reads them back through the EventPlayer interface. Counters without a key of
 * their own live in one map with seeded names, while keyed counters go through the private at
 * helper, which answers 0 for an entry nobody set. No value is derived from game rules, so related
 * ones, such as total breeds and breeds by element, change only when the test sets each of them.
 */
#pragma once

// A main player for the event hub: a dispatcher of its own and counters set
// by the test (each answers its field; by-rarity counters answer the entry
// of the order asked, -1 for all).

#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

class FakeEventPlayer : public managers::EventPlayer {
public:
    // Repeated calls hand out the same object unless a test replaces m_Dispatcher, so callers that
    // fetch it separately still meet on one dispatcher.
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return m_Dispatcher; }

    int32_t level() const override { return m_Level; }
    int32_t getLastPromotionLevel() const override { return m_LastPromotionLevel; }
    int32_t getGameVarCapUpgrade(int32_t gameVar) const override { return at(m_CapUpgrades, gameVar); }
    int32_t getGameVarSpeedUpgrade(int32_t gameVar) const override { return at(m_SpeedUpgrades, gameVar); }
    // std::map::at works in a const method, where operator[] does not, but throws
    // std::out_of_range for an absent key; the names seeded in m_Counters prevent that.
    int32_t getGiftsUpgradeLevel() const override { return m_Counters.at("giftsUpgrade"); }
    // Counts entries, not distinct ids: with m_Expansions {3, 3} this answers 2, so list each id
    // once.
    int32_t getHomeworldExpansionCount() const override { return static_cast<int32_t>(m_Expansions.size()); }
    bool hasHomeworldExpansion(int32_t id) const override {
        return std::find(m_Expansions.begin(), m_Expansions.end(), id) != m_Expansions.end();
    }
    int32_t getTotalStarRating() override { return m_Counters.at("totalStars"); }
    int32_t calculatePartyLength(int32_t) override { return m_Counters.at("partyLength"); }
    int32_t getMedals() const override { return m_Counters.at("medals"); }
    int32_t getTotalBreedCount() const override { return m_Counters.at("breeds"); }
    int32_t getTotalHatchCount() const override { return m_Counters.at("hatches"); }
    int32_t getTotalPvpBattlesWon() const override { return m_Counters.at("pvpWins"); }
    int32_t getTotalFuses() const override { return m_Counters.at("fuses"); }
    int32_t getTotalGiftsGiven() const override { return m_Counters.at("gifts"); }
    int32_t currency() const override { return m_Counters.at("currency"); }
    double getTotalLunarJacked() const override { return m_LunarJacked; }
    int32_t getTotalChallengeBattlesWon() const override { return m_Counters.at("challengeWins"); }
    int32_t getBreedCountByElement(std::string_view element) const override {
        // The prefix keeps elements and rarities apart in one map: an entry "breed:fire" of 3
        // makes getBreedCountByElement("fire") answer 3 and leaves getHatchCountByRarity("fire")
        // at 0.
        return at(m_ByName, "breed:" + std::string(element));
    }
    int32_t getHatchCountByRarity(std::string_view rarity) const override {
        return at(m_ByName, "hatch:" + std::string(rarity));
    }
    // Five counters read the same map: m_ByOrder[2] = 5 makes each of them answer 5 for order 2.
    // The entry for -1 is not summed from the others, so a test sets it too.
    int32_t getTotalCrystalsUsed(int32_t order) const override { return at(m_ByOrder, order); }
    int32_t getTotalCrystalsCreated(int32_t order) const override { return at(m_ByOrder, order); }
    int32_t getTotalPetsReachedMaxLevel(int32_t order) const override { return at(m_ByOrder, order); }
    int32_t getTotalMaxLevelBeastCrystallized(int32_t order) const override { return at(m_ByOrder, order); }
    int32_t getBreedCountByRarity(int32_t order) const override { return at(m_ByOrder, order); }
    double getUsdBought() const override { return m_UsdBought; }
    uint32_t getLastTransactionSts() const override { return m_LastTransactionSts; }
    // m_SpecialOffer starts at 0, so until a test changes it, offer 0 is the one reported as held.
    bool hasSpecialOffer(uint32_t offer) const override { return offer == m_SpecialOffer; }
    int32_t getBattleStyle() const override { return m_BattleStyle; }
    bool hasBattleEgg() const override { return m_HasBattleEgg; }
    int32_t getCompleteAchievementsCount() const override { return m_Counters.at("collectable"); }
    JournalProgress getBeastJournalProgress(std::string_view, std::string_view, bool) const override {
        return m_Journal;
    }
    int32_t getTileCount(int32_t tileId) const override { return at(m_TileCounts, tileId); }
    const std::vector<TilePtr>& buildTable() const override { return m_BuildTable; }
    const std::vector<BuildingPtr>& buildingTable() const override { return m_Buildings; }
    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    // The habitat id is ignored, and the optional always holds a vector, an empty one when there
    // are no pets.
    std::optional<std::vector<PetPtr>> getHabitatPets(int32_t) const override { return m_Pets; }
    PetPtr getPetByPetIndex(int32_t index) const override {
        // The sign is checked before the cast, since -1 as size_t becomes a huge index. With two
        // pets, 0 and 1 answer an entry, while -1 and 2 answer null.
        return index >= 0 && static_cast<size_t>(index) < m_Pets.size() ? m_Pets[static_cast<size_t>(index)]
                                                                        : nullptr;
    }

    std::shared_ptr<gpu2d::events::EventDispatcher> m_Dispatcher =
        std::make_shared<gpu2d::events::EventDispatcher>();
    int32_t m_Level = 1;
    int32_t m_LastPromotionLevel = 0;
    std::map<int32_t, int32_t> m_CapUpgrades;
    std::map<int32_t, int32_t> m_SpeedUpgrades;
    // The keys must match the strings passed to m_Counters.at above. A misspelt key in a test just
    // adds an entry that no method reads.
    std::map<std::string, int32_t> m_Counters = {
        {"giftsUpgrade", 0}, {"totalStars", 0}, {"partyLength", 0},   {"medals", 0},
        {"breeds", 0},       {"hatches", 0},    {"pvpWins", 0},       {"fuses", 0},
        {"gifts", 0},        {"currency", 0},   {"challengeWins", 0}, {"collectable", 0}};
    std::map<std::string, int32_t> m_ByName;
    std::map<int32_t, int32_t> m_ByOrder;
    std::map<int32_t, int32_t> m_TileCounts;
    std::vector<int32_t> m_Expansions;
    double m_LunarJacked = 0;
    double m_UsdBought = 0;
    uint32_t m_LastTransactionSts = 0;
    uint32_t m_SpecialOffer = 0;
    int32_t m_BattleStyle = 0;
    bool m_HasBattleEgg = false;
    JournalProgress m_Journal;
    std::vector<TilePtr> m_BuildTable;
    std::vector<BuildingPtr> m_Buildings;
    std::vector<PetPtr> m_Pets;

private:
    // Both parameters deduce Key and must agree exactly, so callers pass a std::string for
    // m_ByName, not a literal.
    template <typename Key> static int32_t at(const std::map<Key, int32_t>& map, const Key& key) {
        const auto found = map.find(key);
        return found == map.end() ? 0 : found->second;
    }
};

} // namespace vex::test
