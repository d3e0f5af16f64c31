// The alliance service's challenge half: the mirror of the server's
// challenge (event, challenge, planets, participants) merged from its
// replies, the defending players, the status and time queries and the
// seeded challenge map.
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManagerChallengeState.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/challenge/vo/ChallengeRewardStateVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kAllianceChallengeLog = "AllianceManager";
// Seconds between challenge refreshes on the five-second timer.
constexpr double kAllianceChallengeRefreshBase = 60;
// Debug runtimes use this pair instead; both values are 30, so there the idle statuses poll as
// often as the busy ones.
constexpr double kAllianceChallengeRefreshBaseDebug = 30;
// Applies while the alliance has no challenge or its last one has ended.
constexpr double kAllianceChallengeRefreshIdle = 300;
constexpr double kAllianceChallengeRefreshIdleDebug = 30;
// The building type of the spaceship, whose upgrade levels a planet's ship upgrade names.
constexpr std::string_view kChallengeSpaceShipType = "space ship";

// Reads on a non-object give undefined instead of failing, so nested lookups can be chained and
// the typed helpers below simply convert whatever comes back.
rt::Value challengeField(const rt::Value& object, std::string_view key) {
    return object.isObject() ? object.get(key) : rt::Value::undefined();
}

int32_t challengeInt(const rt::Value& object, std::string_view key) {
    return challengeField(object, key).toInt32();
}

double challengeNumber(const rt::Value& object, std::string_view key) {
    return challengeField(object, key).toNumber();
}

bool challengeSuccess(const rt::Value& body) {
    return challengeField(body, "success").toBoolean();
}

// A reply is an array with its body at index 1. A null or shorter array gives undefined, which the
// success check then handles like any other body without a "success" field.
rt::Value challengeBody(const rt::ArrayPtr& data) {
    return data && data->length() > 1 ? data->at(1) : rt::Value::undefined();
}

// Anything but an array gives an empty list, so a caller that must tell "missing" from "empty" has
// to test the value itself, as the planet merge does for the defending party.
std::vector<int32_t> challengeInts(const rt::Value& list) {
    std::vector<int32_t> result;
    if (const rt::ArrayPtr array = list.as<rt::Array>()) {
        result.reserve(array->length());
        for (const rt::Value& item : array->items())
            result.push_back(item.toInt32());
    }
    return result;
}

// The spaceship's upgrade levels in the content (without the content, a
// bound no spaceship reaches).
size_t challengeShipLevels() {
    constexpr size_t kShipLevelsWithoutContent = 64;
    // The first matching tag decides. A negative count is raised to 0 before the cast, since
    // size_t would turn it into a huge number, and the result is at least 1 so that a distribution
    // can always hold one level.
    for (const BuildingManager::TagPtr& tag : BuildingManager::getAllTags()) {
        if (tag && tag->type == kChallengeSpaceShipType)
            return std::max<size_t>(1, static_cast<size_t>(std::max(0, tag->upgradeCount())));
    }
    return kShipLevelsWithoutContent;
}

// A distribution has one count per level and names no more levels than
// there are: the counts past `maxLevels` are not read.
std::vector<int32_t> challengeDistribution(const rt::Value& text, size_t maxLevels) {
    const std::string source = text.isNullish() ? std::string() : text.toString();
    std::vector<int32_t> result;
    size_t begin = 0;
    while (result.size() < maxLevels) {
        const size_t end = source.find(' ', begin);
        const std::string piece =
            source.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        result.push_back(rt::Value(piece).toInt32());
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    // If only zeros were read, as in "0 0", this empties the list and the fallback below puts a
    // single 1 at the first level, so callers never receive an empty distribution.
    while (!result.empty() && result.back() == 0)
        result.pop_back();
    if (result.empty())
        result.push_back(1);
    return result;
}

// "rewardClaimed": only 0 and false say not claimed; a missing key says claimed.
bool challengeRewardClaimed(const rt::Value& value) {
    if (value.isBoolean())
        return value.asBoolean();
    if (value.isNumber())
        return value.toNumber() != 0;
    return true;
}

} // namespace

// The one mirror shared by all methods here, built on first use. A reset assigns into it rather
// than replacing it, so references to the mirror stay valid, but the pointers held inside it may
// become null.
AllianceManager::ChallengeMirror& AllianceManager::challenge() {
    static ChallengeMirror s_Mirror;
    return s_Mirror;
}

