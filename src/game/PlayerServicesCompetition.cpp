/*
 * Asks the server for the logs of given battles and turns the reply into typed records for a
 * callback. The other methods are the defaults for tournament, alliance challenge and building
 * harvest questions: each logs that it was asked and returns a neutral value (false, zero or no
 * value), so callers run on without those subsystems. Only the battle log request does real work,
 * and it finishes later, when the transaction's reply arrives.
 */
#include "game/PlayerServices.h"
#include "game/vo/BattleLogRecordVO.h"

#include "managers/TransactionManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerServicesCompetitionBattleRecords = "getBattleRecords";

// One record of the "getBattleRecords" reply; null for an entry that is no object.
std::shared_ptr<vo::BattleLogRecordVO> playerServicesCompetitionRecord(const rt::Value& entry) {
    // Both tests are needed: the value may be of object type and still hold a null pointer, which
    // the reads below would dereference.
    if (!entry.isObject() || !entry.asObject())
        return nullptr;
    const rt::ObjectPtr& object = entry.asObject();
    auto record = std::make_shared<vo::BattleLogRecordVO>();
    record->m_Id = object->get("id").toInt32();
    record->m_Type = object->get("type").toInt32();
    record->m_AttackerId = object->get("attackerId").toInt32();
    record->m_AttackerMedals = object->get("attackerMedals").toInt32();
    record->m_DefenderId = object->get("defenderId").toInt32();
    record->m_DefenderMedals = object->get("defenderMedals").toInt32();
    record->m_StarRating = object->get("starRating").toUint32();
    record->m_AttackTime = object->get("attackTime").toNumber();
    record->m_LunarStolen = object->get("lunarStolen").toInt32();
    record->m_Finalized = object->get("finalized").toBoolean();
    // The field is filled only from a string; for a value of another type it keeps what the
    // record's constructor gave it.
    const rt::Value attackRecord = object->get("attackRecord");
    if (attackRecord.isString())
        record->m_AttackRecord = attackRecord.asString();
    return record;
}

} // namespace

// Element 1 of the reply is the list of records.
void PlayerServices::getBattleRecords(const std::vector<int32_t>& battleIds,
                                      BattleLogRecordsCallback callback) {
    auto ids = rt::Array::create();
    for (const int32_t id : battleIds)
        ids->push(rt::Value(id));
    // The callback moves into the reply handler and runs after this method has returned, so
    // whatever it captures must still be alive then.
    managers::TransactionManager::queue(
        kPlayerServicesCompetitionBattleRecords,
        [callback = std::move(callback)](const rt::ArrayPtr& reply) {
            BattleLogRecords records;
            // A null reply, one with fewer than two elements, or a second element that is no array
            // gives a null list. The loop then does not run and the callback still gets an empty
            // result, so a waiting caller is not left hanging.
            const rt::ArrayPtr list = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
            for (uint32_t index = 0; list && index < list->length(); ++index) {
                // Entries that are no object are dropped, so the result can be shorter than the
                // list of ids asked for; match records by m_Id, not by position.
                if (auto record = playerServicesCompetitionRecord(list->at(index)))
                    records.push_back(std::move(record));
            }
            if (callback)
                callback(records);
        },
        rt::Value(ids));
}

// Without the player-against-player service there is no public information to add.
void PlayerServices::loadReplayPlayerInfo(const BattleLogRecords&, std::function<void()> callback) {
    // Called before this method returns, so the caller's next step runs inside its own call.
    if (callback)
        callback();
}

bool PlayerServices::isLosingAnyTournament() {
    logUnanswered("isLosingAnyTournament");
    return false;
}

// No map yet: no multiplayer record counts as stale.
std::optional<std::vector<int32_t>> PlayerServices::currentTournamentEventIds() {
    logUnanswered("currentTournamentEventIds");
    return std::nullopt;
}

bool PlayerServices::isInAllianceChallenge() {
    logUnanswered("isInAllianceChallenge");
    return false;
}

double PlayerServices::getChallengeTimeCompletedNormalized() {
    logUnanswered("getChallengeTimeCompletedNormalized");
    return 0;
}

std::optional<PlayerServices::AllianceChallengeState> PlayerServices::getChallengeState() {
    logUnanswered("getChallengeState");
    return std::nullopt;
}

double PlayerServices::playerAllianceId() {
    logUnanswered("playerAllianceId");
    return 0;
}

double PlayerServices::getChallengePendingPointsForAlliance(double) {
    logUnanswered("getChallengePendingPointsForAlliance");
    return 0;
}

double PlayerServices::getBuildingHarvest(const std::shared_ptr<engine::Tile>&) {
    logUnanswered("getBuildingHarvest");
    return 0;
}

double PlayerServices::getBuildingHarvestMax(const std::shared_ptr<engine::Tile>&) {
    logUnanswered("getBuildingHarvestMax");
    return 0;
}

} // namespace game
