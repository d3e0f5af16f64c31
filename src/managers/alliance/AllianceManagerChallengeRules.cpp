// The alliance service's challenge rules: registration, the pets a player may
// send, the defending test, team size, fuel, the charge price and the points
// held planets earned that the server has not booked yet.
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManagerChallengeState.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePoints.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <optional>

namespace managers {

namespace {

// Answers what the player and the alliance may do in a challenge, drawing on the mirrored
// challenge state, the constants and the planet count of the current map. Registering and
// deregistering queue a request and flush it, and their shared reply handler fetches the alliance
// again instead of editing the local copy. Pet selection takes away the defenders recorded in the
// mirrored player state, which the pet reply handler replaces. Team size, fuel and pending points
// are worked out on demand and stored nowhere here.
constexpr std::string_view kAllianceChallengeRulesLog = "AllianceManager";
constexpr int32_t kAllianceChallengeAnswerTrue = 1;

// The payload sits at index 1. A null or shorter reply becomes undefined and passes through
// challengeRulesField as undefined fields, so the handlers need no null test of their own.
rt::Value challengeRulesBody(const rt::ArrayPtr& data) {
    return data && data->length() > 1 ? data->at(1) : rt::Value::undefined();
}

rt::Value challengeRulesField(const rt::Value& object, std::string_view key) {
    return object.isObject() ? object.get(key) : rt::Value::undefined();
}

// Reads through getChallengeConstant, so an override wins over the built-in value.
int32_t challengeRulesConstant(std::string_view name) {
    return AllianceManager::getChallengeConstant(name).toInt32();
}

// The map's planet count, or none while no map could be drawn.
std::optional<int32_t> challengeRulesPlanetCount() {
    const AllianceManager::ChallengeMapPtr map = AllianceManager::getChallengeMap();
    if (!map)
        return std::nullopt;
    return map->getPlanetCount();
}

// A pet of an unknown rarity is not offered to a planet with a cap.
bool challengeRulesWithinRarityCap(const engine::Pet& pet, int32_t cap) {
    // A pet without a tag is looked up as rarity -1.
    const rt::Value rarity(pet.tag() ? pet.tag()->rarityId : -1);
    // The cap is compared with the rarity's order, not its id, and is inclusive: under a cap of 3
    // an order of 3 passes and 4 does not.
    return MonsterRarityManager::getRarity(rarity) && MonsterRarityManager::getRarityOrder(rarity) <= cap;
}

} // namespace

// ---- registration ------------------------------------------------------------------------------

void AllianceManager::registerForChallenge(int32_t answer) {
    // These three refusals are silent. The member minimum below is the one refusal the player is
    // told about.
    if (!isInAlliance() || !rankManagesChallenges(state().playerAllianceRank) ||
        answer != kAllianceChallengeAnswerTrue)
        return;
    const AlliancePtr& alliance = state().playerAlliance;
    // The null test comes first because memberCount is read through the pointer. With the built-in
    // minimum of 8, an alliance of 7 gets the dialog and one of 8 goes on.
    if (!alliance || alliance->memberCount < challengeRulesConstant("kChallengeMinMembers")) {
        // The trace receives the message keys, while the dialog receives their localised text.
        if (const DialogTrace& trace = dialogTrace())
            trace("challenge_occupation_title", "challenge_reg_error_min");
        AllianceServices::get().challengeInfoDialog(LocalizationManager::msg("challenge_occupation_title"),
                                                    LocalizationManager::msg("challenge_reg_error_min"));
        return;
    }
    // Comes first so that whatever it queues stands ahead of the registration when flush sends the
    // queue.
    queueSetChallengeConstantOverrides();
    TransactionManager::queue("registerForChallenge",
                              TransactionManager::Callback(&AllianceManager::onChangeChallengeRegistration));
    TransactionManager::flush();
}

// Has no member minimum, so an alliance that shrank below it can still withdraw.
void AllianceManager::deregisterFromChallenge(int32_t answer) {
    if (!isInAlliance() || !rankManagesChallenges(state().playerAllianceRank) ||
        answer != kAllianceChallengeAnswerTrue)
        return;
    queueSetChallengeConstantOverrides();
    TransactionManager::queue("deregisterFromChallenge",
                              TransactionManager::Callback(&AllianceManager::onChangeChallengeRegistration));
    TransactionManager::flush();
}

// Serves both registration and deregistration. Success alone brings the refresh; the changed field
// decides only whether a line is logged. An error is looked at only without success, and a reply
// with neither does nothing.
void AllianceManager::onChangeChallengeRegistration(const rt::ArrayPtr& data) {
    const rt::Value body = challengeRulesBody(data);
    if (challengeRulesField(body, "success").toBoolean()) {
        if (challengeRulesField(body, "changed").toBoolean())
            rt::Log::info(kAllianceChallengeRulesLog, "Successfully response from change challenge toggle.");
        // Its reply carries the alliance's new status.
        refreshPlayerAlliance();
    } else if (challengeRulesField(body, "error").toBoolean()) {
        onAllianceRequestError(kAllianceRequestChallenge, data, "onChangeChallengeRegistration", {},
                               "challenge_occupation_title");
    }
}

bool AllianceManager::canManageChallenges() {
    return isInAlliance() && state().playerAlliance && rankManagesChallenges(state().playerAllianceRank);
}

// ---- pets --------------------------------------------------------------------------------------

std::vector<AllianceManager::PetPtr>
AllianceManager::getAvailableChallengePets(const ChallengePlanet* planet) {
    // Starts from the service's pet indexes, takes out the defenders, turns the rest into pets and
    // then applies the planet's rarity cap. A null planet skips the cap.
    std::vector<PetPtr> result;
    if (!isInAllianceChallenge())
        return result;
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    std::vector<int32_t> indexes = services.petIndexes();
    if (const ChallengePlayerStatePtr& player = challenge().s_ChallengePlayerState) {
        // Pets already defending a planet stay there; one occurrence each.
        for (const int32_t defending : player->m_DefendingPets) {
            // With indexes 4, 7, 7 and one defending 7, the list becomes 4, 7. The erase touches
            // indexes only, so the loop over m_DefendingPets goes on undisturbed.
            if (const auto found = std::find(indexes.begin(), indexes.end(), defending);
                found != indexes.end())
                indexes.erase(found);
        }
    }
    const std::vector<PetPtr> pets = services.partyablePets(indexes);
    // Walks backwards, so the result has the reverse of the service's order.
    for (auto it = pets.rbegin(); it != pets.rend(); ++it) {
        const PetPtr& pet = *it;
        if (!pet)
            continue;
        if (planet && !challengeRulesWithinRarityCap(*pet, planet->getPlanetRarityCap()))
            continue;
        result.push_back(pet);
    }
    return result;
}

// Matches by pet index, the same number getAvailableChallengePets removes.
bool AllianceManager::getPetIsDefendingChallengePlanet(const engine::Pet& pet) {
    const ChallengePlayerStatePtr& player = challenge().s_ChallengePlayerState;
    if (!isInAllianceChallenge() || !player)
        return false;
    const auto& defending = player->m_DefendingPets;
    return std::find(defending.begin(), defending.end(), pet.getIndex()) != defending.end();
}

// The player state's existence is enough; its list of defending pets may still be empty.
bool AllianceManager::hasSetChallengePets() {
    return isInAllianceChallenge() && challenge().s_ChallengePlayerState != nullptr;
}

// Sends nothing and ignores the pets, but still runs the callback so that a caller waiting for it
// can go on.
void AllianceManager::setChallengePets(const std::vector<PetPtr>&, std::function<void()> callback) {
    rt::Log::error(kAllianceChallengeRulesLog,
                   "AllianceManager.setChallengePets() - kChallengePreselectChallengePets is false");
    if (callback)
        callback();
}

// On success a reply without a challengePlayer object clears the player state, and one with it
// rebuilds the state against the current challenge. With no challenge mirrored the old player
// state stays. The callback runs after the mirror is settled, and on failure too.
void AllianceManager::onSetChallengePlanetPlayerPetsComplete(const std::function<void()>& callback,
                                                             const rt::ArrayPtr& data) {
    const rt::Value body = challengeRulesBody(data);
    ChallengeMirror& mirror = challenge();
    if (challengeRulesField(body, "success").toBoolean()) {
        const rt::Value player = challengeRulesField(body, "challengePlayer");
        if (!player.isObject())
            mirror.s_ChallengePlayerState = nullptr;
        else if (mirror.s_ChallengeState)
            mirror.s_ChallengePlayerState = updateChallengePlayerState(*mirror.s_ChallengeState, player);
    } else if (challengeRulesField(body, "error").toBoolean()) {
        onAllianceRequestError(kAllianceRequestChallenge, data, "onSetChallengePlanetPlayerPetsComplete", {},
                               "challenge_occupation_title");
    }
    if (callback)
        callback();
}

// Gives up the local player's planets whose defenders are all gone; a single survivor keeps a
// planet. An empty defender list counts as gone too, since any_of over nothing is false.
void AllianceManager::onChallengePetChanged() {
    const ChallengeMapPtr map = getChallengeMap();
    if (!map)
        return;
    const int32_t localId = AllianceChallengeServices::get().localPlayerId();
    for (const ChallengePlanetPtr& planet : map->getPlanets()) {
        if (!planet || planet->getDefendingPlayerId() != localId)
            continue;
        // Null where a defender no longer exists.
        const auto defenders = planet->getBattleMonsters();
        const bool anyLeft = std::any_of(defenders.begin(), defenders.end(),
                                         [](const auto& monster) { return monster != nullptr; });
        if (!anyLeft)
            abandonChallengePlanet(planet->getId());
    }
}

// ---- team size, fuel, charges ------------------------------------------------------------------

int32_t AllianceManager::getChallengePlayerTeamSize() {
    // The map is asked first, so without one the answer is 0 even if an override exists.
    const auto count = challengeRulesPlanetCount();
    if (!count)
        return 0;
    // The override is read directly because getChallengeConstant calls this method for the same
    // name; going through it here would recurse without end.
    if (const rt::Value overridden = getChallengeConstantOverride("kChallengePlayerTeamSize");
        !overridden.isNullish())
        return overridden.toInt32();
    return game::Macro::getChallengeTeamSize(*count);
}

// Follows the order of getChallengePlayerTeamSize, and for the same reason avoids
// getChallengeConstant. A caller dividing by the period has to rule out 0, the answer without a
// map.
int32_t AllianceManager::getChallengeFuelRegenPeriodMinutes() {
    const auto count = challengeRulesPlanetCount();
    if (!count)
        return 0;
    if (const rt::Value overridden = getChallengeConstantOverride("kChallengeFuelRegenPeriodMinutes");
        !overridden.isNullish())
        return overridden.toInt32();
    return game::Macro::getChallengeFuelRegenPeriodMinutes(*count);
}

// Without a map the answer is 1, not 0 as for the team size and the period, and no override is
// consulted.
int32_t AllianceManager::getChallengeFuelMax() {
    const auto count = challengeRulesPlanetCount();
    return count ? game::Macro::getChallengeFuelMax(*count) : 1;
}

int32_t AllianceManager::getChallengeAttackChargeCost(int32_t charges) {
    // Two 32-bit factors always fit a 64-bit product, which is then clamped. 100000 charges at a
    // price of 50000 make 5000000000 and come back as 2147483647.
    const int64_t cost = static_cast<int64_t>(charges) *
                         static_cast<int32_t>(game::Macro::getVal("challengeFuelCostStarGems", 0, 0));
    return static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
}

// ---- pending points ----------------------------------------------------------------------------

int32_t
AllianceManager::getChallengePendingPointsForPlanets(const std::vector<ChallengePlanetStatePtr>& planets,
                                                     int32_t allianceId, int32_t playerId) {
    // The values are positional, so their order has to match ChallengePoints::Constants.
    const ChallengePoints::Constants constants{
        challengeRulesConstant("kChallengePointsHoldPlanetPeriodMinutes"),
        challengeRulesConstant("kChallengePointsHoldPlanetPeriodPoints"),
        challengeRulesConstant("kChallengePointsHoldPlanetPeriodPointsMax"),
        challengeRulesConstant("kChallengePointsHoldPlanetMetaPeriodCount")};
    // Read once, so the whole sum refers to one moment.
    const double now = TimeManager::getServerTime();
    int64_t total = 0;
    for (const ChallengePlanetStatePtr& planet : planets) {
        // An id of 0 switches its filter off: alliance 5 with player 0 counts what alliance 5
        // defends, whoever the player is.
        if (!planet || (allianceId != 0 && planet->m_DefendingAllianceId != allianceId) ||
            (playerId != 0 && planet->m_DefendingPlayerId != playerId))
            continue;
        // Capped after each planet, so the cast at the end cannot overflow upwards.
        total = std::min<int64_t>(total + ChallengePoints::pending(now - planet->m_CaptureTime, constants),
                                  INT32_MAX);
    }
    return static_cast<int32_t>(total);
}

// Player 0 is refused here because 0 would switch the filter off and credit the points of both
// alliances.
int32_t AllianceManager::getChallengePendingPointsForPlayer(int32_t playerId) {
    const ChallengeStatePtr& current = challenge().s_ChallengeState;
    if (!current || current->m_Status != kChallengeStatusActive || playerId == 0)
        return 0;
    return getChallengePendingPointsForPlanets(current->m_ChallengePlanetStates, 0, playerId);
}

// Refuses 0 for the same reason, and any alliance that is not one of the challenge's two sides.
int32_t AllianceManager::getChallengePendingPointsForAlliance(int32_t allianceId) {
    const ChallengeStatePtr& current = challenge().s_ChallengeState;
    if (!current || current->m_Status != kChallengeStatusActive || allianceId == 0 ||
        (allianceId != current->m_AllianceId0 && allianceId != current->m_AllianceId1))
        return 0;
    return getChallengePendingPointsForPlanets(current->m_ChallengePlanetStates, allianceId, 0);
}

} // namespace managers