// Replaces every field, including the reward state, the debug overrides and any refresh callbacks
// still waiting, which are dropped without being run. clearChallengeData is the narrower reset
// used when the event changes.
void AllianceManager::resetChallenge() {
    AllianceChallengeServices::get().listenForPetChanges(false);
    challenge() = ChallengeMirror();
}

// ---- refreshes ---------------------------------------------------------------------------------

void AllianceManager::refreshChallenge(std::function<void()> callback) {
    if (callback)
        challenge().s_RefreshChallengeCallbacks.push_back(std::move(callback));
    // Queued ahead of the request itself so that the overrides precede it in the same flush.
    queueSetChallengeConstantOverrides();
    TransactionManager::queueWithOverride(
        "getChallengeInfo", TransactionManager::Callback(&AllianceManager::onGetChallengeInfoComplete));
    TransactionManager::flush();
}

// Here the callback travels with its own request and joins the shared list only when that reply
// arrives, so the reply to a plain refresh cannot run it early.
void AllianceManager::refreshChallengeWithPlayers(std::function<void()> callback) {
    queueSetChallengeConstantOverrides();
    TransactionManager::queueWithOverride(
        "getChallengeInfoWithPlayers",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onGetChallengeInfoWithPlayersComplete(callback, data);
        }));
    TransactionManager::flush();
}

void AllianceManager::onGetChallengeInfoWithPlayersComplete(const std::function<void()>& callback,
                                                            const rt::ArrayPtr& data) {
    if (callback)
        challenge().s_RefreshChallengeCallbacks.push_back(callback);
    onGetChallengeInfoComplete(data);
}

void AllianceManager::onGetChallengeInfoComplete(const rt::ArrayPtr& data) {
    // Taken first: a callback that refreshes again waits for the next reply.
    const auto callbacks = std::move(challenge().s_RefreshChallengeCallbacks);
    // A moved-from vector has an unspecified content, so the list is emptied explicitly before any
    // callback can add to it.
    challenge().s_RefreshChallengeCallbacks = {};
    const rt::Value body = challengeBody(data);
    bool appeared = false;
    if (challengeSuccess(body))
        appeared = parseChallengeResponse(body);
    else
        rt::Log::info(kAllianceChallengeLog, "Error attempting to refresh challenge.");
    // Run after a failure too, so that nobody is left waiting; a callback must therefore read the
    // mirror and not assume that it changed.
    for (const auto& callback : callbacks)
        callback();
    // Sent after the callbacks, and only when the merge created or dropped the challenge object,
    // not for a mere change of points.
    if (appeared)
        AllianceServices::get().dispatchPlayerEvent(EVENT_ALLIANCE_REFRESH_COMPLETE);
}

// Refreshes one planet and then makes sure that its defender's player data is loaded. The callback
// comes last, possibly after a further load, and it also runs when the request fails.
void AllianceManager::refreshChallengePlanet(int32_t planetId, std::function<void()> callback,
                                             bool wantRecord) {
    queueSetChallengeConstantOverrides();
    TransactionManager::queue(
        "getChallengePlanetInfo",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& data) {
            onGetChallengePlanetInfoComplete(callback, data);
        }),
        planetId, wantRecord);
    TransactionManager::flush();
}

void AllianceManager::onGetChallengePlanetInfoComplete(const std::function<void()>& callback,
                                                       const rt::ArrayPtr& data) {
    const rt::Value body = challengeBody(data);
    const bool success = challengeSuccess(body);
    const rt::Value planetData = challengeField(body, "challengePlanet");
    // A planet can only be merged into a challenge already held; if that was dropped while the
    // request was under way, the planet data is ignored and the callback still runs.
    if (success && planetData.isObject() && challenge().s_ChallengeState) {
        ChallengePlanetStatePtr planet =
            updateChallengePlanetState(*challenge().s_ChallengeState, planetData);
        // For a planet held by a player the callback is handed on to the player load, and the
        // return keeps it from running a second time below. A planet without a defending player
        // goes straight to the callback.
        if (planet && planet->m_DefendingPlayerId > 0) {
            refreshChallengePlanetPlayer(planet, callback);
            return;
        }
    }
    if (!success)
        rt::Log::info(kAllianceChallengeLog, "Error attempting to refresh challenge.");
    if (callback)
        callback();
}

