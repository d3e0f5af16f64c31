// Tournament and challenge records: one saved record per single-player
// tournament and per multiplayer tournament event, and the losing tests the
// promotions ask.
#include "game/player/Player.h"

#include "engine/records/DDLArray.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TournamentSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view kPlayerCompetitionLog = "Player";
// Before an eighth of the challenge time the scores say little.
constexpr double kPlayerCompetitionLosingFromTime = 0.125;

// Another player's new record stays read-only like its other records: never sent.
template <typename T>
std::shared_ptr<T> playerCompetitionFollowOwner(std::shared_ptr<T> record, const engine::DDLObject& owner) {
    // Runs before the caller fills in the id, so the fields of another player's record are set
    // when it is already read-only.
    if (!owner.isReadWrite())
        record->setReadWrite(false);
    return record;
}

// Pops and destroys every record of the list, last first.
void playerCompetitionNuke(engine::DDLArray& records) {
    // The length falls with each pop, whether or not the entry casts to a DDLObject, so the loop
    // ends.
    while (records.length() > 0) {
        if (auto record = records.pop().as<engine::DDLObject>())
            record->destroy();
    }
}

} // namespace

// Null stands for three cases: no save data, no tournament array, or no record with this id. The
// first matching record wins.
std::shared_ptr<io2::TournamentSaveData> Player::getTournamentData(int32_t id) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Tournaments)
        return nullptr;
    const engine::DDLArray& records = *m_PlayerSaveData->m_Tournaments;
    for (int32_t index = 0; index < records.length(); ++index) {
        auto record = records.recordAt<io2::TournamentSaveData>(index);
        if (record && record->getId() == id)
            return record;
    }
    return nullptr;
}

std::shared_ptr<io2::TournamentSaveData> Player::addTournamentData(int32_t id) {
    // A repeated id is logged as an error but still answered with the existing record, so the
    // caller can carry on and no second record is made.
    if (auto existing = getTournamentData(id)) {
        rt::Log::error(kPlayerCompetitionLog,
                       "We are trying to create tournament data for a tournament id that already exists");
        return existing;
    }
    // The lookup above also gives null when there is no save data, so that case has to be told
    // apart here before the pointer is used.
    if (!m_PlayerSaveData)
        return nullptr;
    auto record = playerCompetitionFollowOwner(
        io2::TournamentSaveData::create(std::nullopt, m_PlayerSaveData->m_Tournaments), *m_PlayerSaveData);
    // The record is in the array before its id is set; until this line a lookup by id cannot be
    // relied on to find it.
    record->setId(id);
    return record;
}

void Player::nukeTournamentData() {
    if (m_PlayerSaveData && m_PlayerSaveData->m_Tournaments)
        playerCompetitionNuke(*m_PlayerSaveData->m_Tournaments);
}

// Works as getTournamentData does, but on the multiplayer array and keyed by the event id.
std::shared_ptr<io2::MPTournamentSaveData> Player::getMPTournamentData(int32_t eventId) const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Mptournaments)
        return nullptr;
    const engine::DDLArray& records = *m_PlayerSaveData->m_Mptournaments;
    for (int32_t index = 0; index < records.length(); ++index) {
        auto record = records.recordAt<io2::MPTournamentSaveData>(index);
        if (record && record->getEventId() == eventId)
            return record;
    }
    return nullptr;
}

std::shared_ptr<io2::MPTournamentSaveData> Player::addMPTournamentData(int32_t eventId) {
    // One record per event id: a second request logs an error and gets the first record back.
    if (auto existing = getMPTournamentData(eventId)) {
        rt::Log::error(
            kPlayerCompetitionLog,
            "We are trying to create multiplayer tournament data for a tournament id that already exists");
        return existing;
    }
    if (!m_PlayerSaveData)
        return nullptr;
    auto record = playerCompetitionFollowOwner(
        io2::MPTournamentSaveData::create(std::nullopt, m_PlayerSaveData->m_Mptournaments),
        *m_PlayerSaveData);
    record->setEventId(eventId);
    return record;
}

// Drops the saved multiplayer records whose event is no longer among the current ones.
void Player::cleanMPTournamentData() {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_Mptournaments)
        return;
    const std::optional<std::vector<int32_t>> current = PlayerServices::get().currentTournamentEventIds();
    // No value means the current events are not known, and then nothing is deleted. An empty list
    // is different: it is a known answer, and it removes every record.
    if (!current)
        return;
    engine::DDLArray& records = *m_PlayerSaveData->m_Mptournaments;
    // The next record moves into the removed one's index, so the walk stays there.
    for (int32_t index = 0; index < records.length();) {
        // With event ids 11, 12, 13 and only 12 current, index 0 drops 11, then keeps 12 now
        // standing there, and index 1 drops 13. An entry that does not cast to a tournament record
        // is dropped as well.
        auto record = records.recordAt<io2::MPTournamentSaveData>(index);
        if (record && std::find(current->begin(), current->end(), record->getEventId()) != current->end()) {
            ++index;
            continue;
        }
        // Taken out before it is destroyed; the local shared pointer keeps the record valid until
        // then.
        records.splice(index, 1);
        if (record)
            record->destroy();
    }
}

