#include "game/player/PlayerServices.h"
#include "game/player/vo/BattleLogRecordVO.h"

#include "managers/combat/PvpManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerServicesCompetitionBattleRecords = "getBattleRecords";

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
            const rt::ArrayPtr list = reply && reply->length() > 1 ? reply->at(1).as<rt::Array>() : nullptr;
            answer->answer(managers::PvpManager::recordsFromArray(list));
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