// Player data is stale if the planet was captured at or after the moment it was loaded, since the
// defence may have been set up later than that, or if it is simply too old. Captured at 1000 and
// loaded at 1000 is stale; loaded at 1001 and checked at once is fresh.
bool AllianceManager::challengePlayerDataStale(double captureTime, double loadedTime, double now) {
    return captureTime >= loadedTime || now - loadedTime > kChallengeMaxPlayerDataAgeSeconds;
}

// Brings the defending player's data up to date and calls back once it is there. Fresh data calls
// back at once, while stale or unknown players are reloaded first.
void AllianceManager::refreshChallengePlanetPlayer(const ChallengePlanetStatePtr& planetState,
                                                   std::function<void()> callback) {
    if (!planetState) {
        if (callback)
            callback();
        return;
    }
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    const int32_t playerId = planetState->m_DefendingPlayerId;
    AllianceChallengeServices::LoadedPlayer player = services.findPlayer(playerId);
    // The local player is never reloaded because of age, and a player still loading is not asked
    // for again; the wait below covers that case.
    const bool stale = player.exists && player.loaded && !player.local &&
                       challengePlayerDataStale(planetState->m_CaptureTime, player.loadedServerTime,
                                                TimeManager::getServerTime());
    if (stale || !player.exists) {
        services.reloadPlayer(playerId);
        // `player` is a copy taken before the reload, so it has to be looked up again for the
        // `loaded` test to see the new state.
        player = services.findPlayer(playerId);
    }
    if (!player.loaded)
        services.whenPlayerLoaded(playerId, std::move(callback));
    else if (callback)
        callback();
}

// ---- the merge ---------------------------------------------------------------------------------