// Destroyed, not only removed: a record left alive would come back with the next load.
void Player::nukeMPTournamentData() {
    if (m_PlayerSaveData && m_PlayerSaveData->m_Mptournaments)
        playerCompetitionNuke(*m_PlayerSaveData->m_Mptournaments);
}

bool Player::isLosingTournament() const {
    // The service decides alone; nothing of this player is passed to it.
    return PlayerServices::get().isLosingAnyTournament();
}

// True only while an alliance challenge is running, far enough along, and the own side is strictly
// behind. Each missing piece of information gives false.
bool Player::isLosingAllianceChallenge() const {
    PlayerServices& services = PlayerServices::get();
    if (!services.isInAllianceChallenge())
        return false;
    // The time is a fraction of the challenge: 0.12 ends here, while exactly 0.125 goes on to the
    // scores.
    if (services.getChallengeTimeCompletedNormalized() < kPlayerCompetitionLosingFromTime)
        return false;
    const std::optional<PlayerServices::AllianceChallengeState> state = services.getChallengeState();
    if (!state)
        return false;
    // The state lists two alliances in no fixed order for the player, so the own side is picked by
    // id. Any id other than the first is taken as the second.
    const bool ownIsFirst = state->m_AllianceId0 == services.playerAllianceId();
    const double ownId = ownIsFirst ? state->m_AllianceId0 : state->m_AllianceId1;
    const double otherId = ownIsFirst ? state->m_AllianceId1 : state->m_AllianceId0;
    // Pending points are added on both sides, so the comparison is like for like. With 300 points
    // and 20 pending against 310 and none, the own side has 320 and is not losing, though 300
    // alone would be behind.
    const double ownScore = (ownIsFirst ? state->m_Points0 : state->m_Points1) +
                            services.getChallengePendingPointsForAlliance(ownId);
    const double otherScore = (ownIsFirst ? state->m_Points1 : state->m_Points0) +
                              services.getChallengePendingPointsForAlliance(otherId);
    // A tie is not losing.
    return ownScore < otherScore;
}

bool Player::isLosingChallenge() const {
    // The alliance test comes first, and the tournaments are asked about only when it gives false.
    return isLosingAllianceChallenge() || isLosingTournament();
}

uint32_t Player::getLastTournamentStartNotifyT() const {
    // Without save data the answer is 0, which a caller cannot tell from a stored 0.
    return m_PlayerSaveData ? m_PlayerSaveData->getLastTournamentStartNotifyT() : 0;
}

void Player::setLastTournamentStartNotifyT(uint32_t value) {
    // Without save data the value is dropped silently, and the getter goes on returning 0.
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLastTournamentStartNotifyT(value);
}

uint32_t Player::getLastTournamentSignupNotifyT() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getLastTournamentSignupNotifyT() : 0;
}

void Player::setLastTournamentSignupNotifyT(uint32_t value) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLastTournamentSignupNotifyT(value);
}

int32_t Player::getLastChallengeId() const {
    // The challenge ids sit one level deeper, in their own record, so both pointers must be there;
    // otherwise the answer is 0.
    return m_PlayerSaveData && m_PlayerSaveData->m_ChallengeSaveData
               ? m_PlayerSaveData->m_ChallengeSaveData->getLastChallengeId()
               : 0;
}

void Player::setLastChallengeId(int32_t id) {
    // Does not create the challenge record: when it is absent the id is not kept.
    if (m_PlayerSaveData && m_PlayerSaveData->m_ChallengeSaveData)
        m_PlayerSaveData->m_ChallengeSaveData->setLastChallengeId(id);
}

int32_t Player::getLastRewardChallengeId() const {
    // Held apart from the last challenge id, so setting one leaves the other as it was.
    return m_PlayerSaveData && m_PlayerSaveData->m_ChallengeSaveData
               ? m_PlayerSaveData->m_ChallengeSaveData->getLastRewardChallengeId()
               : 0;
}

void Player::setLastRewardChallengeId(int32_t id) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_ChallengeSaveData)
        m_PlayerSaveData->m_ChallengeSaveData->setLastRewardChallengeId(id);
}

} // namespace game
