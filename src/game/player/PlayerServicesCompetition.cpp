#include "game/player/PlayerServices.h"
#include "game/player/vo/BattleLogRecordVO.h"

#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerServicesCompetitionBattleRecords = "getBattleRecords";

// One record of a "getBattleRecords" reply; null for an entry that is no
// object or has no "battleId". Missing keys read as their defaults.
std::shared_ptr<vo::BattleLogRecordVO> playerServicesCompetitionRecord(const rt::Value& entry) {
    if (!entry.isObject() || !entry.asObject())
        return nullptr;
    const rt::ObjectPtr& object = entry.asObject();
    const rt::Value battleId = object->get("battleId");
    if (battleId.isUndefined())
        return nullptr;
    const auto read = [&object](const char* key, const rt::Value& missing) {
        const rt::Value value = object->get(key);
        return value.isUndefined() ? missing : value;
    };
    auto record = std::make_shared<vo::BattleLogRecordVO>();
    record->m_Id = battleId.toInt32();
    record->m_Type = read("battleType", rt::Value(1)).toInt32();
    record->m_AttackerId = read("attackerId", rt::Value(0)).toInt32();
    record->m_AttackerMedals = read("attackerMedals", rt::Value(0)).toInt32();
    record->m_DefenderId = read("defenderId", rt::Value(0)).toInt32();
    record->m_DefenderMedals = read("defenderMedals", rt::Value(0)).toInt32();
    record->m_StarRating = read("starRating", rt::Value(0)).toUint32();
    record->m_AttackTime = read("battleTime", rt::Value(0)).toInt32();
    record->m_LunarStolen = read("lunarStolen", rt::Value(0)).toInt32();
    const rt::Value attackRecord = object->get("record");
    if (attackRecord.isString())
        record->m_AttackRecord = attackRecord.asString();
    record->m_Finalized = read("finalized", rt::Value(0)).toInt32() == 1;
    return record;
}

// Answers the caller once: with the reply's records, or with none when the
// transaction is dropped unanswered (purged, or abandoned with its batch),
// so no caller waits for ever. The empty answer goes out in the next frame:
// the transaction queue is in the middle of its own work when it drops one.
class PlayerServicesBattleRecordsAnswer {
public:
    explicit PlayerServicesBattleRecordsAnswer(PlayerServices::BattleLogRecordsCallback callback)
        : m_Callback(std::move(callback)) {}
    PlayerServicesBattleRecordsAnswer(const PlayerServicesBattleRecordsAnswer&) = delete;
    PlayerServicesBattleRecordsAnswer& operator=(const PlayerServicesBattleRecordsAnswer&) = delete;

    ~PlayerServicesBattleRecordsAnswer() {
        if (m_IsAnswered || !m_Callback || !rt::Application::exists())
            return;
        rt::Application::instance().postToMainThread(
            [callback = std::move(m_Callback)] { callback(PlayerServices::BattleLogRecords()); });
    }

    void answer(const PlayerServices::BattleLogRecords& records) {
        if (m_IsAnswered)
            return;
        m_IsAnswered = true;
        if (m_Callback)
            m_Callback(records);
    }

private:
    PlayerServices::BattleLogRecordsCallback m_Callback;
    bool m_IsAnswered = false;
};

} // namespace

// Element 1 of the reply is the list of records.
void PlayerServices::getBattleRecords(const std::vector<int32_t>& battleIds,
                                      BattleLogRecordsCallback callback) {
    auto ids = rt::Array::create();
    for (const int32_t id : battleIds)
        ids->push(rt::Value(id));
    auto answer = std::make_shared<PlayerServicesBattleRecordsAnswer>(std::move(callback));
    managers::TransactionManager::queue(
        kPlayerServicesCompetitionBattleRecords,
        [answer](const rt::ArrayPtr& reply) {
            BattleLogRecords records;
            const rt::ArrayPtr list = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
            for (uint32_t index = 0; list && index < list->length(); ++index) {
                if (auto record = playerServicesCompetitionRecord(list->at(index)))
                    records.push_back(std::move(record));
            }
            answer->answer(records);
        },
        rt::Value(ids));
}

// Without the player-against-player service there is no public information to add.
void PlayerServices::loadReplayPlayerInfo(const BattleLogRecords&, std::function<void()> callback) {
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