bool AllianceManager::parseChallengeResponse(const rt::Value& body) {
    if (!challengeSuccess(body))
        return false;
    ChallengeMirror& mirror = challenge();
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    // Stamped before the alliance check, so a reply that is not merged also restarts the timer's
    // wait and does not cause a request on every tick.
    mirror.s_ChallengeStateLastRefreshTime = TimeManager::getServerTime();
    const AlliancePtr alliance = state().playerAlliance;
    const int32_t status = challengeInt(body, "status");
    // Without the alliance record, or with a stale one, only the alliance is
    // refreshed; the next reply merges.
    if (!alliance || status != alliance->status) {
        refreshPlayerAlliance();
        return false;
    }
    // Read before the merge because the event object is updated in place. -1 stands for no event,
    // so an event that appears or vanishes counts as a change as well.
    const int32_t previousEventId =
        mirror.s_ChallengeEventState ? mirror.s_ChallengeEventState->m_ChallengeEventId : -1;
    const rt::Value eventData = challengeField(body, "challengeEvent");
    if (eventData.isObject()) {
        if (!mirror.s_ChallengeEventState)
            mirror.s_ChallengeEventState = std::make_shared<vo::ChallengeEventStateVO>();
        updateChallengeEventState(*mirror.s_ChallengeEventState, eventData);
        // One stored value remembers both announcements: event ids go in negated, challenge ids as
        // they are. Event 7 is stored as -7 and cannot be mistaken for challenge 7, and each
        // dialog is shown only when the stored value differs.
        const int32_t announced = -mirror.s_ChallengeEventState->m_ChallengeEventId;
        if (alliance->status == kChallengeStatusRegistrationOpen && services.lastChallengeId() != announced) {
            services.setLastChallengeId(announced);
            services.challengeAnnounceDialog();
        }
    } else {
        mirror.s_ChallengeEventState = nullptr;
    }
    bool reset = false;
    bool changed = false;
    bool result = false;
    const int32_t eventId =
        mirror.s_ChallengeEventState ? mirror.s_ChallengeEventState->m_ChallengeEventId : -1;
    if (eventId != previousEventId) {
        // Clearing drops the event along with the rest, so the newly merged one is held here and
        // put back. The old challenge is gone after this, and challenge data in the same reply
        // therefore builds a fresh object.
        const ChallengeEventStatePtr kept = mirror.s_ChallengeEventState;
        clearChallengeData();
        mirror.s_ChallengeEventState = kept;
        reset = true;
    }
    const rt::Value challengeData = challengeField(body, "challenge");
    if (challengeData.isObject()) {
        if (mirror.s_ChallengeState) {
            // The challenge is updated in place so that everyone sharing the pointer sees the new
            // values; the old points must be copied out first to detect a change.
            const int32_t points0 = mirror.s_ChallengeState->m_Points0;
            const int32_t points1 = mirror.s_ChallengeState->m_Points1;
            updateChallengeState(*mirror.s_ChallengeState, challengeData);
            changed = points0 != mirror.s_ChallengeState->m_Points0 ||
                      points1 != mirror.s_ChallengeState->m_Points1;
        } else {
            auto created = std::make_shared<vo::ChallengeStateVO>();
            mirror.s_ChallengeState = created;
            updateChallengeState(*created, challengeData);
            // Asks for the opponent's alliance record; the player's own is already held.
            for (const int32_t id : {created->m_AllianceId0, created->m_AllianceId1}) {
                if (id != state().playerAllianceId)
                    getAlliance(id, false, nullptr);
            }
            changed = true;
            result = true;
        }
    } else if (mirror.s_ChallengeState) {
        // A reply without a challenge means that there is none any more. The UI is closed below,
        // because it would otherwise go on showing the dropped one.
        mirror.s_ChallengeState = nullptr;
        reset = true;
        result = true;
    }
    const rt::Value playerData = challengeField(body, "challengePlayer");
    if (playerData.isObject() && mirror.s_ChallengeState) {
        const ChallengeStatePtr current = mirror.s_ChallengeState;
        // The own participant shares its object with the entry in the challenge's participant map,
        // so later merges of the participant list update it too.
        mirror.s_ChallengePlayerState = updateChallengePlayerState(*current, playerData);
        // Runs once per challenge, when the first reply for an active one carries the player's
        // record. Storing the challenge id below is what stops the next reply from filling the
        // fuel and showing the dialog again.
        if (alliance->status == kChallengeStatusActive &&
            services.lastChallengeId() != current->m_ChallengeId) {
            // Without an event record there is no start to fill the fuel from.
            if (mirror.s_ChallengeEventState)
                services.initializeChallengeFuel(mirror.s_ChallengeEventState->m_StartTime);
            auto params = rt::Object::create();
            params->set("allianceId", rt::Value(alliance->id));
            StatsManager::event("challengeWitness", params);
            services.setLastChallengeId(current->m_ChallengeId);
            services.beginChallengeDialog(LocalizationManager::msg("challenge_occupation_title"),
                                          LocalizationManager::msg("challenge_dialog_announce_started"),
                                          current);
        }
        services.listenForPetChanges(true);
    } else if (!playerData.isObject() && mirror.s_ChallengePlayerState) {
        services.listenForPetChanges(false);
        mirror.s_ChallengePlayerState = nullptr;
        reset = true;
    }
    // A replaced or dropped part of the mirror closes the challenge UI even while the status is
    // active; redrawing the map is enough only when the same data moved on.
    if (status != kChallengeStatusActive || reset)
        services.exitChallengeUi();
    else if (changed)
        services.updateChallengeMap();
    return result;
}

void AllianceManager::updateChallengeEventState(vo::ChallengeEventStateVO& state, const rt::Value& data) {
    state.m_ChallengeEventId = challengeInt(data, "challengeEventId");
    state.m_Status = challengeInt(data, "status");
    // Times are read as doubles, which hold seconds since an epoch without the wrap of a 32-bit
    // integer.
    state.m_StartTime = challengeNumber(data, "startTimeSec");
    state.m_EndTime = challengeNumber(data, "endTimeSec");
}

