/*
 * Stores the star rating of each campaign battle in one save record per planet and adds the
 * ratings up. A record holds two arrays matched by position: the battle id in m_BattleIds and its
 * rating at the same index in m_BattleStarRankings. setCampaignProgress creates the planet record
 * and claims an entry when a battle is first rated, while the getters create nothing and answer -1
 * or 0 for what is missing. The player's save data must be set before the planet records are
 * looked up, added or totalled.
 */
#include "game/player/Player.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/StatsManager.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>

namespace game {

namespace {

// Marks an unused entry in m_BattleIds, so no battle may have -1 as its id.
constexpr int32_t kPlayerCampaignFreeEntry = -1;

// The stars of a rating: one bit per star; -1 and 0 hold none.
int32_t playerCampaignStars(int32_t rating) {
    // Rating 5 is binary 101 and so gives two stars; 7 gives three. Without the test, -1 would
    // turn into 32 set bits and count as 32 stars.
    return rating > 0 ? engine::MathUtils::countOnes(static_cast<uint32_t>(rating)) : 0;
}

// Calls visit(rating) for every rating of every planet record.
template <typename Visit> void playerCampaignEachRating(const engine::DDLArray& planets, Visit visit) {
    for (int32_t i = 0; i < planets.length(); ++i) {
        const auto record = planets.recordAt<io2::CampaignPlanetProgressSaveData>(i);
        if (!record)
            continue;
        // Unused entries are visited as well, so the visitor has to cope with ratings that stand
        // for no stars.
        for (int32_t entry = 0; entry < Player::kCampaignBattlesPerPlanet; ++entry)
            visit(record->m_BattleStarRankings->getAt(entry).toInt32());
    }
}

} // namespace

Player::PlanetProgressPtr Player::getPlanetProgressSaveData(int32_t planetId) {
    const engine::DDLArray& planets = *m_PlayerSaveData->m_PlanetProgress;
    for (int32_t i = 0; i < planets.length(); ++i) {
        auto record = planets.recordAt<io2::CampaignPlanetProgressSaveData>(i);
        if (record && record->getPlanetId() == planetId)
            return record;
    }
    return nullptr;
}

// Does not look for an existing record, so call it only after getPlanetProgressSaveData has found
// none. With two records for one planet, the lookup would return only the first.
Player::PlanetProgressPtr Player::addPlanetProgressSaveData(int32_t planetId) {
    auto record = io2::CampaignPlanetProgressSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                                              m_PlayerSaveData->m_PlanetProgress);
    // Another player's records are read-only views: its new record must never be sent.
    if (!m_PlayerSaveData->isReadWrite())
        record->setReadWrite(false);
    // The read-only mark is set before this first write to the record.
    record->setPlanetId(planetId);
    auto params = rt::Object::create();
    params->set("funnel", rt::Value("unlocked"));
    params->set("planetId", rt::Value(planetId));
    managers::StatsManager::event("campaignPlanetProgress", params);
    return record;
}

// Returns -1 when the record or the battle is missing. nukeCampaignProgress stores -1 too, so this
// answer does not prove that the battle has no entry.
int32_t Player::getCampaignProgressSaveDataStarRating(const io2::CampaignPlanetProgressSaveData* record,
                                                      int32_t battleId) {
    if (!record)
        return -1;
    const int32_t entry = record->m_BattleIds->indexOf(rt::Value(battleId));
    return entry < 0 ? -1 : record->m_BattleStarRankings->getAt(entry).toInt32();
}

int32_t Player::getCampaignProgressStarRating(const engine::CampaignPlanetTag& planet,
                                              const engine::CampaignBattleTag& battle) {
    const auto record = getPlanetProgressSaveData(planet.id);
    return record ? getCampaignProgressSaveDataStarRating(record.get(), battle.id) : -1;
}

// The new rating replaces the old one and is not merged with it: 7 followed by 1 leaves one star.
// A caller that wants to keep the best result has to combine them first.
void Player::setCampaignProgress(const engine::CampaignPlanetTag& planet,
                                 const engine::CampaignBattleTag& battle, uint32_t rating) {
    PlanetProgressPtr record = getPlanetProgressSaveData(planet.id);
    if (!record)
        record = addPlanetProgressSaveData(planet.id);
    // A rating with its top bit set becomes negative here and then counts as no stars and no win.
    const int32_t storedRating = static_cast<int32_t>(rating);
    int32_t entry = record->m_BattleIds->indexOf(rt::Value(battle.id));
    if (entry < 0) {
        // With ids 4, 9, -1, -1 and battle 6, entry 2 is claimed: the id goes into slot 2 of one
        // array and the rating into slot 2 of the other.
        entry = record->m_BattleIds->indexOf(rt::Value(kPlayerCampaignFreeEntry));
        // Thrown before an id or rating is written, so the battles already stored keep theirs.
        if (entry < 0)
            throw rt::Error("Ran out of battle indices in progress for " + std::to_string(planet.id));
        record->m_BattleIds->setAt(entry, rt::Value(battle.id));
        // Reported only when a battle gets its entry; later ratings of the same battle send
        // nothing.
        auto params = rt::Object::create();
        params->set("battleId", rt::Value(battle.id));
        params->set("starRating", rt::Value(storedRating));
        managers::StatsManager::event("campaignBattleStart", params);
    }
    record->m_BattleStarRankings->setAt(entry, rt::Value(storedRating));
}

// Ratings of 7, 3 and -1 add up to 3 + 2 + 0 = 5 stars. A planet without a record has 0.
int32_t Player::getStarRating(const engine::CampaignPlanetTag& planet) {
    const auto record = getPlanetProgressSaveData(planet.id);
    if (!record)
        return 0;
    int32_t stars = 0;
    for (int32_t entry = 0; entry < kCampaignBattlesPerPlanet; ++entry)
        stars += playerCampaignStars(record->m_BattleStarRankings->getAt(entry).toInt32());
    return stars;
}

int32_t Player::getTotalStarRating() {
    int32_t stars = 0;
    playerCampaignEachRating(*m_PlayerSaveData->m_PlanetProgress,
                             [&stars](int32_t rating) { stars += playerCampaignStars(rating); });
    return stars;
}

// Counts battles, not stars: ratings of 7 and 1 are two wins.
int32_t Player::getTotalCampaignBattlesWon() {
    int32_t won = 0;
    playerCampaignEachRating(*m_PlayerSaveData->m_PlanetProgress, [&won](int32_t rating) {
        if (rating > 0)
            ++won;
    });
    return won;
}

// Clears the ratings but keeps the planet records and battle ids. A battle played again therefore
// finds its old entry, and setCampaignProgress sends no new start event for it.
void Player::nukeCampaignProgress() {
    const engine::DDLArray& planets = *m_PlayerSaveData->m_PlanetProgress;
    for (int32_t i = 0; i < planets.length(); ++i) {
        const auto record = planets.recordAt<io2::CampaignPlanetProgressSaveData>(i);
        if (!record)
            continue;
        for (int32_t entry = 0; entry < kCampaignBattlesPerPlanet; ++entry)
            record->m_BattleStarRankings->setAt(entry, rt::Value(int32_t{-1}));
    }
}

} // namespace game