// Used for the running challenge and for the reward challenge alike. The plain fields come first
// because the participant merge copies the event id from `state`. Planets and participants are
// merged entry by entry: those not named in the reply stay as they were.
void AllianceManager::updateChallengeState(vo::ChallengeStateVO& state, const rt::Value& data) {
    state.m_ChallengeEventId = challengeInt(data, "challengeEventId");
    state.m_ChallengeId = challengeInt(data, "challengeId");
    state.m_Status = challengeInt(data, "status");
    state.m_AllianceId0 = challengeInt(data, "allianceId0");
    state.m_AllianceId1 = challengeInt(data, "allianceId1");
    state.m_Points0 = challengeInt(data, "points0");
    state.m_Points1 = challengeInt(data, "points1");
    state.m_WinnerId = challengeInt(data, "winnerId");
    state.m_PlayerCount = challengeInt(data, "playerCount");
    state.m_Tier = challengeInt(data, "tier");
    state.m_RewardLunarPool = challengeInt(data, "rewardLunarPool");
    state.m_RewardStarGemsPool = challengeInt(data, "rewardStarGemsPool");
    updateChallengeStateRarityOrderDistribution(state, challengeField(data, "rarityOrderDistribution"));
    updateChallengeStateSpaceshipDistribution(state, challengeField(data, "spaceshipDistribution"));
    if (const rt::ArrayPtr planets = challengeField(data, "challengePlanets").as<rt::Array>()) {
        for (const rt::Value& planet : planets->items())
            updateChallengePlanetState(state, planet);
    }
    if (const rt::ArrayPtr players = challengeField(data, "challengePlayers").as<rt::Array>()) {
        for (const rt::Value& player : players->items())
            updateChallengePlayerState(state, player);
    }
    // Carries the two scores over to the alliance records so that both places show the same
    // points. An alliance that is not cached is skipped.
    const std::pair<int32_t, int32_t> totals[] = {{state.m_AllianceId0, state.m_Points0},
                                                  {state.m_AllianceId1, state.m_Points1}};
    for (const auto& [allianceId, points] : totals) {
        if (const AlliancePtr record = getCachedAlliance(allianceId, true, nullptr))
            record->m_Points = points;
    }
}

// The rarity order sets the number of levels, so an index into the result is also a valid index
// into that order.
void AllianceManager::updateChallengeStateRarityOrderDistribution(vo::ChallengeStateVO& state,
                                                                  const rt::Value& text) {
    state.m_RarityOrderDistribution = challengeDistribution(text, MonsterRarityManager::kRarityTagsInOrder.size());
}

void AllianceManager::updateChallengeStateSpaceshipDistribution(vo::ChallengeStateVO& state,
                                                                const rt::Value& text) {
    state.m_SpaceshipDistribution = challengeDistribution(text, challengeShipLevels());
}

// Merges one planet by id and returns the shared object, or null for an id that is refused.
// Existing planets are updated in place, so pointers to them stay current.
AllianceManager::ChallengePlanetStatePtr
AllianceManager::updateChallengePlanetState(vo::ChallengeStateVO& state, const rt::Value& data) {
    const rt::Value idValue = challengeField(data, "planetId");
    const double number = idValue.toNumber();
    // The id indexes the planet vector: only ids a map can have are taken.
    if (!(number >= 0 && number < kChallengeMaxPlanets)) {
        rt::Log::warning(kAllianceChallengeLog, "challenge planet id " + idValue.toString() + " skipped");
        return nullptr;
    }
    const auto id = static_cast<size_t>(number);
    auto& planets = state.m_ChallengePlanetStates;
    // A gap before the id is held by neutral planets.
    while (planets.size() <= id) {
        // Keeps each planet's id equal to its index: if id 4 arrives for an empty vector, planets
        // 0 to 4 are created and only the last one is filled from the reply.
        auto planet = std::make_shared<vo::ChallengePlanetStateVO>();
        planet->m_Id = static_cast<int32_t>(planets.size());
        planets.push_back(std::move(planet));
    }
    const ChallengePlanetStatePtr planet = planets[id];
    // Saved before it is overwritten, as the battle record below depends on whether the defender
    // changed.
    const int32_t previousDefender = planet->m_DefendingPlayerId;
    planet->m_DefendingAllianceId = challengeInt(data, "defendingAllianceId");
    planet->m_DefendingPlayerId = challengeInt(data, "defendingPlayerId");
    // A missing party leaves the field unset, which differs from an empty list: the first says
    // that no party was given, the second that it has no pets.
    const rt::Value party = challengeField(data, "defendingParty");
    if (party.is<rt::Array>())
        planet->m_DefendingParty = challengeInts(party);
    else
        planet->m_DefendingParty.reset();
    planet->m_CaptureTime = challengeNumber(data, "captureTimeSec");
    planet->m_CaptureCount = challengeInt(data, "captureCount");
    planet->m_PlayerLastAttackTime = challengeNumber(data, "playerLastAttackTime");
    planet->m_BattleRecordId = challengeInt(data, "battleRecordId");
    // A record in the reply replaces the one held. Without the field, the held record is dropped
    // if the planet changed hands, since it belongs to the former defender, and is kept if the
    // defender is the same.
    const rt::Value records = challengeField(data, "battleRecord");
    if (const rt::ArrayPtr list = records.as<rt::Array>(); list && list->length() > 0)
        planet->m_BattleRecord = PvpManager::recordFromObject(list->at(0));
    else if (records.isNullish() && previousDefender != planet->m_DefendingPlayerId)
        planet->m_BattleRecord = nullptr;
    // An empty list (or another shape) keeps the record held.
    return planet;
}

// Finds or creates the participant by player id and overwrites its fields. Reusing the object
// matters, because the mirror's own-player pointer may refer to the same one.
AllianceManager::ChallengePlayerStatePtr
AllianceManager::updateChallengePlayerState(vo::ChallengeStateVO& state, const rt::Value& data) {
    const int32_t id = challengeInt(data, "playerId");
    // The map lookup inserts an empty pointer for a new id, and the reference lets the next lines
    // fill it in place.
    ChallengePlayerStatePtr& slot = state.m_ChallengePlayerStates[id];
    if (!slot)
        slot = std::make_shared<vo::ChallengePlayerStateVO>();
    vo::ChallengePlayerStateVO& player = *slot;
    player.m_ChallengeEventId = state.m_ChallengeEventId;
    player.m_PlayerId = id;
    player.m_ChallengeId = challengeInt(data, "challengeId");
    player.m_AllianceId = challengeInt(data, "allianceId");
    player.m_ChallengePets = challengeInts(challengeField(data, "challengePets"));
    player.m_DefendingPets = challengeInts(challengeField(data, "defendingPets"));
    player.m_Points = challengeInt(data, "points");
    player.m_OwnedPlanetsCount = challengeInt(data, "ownedPlanetsCount");
    player.m_OwnedPlanetsMax = challengeInt(data, "ownedPlanetsMax");
    player.m_HeldPlanetSecondsTotal = challengeInt(data, "heldPlanetSecondsTotal");
    player.m_HeldPlanetSecondsMax = challengeInt(data, "heldPlanetsSecondsMax");
    player.m_AttackCount = challengeInt(data, "attackCount");
    player.m_AttackSuccessCount = challengeInt(data, "attackSuccessCount");
    player.m_NeutralAttackCount = challengeInt(data, "neutralAttackCount");
    player.m_NeutralAttackSuccessCount = challengeInt(data, "neutralAttackSuccessCount");
    player.m_DefenseCount = challengeInt(data, "defenseCount");
    player.m_DefenseSuccessCount = challengeInt(data, "defenseSuccessCount");
    player.m_RewardLunar = challengeInt(data, "rewardLunar");
    player.m_RewardStarGems = challengeInt(data, "rewardStarGems");
    player.m_RewardTokens = challengeInt(data, "rewardTokens");
    player.m_RewardClaimed = challengeRewardClaimed(challengeField(data, "rewardClaimed"));
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    // Pet indexes belong to the player they came with, so only the local player's may touch the
    // local party.
    if (services.localPlayerId() == id) {
        // Party 1 never holds a pet that defends a planet.
        for (const int32_t index : player.m_DefendingPets) {
            // A negative slot means that the pet is not in this party, so there is nothing to
            // remove.
            if (services.partySlotOfPet(index, kPartyIdAllianceChallenge) >= 0)
                services.removeFromParty(index, kPartyIdAllianceChallenge);
        }
    }
    return slot;
}

// Keeps the order of the list; anything but an array gives an empty result.
std::vector<AllianceManager::ChallengeRewardStatePtr>
AllianceManager::buildChallengeRewardStates(const rt::Value& list) {
    std::vector<ChallengeRewardStatePtr> result;
    if (const rt::ArrayPtr array = list.as<rt::Array>()) {
        for (const rt::Value& item : array->items())
            result.push_back(buildChallengeRewardState(item));
    }
    return result;
}

AllianceManager::ChallengeRewardStatePtr AllianceManager::buildChallengeRewardState(const rt::Value& data) {
    auto reward = std::make_shared<vo::ChallengeRewardStateVO>();
    reward->rewardTier = challengeInt(data, "reward_tier");
    reward->rewardIndex = challengeInt(data, "reward_index");
    return reward;
}

// Drops what belongs to one event: event, challenge, participant, map and its random source, and
// the attack party. The reward challenge, waiting callbacks and debug overrides survive, so a
// reward from an ended event can still be claimed during the next one.
void AllianceManager::clearChallengeData() {
    ChallengeMirror& mirror = challenge();
    mirror.s_ChallengeEventState = nullptr;
    mirror.s_ChallengeState = nullptr;
    mirror.s_ChallengePlayerState = nullptr;
    mirror.s_ChallengeRandom = nullptr;
    mirror.s_ChallengeMap = nullptr;
    // Makes the last refresh look long past, so the timer's next comparison does not count from
    // the old event's reply.
    mirror.s_ChallengeStateLastRefreshTime = -1;
    AllianceChallengeServices& services = AllianceChallengeServices::get();
    // The party belongs to the player, so there is none to clear before a player exists.
    if (services.hasPlayer())
        services.clearParty(kPartyIdAllianceChallenge);
}

// Only queues and never flushes: the caller's flush sends it together with the real request.
// Outside a debug runtime, or with no overrides set, it does nothing.
void AllianceManager::queueSetChallengeConstantOverrides() {
    const rt::Value& overrides = challenge().s_DebugChallengeConstantOverrides;
    if (overrides.isNullish() || !AllianceServices::get().isDebugRuntime())
        return;
    TransactionManager::queue("setChallengeConstantOverrides", TransactionManager::Callback(), overrides);
}

// ---- the hooks of the membership half ------------------------------------------------------------

void AllianceManager::onChallengeTimer(double now) {
    const AlliancePtr& alliance = state().playerAlliance;
    if (!alliance)
        return;
    const bool debug = AllianceServices::get().isDebugRuntime();
    const double base = debug ? kAllianceChallengeRefreshBaseDebug : kAllianceChallengeRefreshBase;
    const double idle = debug ? kAllianceChallengeRefreshIdleDebug : kAllianceChallengeRefreshIdle;
    const ChallengeMirror& mirror = challenge();
    const int32_t status = alliance->status;
    // NaN marks "no polling" and survives only if no branch matches, such as a registered alliance
    // without an event record.
    double wait = NAN;
    if (status == kChallengeStatusNone || status == kChallengeStatusEnded)
        wait = idle;
    else if (status >= kChallengeStatusMatchmaking && status <= kChallengeStatusClosing)
        wait = base;
    else if (status <= kChallengeStatusRegistered && mirror.s_ChallengeEventState)
        // Waiting for the start: once it passed, the next tick refreshes.
        wait = mirror.s_ChallengeEventState->m_StartTime - mirror.s_ChallengeStateLastRefreshTime;
    if (std::isnan(wait))
        return;
    // The base is a lower limit. If the start has already passed, the wait is negative, and
    // without the limit every tick would send a request.
    if (now - mirror.s_ChallengeStateLastRefreshTime > std::max(base, wait))
        refreshChallenge();
}

// Tracks the challenge whose reward is waiting. The claim becomes due when a challenge id is first
// seen; a second response with the same id only updates the data and clears the flag, and a
// response without a reward clears both.
void AllianceManager::applyChallengeRewardState(const rt::Value& response) {
    ChallengeMirror& mirror = challenge();
    const rt::Value reward = challengeField(response, "rewardChallengeState");
    if (!reward.toBoolean()) {
        mirror.s_PlayerRewardChallengeState = nullptr;
        mirror.rewardClaimDue = false;
        return;
    }
    const int32_t challengeId = challengeInt(reward, "challengeId");
    if (mirror.s_PlayerRewardChallengeState &&
        mirror.s_PlayerRewardChallengeState->m_ChallengeId == challengeId) {
        mirror.rewardClaimDue = false;
    } else {
        // If the reward is for the challenge still mirrored, both pointers share that object, so
        // planets and participants already merged are there for the reward too. Otherwise an empty
        // one is filled below.
        mirror.s_PlayerRewardChallengeState =
            mirror.s_ChallengeState && mirror.s_ChallengeState->m_ChallengeId == challengeId
                ? mirror.s_ChallengeState
                : std::make_shared<vo::ChallengeStateVO>();
        mirror.rewardClaimDue = true;
    }
    updateChallengeState(*mirror.s_PlayerRewardChallengeState, reward);
}

// ---- queries -----------------------------------------------------------------------------------

AllianceManager::ChallengeEventStatePtr AllianceManager::getChallengeEventState() {
    return challenge().s_ChallengeEventState;
}
AllianceManager::ChallengeStatePtr AllianceManager::getChallengeState() {
    return challenge().s_ChallengeState;
}
AllianceManager::ChallengePlayerStatePtr AllianceManager::getChallengePlayerState() {
    return challenge().s_ChallengePlayerState;
}
AllianceManager::ChallengeStatePtr AllianceManager::getPlayerRewardChallengeState() {
    return challenge().s_PlayerRewardChallengeState;
}

// Without an alliance or its record the status is that of no challenge, so callers need no check
// of their own.
int32_t AllianceManager::getChallengeStatus() {
    return isInAlliance() && state().playerAlliance ? state().playerAlliance->status : kChallengeStatusNone;
}

bool AllianceManager::isInAllianceChallenge() {
    // The status test has to come first: it can only be active if the alliance record exists,
    // which makes the dereference after it valid.
    return getChallengeStatus() == kChallengeStatusActive && state().playerAlliance->activeChallengeID != 0 &&
           challenge().s_ChallengePlayerState != nullptr;
}

// 0 means either that the start has passed or that no event is known; the event getter tells the
// two apart.
double AllianceManager::getTimeToNextChallenge() {
    const ChallengeEventStatePtr& event = challenge().s_ChallengeEventState;
    return event ? std::max(0.0, event->m_StartTime - TimeManager::getServerTime()) : 0;
}

double AllianceManager::getChallengeTimeRemaining() {
    const ChallengeEventStatePtr& event = challenge().s_ChallengeEventState;
    // An event alone is not enough: the time counts only while a challenge is held.
    if (!event || !challenge().s_ChallengeState)
        return 0;
    return std::max(0.0, event->m_EndTime - TimeManager::getServerTime());
}

double AllianceManager::getChallengeTimeCompletedNormalized() {
    const ChallengeEventStatePtr& event = challenge().s_ChallengeEventState;
    if (!event || !challenge().s_ChallengeState)
        return 0;
    // With a start of 1000 and an end of 3000, server time 1500 gives 0.25. Equal start and end
    // divide by zero: the result is infinite before or after that moment, which the clamp turns
    // into 0 or 1, and NaN exactly on it.
    const double part =
        (TimeManager::getServerTime() - event->m_StartTime) / (event->m_EndTime - event->m_StartTime);
    // An event without a length is over or not begun.
    if (std::isnan(part))
        return 0;
    return std::clamp(part, 0.0, 1.0);
}

// ---- the map and the abandonment ---------------------------------------------------------------

AllianceManager::ChallengeMapPtr AllianceManager::getChallengeMap() {
    if (!challenge().s_ChallengeMap)
        createChallengeMap();
    return challenge().s_ChallengeMap;
}

void AllianceManager::createChallengeMap() {
    ChallengeMirror& mirror = challenge();
    if (!isInAllianceChallenge() || !mirror.s_ChallengeState)
        return;
    // Every client holding this challenge draws the same map.
    mirror.s_ChallengeRandom = std::make_shared<engine::Rand>(
        static_cast<uint32_t>(mirror.s_ChallengeState->m_ChallengeId), engine::Rand::kRandSeedInitializeSpin);
    mirror.s_ChallengeMap = std::make_shared<ChallengeMap>(mirror.s_ChallengeState);
    // Generation logs "ChallengeMap checksum: " itself; a map it could not
    // draw stays without planets and the rules use their fallbacks.
    mirror.s_ChallengeMap->generateFromRandom(*mirror.s_ChallengeRandom);
}

// The outcome reaches the caller only through the mirror and the challenge UI, as there is no
// callback to pass.
void AllianceManager::abandonChallengePlanet(int32_t planetId) {
    queueSetChallengeConstantOverrides();
    TransactionManager::queue(
        "abandonChallengePlanet",
        TransactionManager::Callback(&AllianceManager::onAbandonChallengePlanetComplete), planetId);
    TransactionManager::flush();
}

void AllianceManager::onAbandonChallengePlanetComplete(const rt::ArrayPtr& data) {
    const rt::Value body = challengeBody(data);
    if (challengeSuccess(body)) {
        // The merge treats a missing "challenge" as the end of the challenge, so a success reply
        // without one must not reach it, or the mirror would be dropped and the UI closed.
        if (challengeField(body, "challenge").isObject())
            parseChallengeResponse(body);
    } else if (challengeField(body, "error").toBoolean()) {
        onAllianceRequestError(kAllianceRequestChallengeMap, data, "onAbandonChallengePlanetComplete", {},
                               "challenge_occupation_title");
    }
}

} // namespace managers
