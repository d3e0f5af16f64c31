/*
 * Keeps the registry of live players and the one main player, and carries a player from creation
 * through the loading of its records to its clean-up. init creates the main player; create
 * registers a player, takes its save record and requests its data, and the reply comes back
 * through PlayerCoreLoadCompletion to loadPlayerHandler. setPlayer keeps the managers in step with
 * the main player. cleanup undoes one player's registrations; reset does this for the live players
 * and clears the shared state, after which init can run again. Listeners are recorded beside the
 * dispatcher so that they can be moved to another player.
 */
#include "game/player/Player.h"

#include "engine/app/Globals.h"
#include "engine/app/Settings.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerCoreEvents.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerCoreLog = "Player";
constexpr std::string_view kPlayerCoreTimerEvent = "timer";
// The one appointment type that onEventStatTracker reports as breedComplete; the others are
// dropped there.
constexpr int32_t kPlayerCoreBreedingAppointment = 1;

// Both the main player and the list own their players. The inited flag tells only that init has
// run, while Player::inited also asks for a main player with loaded data.
struct PlayerStatics {
    Player::PlayerPtr player;
    std::vector<Player::PlayerPtr> allInstances;
    bool inited = false;
};

PlayerStatics& playerStatics() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // source files are initialised.
    static PlayerStatics s_Statics;
    return s_Statics;
}

bool playerCoreOption(const rt::Value& options, std::string_view key, bool fallback) {
    return engine::Utils::getObjectVal(options, key, rt::Value(fallback)).asBoolean();
}

std::string playerCoreAddress(const rt::ObjectPtr& object) {
    return engine::Utils::address(rt::Value(object)).toString();
}

} // namespace

// The completion handed to the save-data transport. It holds the player
// weakly (a dropped player is not kept alive by its pending load), and its
// type lets clean-up recognise the player's own waiting callback.
struct PlayerCoreLoadCompletion {
    std::weak_ptr<Player> m_Player;
    void operator()() const;
};

void PlayerCoreLoadCompletion::operator()() const {
    // The local pointer keeps the player alive until the reply has been handled.
    Player::PlayerPtr player = m_Player.lock();
    if (!player) {
        rt::Log::info(kPlayerCoreLog, "Player: load reply for a player that no longer exists");
        return;
    }
    player->onLoadReplyCore();
}

Player::Player() : planetPos(std::make_shared<engine::IsoVec>(0, 0, 0)) {
    for (auto& party : m_PartyPetIds)
        party.fill(-1);
    if (const auto& settings = Settings::settings())
        maxPetsInParty = settings->initialMaxPetsInParty;
}

Player::~Player() = default;

const Player::PlayerPtr& Player::player() {
    return playerStatics().player;
}

// The managers' local player follows the main player.
void Player::setPlayer(PlayerPtr player) {
    PlayerStatics& statics = playerStatics();
    // Setting the same player again must not take the managers away and hand them back.
    if (statics.player == player)
        return;
    // The old player gives the managers back while statics.player still holds it. Assigning the
    // new player first could destroy the old one before this call.
    if (statics.player)
        statics.player->uninstallManagersPlayerCore();
    statics.player = std::move(player);
    if (statics.player)
        installManagersPlayerCore(statics.player);
}

const std::vector<Player::PlayerPtr>& Player::allInstances() {
    return playerStatics().allInstances;
}

Player::PlayerPtr Player::create(const rt::Value& options) {
    auto player = std::make_shared<Player>();
    player->m_IsMainPlayerOption = playerCoreOption(options, "mainPlayer", false);
    player->m_IsLevelEditor = playerCoreOption(options, "levelEditor", false);
    player->m_IsLeaderboardPlayer = playerCoreOption(options, "leaderboardPlayer", false);
    player->m_LoadBlobData = playerCoreOption(options, "loadBlobData", true);
    // The main player takes its id from Globals and ignores a playerID option. For the others a
    // missing id becomes 0, for which requestRecordsCore sends no load request.
    player->playerID = player->m_IsMainPlayerOption
                           ? Globals::playerID
                           : engine::Utils::getObjectVal(options, "playerID", rt::Value(0)).toNumber();
    // Registration comes before the save record is created, which is why the failure path below
    // has to take the player out again.
    addInstance(player);
    // A level editor player stays registered but gets no save record and requests nothing, so code
    // that uses m_PlayerSaveData has to allow for null.
    if (player->m_IsLevelEditor)
        return player;
    std::string name = rt::Value(player->playerID).toString();
    try {
        player->m_PlayerSaveData = io2::PlayerSaveData::create(name, nullptr);
    } catch (...) {
        // The id's record is taken by a live player: no half-built player
        // stays registered.
        auto& all = playerStatics().allInstances;
        all.erase(std::remove(all.begin(), all.end(), player), all.end());
        throw;
    }
    // Only a main player outside spoofing keeps a writable record. This is settled before the load
    // is requested, so the reply already meets the right mode.
    if (!player->m_IsMainPlayerOption || Globals::isSpoofing())
        player->m_PlayerSaveData->setReadWrite(false);
    rt::Log::info(kPlayerCoreLog, "Player " + playerCoreAddress(player) + " saveData " +
                                      playerCoreAddress(player->m_PlayerSaveData));
    if (player->m_LoadBlobData)
        player->requestRecordsCore();
    return player;
}

void Player::requestRecordsCore() {
    // With an id of zero or less no request goes out, but a main player still goes through the
    // steps below.
    if (playerID > 0) {
        const int32_t id = rt::num::toInt32(playerID);
        PlayerCoreLoadCompletion completion{std::static_pointer_cast<Player>(shared_from_this())};
        // The main player option is tested first, so it wins if the leaderboard option is set as
        // well.
        if (m_IsMainPlayerOption)
            managers::SaveDataManager::loadMainPlayerData(id, completion);
        else if (m_IsLeaderboardPlayer)
            managers::SaveDataManager::loadLeaderboardPlayerData(id, completion);
        else
            managers::SaveDataManager::loadPvpPlayerData(id, completion);
    }
    if (!m_IsMainPlayerOption)
        return;
    // The first main player installs itself here, while create is still running. The setPlayer
    // call in init then gets the same pointer and returns at once.
    if (!player())
        setPlayer(std::static_pointer_cast<Player>(shared_from_this()));
    // The flag is static, so the two statistics listeners are added once until reset clears it.
    // They go on the current main player, which need not be this one; migratePlayerEventHandlers
    // is what carries them to a successor.
    if (!s_StatEventEventListenersInstalled) {
        s_StatEventEventListenersInstalled = true;
        player()->addEventListener(kEventFinishTutorial, EventListener(&Player::onEventStatTracker));
        player()->addEventListener(kEventPreCompleteAppointment, EventListener(&Player::onEventStatTracker));
    }
    PlayerServices::get().loadBattleLog();
}

void Player::onLoadReplyCore() {
    // A reply that still finds its way to a cleaned-up player loads nothing.
    if (m_Destroyed) {
        rt::Log::info(kPlayerCoreLog, "Player: load reply for cleaned-up player " +
                                          rt::Value(playerID).toString() + " ignored");
        return;
    }
    loadPlayerHandler();
}

void Player::init(const rt::Value& options) {
    PlayerStatics& statics = playerStatics();
    if (statics.inited)
        return;
    s_OnGameLoadComplete = false;
    // Set before create runs, so that a call back into init during the creation returns at once.
    statics.inited = true;
    // The editor path ends here, without admin actions, the transaction flush or save-data
    // upgrades.
    if (playerCoreOption(options, "levelEditor", false)) {
        setPlayer(create(options));
        return;
    }
    // A normal start does not pass the caller's options on. The main player gets a fresh object
    // with just mainPlayer set, so loadBlobData takes its default of true and the records are
    // requested.
    auto mainOptions = rt::Object::create();
    mainOptions->set("mainPlayer", true);
    setPlayer(create(rt::Value(mainOptions)));
    refreshAdminActions();
    managers::TransactionManager::flush();
    registerSaveDataUpgrades();
    initGameVarEffects();
}

// Stays false after init until the main player's data is loaded. When detach drops the main
// player's save record, it turns false again.
bool Player::inited() {
    const PlayerStatics& statics = playerStatics();
    return statics.inited && statics.player && statics.player->m_PlayerDataLoaded;
}

int32_t Player::getPlayerIndex(double id) {
    const PlayerStatics& statics = playerStatics();
    // An id of -1 stands for the main player. While there is none, -1 is searched for like an
    // ordinary id.
    if (id == -1 && statics.player)
        id = statics.player->playerID;
    // The first match wins: with ids 10, 20, 20 the id 20 gives index 1. The index holds only
    // until the registry changes, since cleanup erases from it.
    for (std::size_t i = 0; i < statics.allInstances.size(); ++i) {
        if (statics.allInstances[i]->playerID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Player::PlayerPtr Player::getInstance(double id) {
    int32_t index = getPlayerIndex(id);
    return index < 0 ? nullptr : playerStatics().allInstances[static_cast<std::size_t>(index)];
}

// The caller's options object gets the id, as callers expect.
Player::PlayerPtr Player::createInstance(double id, const rt::Value& data) {
    // A registered player is returned as it is; the options in data are not applied to it.
    if (PlayerPtr existing = getInstance(id))
        return existing;
    rt::ObjectPtr options = data.isObject() ? data.asObject() : rt::Object::create();
    options->set("playerID", id);
    return create(rt::Value(options));
}

// Compares pointers, not ids, so two players with the same id can both be registered. cleanup
// allows for that before it purges requests.
void Player::addInstance(const PlayerPtr& player) {
    auto& all = playerStatics().allInstances;
    if (std::find(all.begin(), all.end(), player) == all.end())
        all.push_back(player);
}

// The full clean-up runs, and that is what takes the player out of the registry. The player cannot
// be loaded afterwards, because m_Destroyed stays set.
void Player::removeInstance(const PlayerPtr& player) {
    if (player)
        player->cleanup();
}

// Collected first, so the removals do not disturb the scan.
void Player::purgeNonMainPlayers(const std::vector<double>* keep) {
    const PlayerStatics& statics = playerStatics();
    std::vector<PlayerPtr> doomed;
    for (const PlayerPtr& candidate : statics.allInstances) {
        // The pointer test spares the current main player, and the id test spares a second object
        // that carries the local player's id.
        if (candidate == statics.player || candidate->playerID == Globals::playerID)
            continue;
        // Without a keep list no further player is spared.
        if (keep && std::find(keep->begin(), keep->end(), candidate->playerID) != keep->end())
            continue;
        doomed.push_back(candidate);
    }
    // The doomed list holds its own references, so a player that cleanup erases from the registry
    // still exists until its clean-up has returned.
    for (const PlayerPtr& player : doomed)
        removeInstance(player);
}

// Every live player is cleaned up, so no record, timer or waiting load of
// theirs outlives the reset.
void Player::reset() {
    PlayerStatics& statics = playerStatics();
    // A copy, because cleanup erases from allInstances while the loop runs. It also keeps each
    // player alive through its own clean-up.
    std::vector<PlayerPtr> live = statics.allInstances;
    if (statics.player && std::find(live.begin(), live.end(), statics.player) == live.end())
        live.push_back(statics.player);
    for (const PlayerPtr& player : live) {
        // A main player removed earlier has left the registry but is still held by statics.player.
        // It must not be cleaned up twice.
        if (!player->m_Destroyed)
            player->cleanup();
    }
    // No setPlayer call is needed: an installed player has already taken itself out of the
    // managers in its cleanup.
    statics.player.reset();
    statics.allInstances.clear();
    statics.inited = false;
    s_OnGameLoadComplete = false;
    s_StatEventEventListenersInstalled = false;
    resetServerStatics();
    resetPetImageCache();
    s_BigLunarSoundId = -1;
    s_SmallLunarSoundId = -1;
    s_Currency2SoundId = -1;
    s_BigLunarEffectValue = 0;
}

// Compares with the current main player rather than with the option given at creation, so the
// answer changes when setPlayer names another one.
bool Player::isMainPlayer() const {
    return playerStatics().player.get() == this;
}

// A listener is recorded once, as the dispatcher holds it once: a second
// record would survive the first removal and be revived by a migration.
Player::EventListener Player::addEventListener(std::string_view type, EventListener listener) {
    auto entry = m_EventListeners.find(type);
    if (entry == m_EventListeners.end())
        entry = m_EventListeners.emplace(std::string(type), std::vector<EventListenerRecordVO>()).first;
    auto& records = entry->second;
    bool recorded = std::any_of(records.begin(), records.end(), [&](const EventListenerRecordVO& record) {
        return record.m_Functor == listener;
    });
    if (!recorded)
        records.emplace_back(std::string(type), listener);
    // The dispatcher is called even when the listener was already recorded. The listener may be
    // moved here because the record took its copy above.
    return EventDispatcher::addEventListener(type, std::move(listener));
}

void Player::removeEventListener(std::string_view type, const EventListener& listener) {
    auto entry = m_EventListeners.find(type);
    if (entry != m_EventListeners.end()) {
        auto& records = entry->second;
        auto found = std::find_if(records.begin(), records.end(), [&](const EventListenerRecordVO& record) {
            return record.m_Functor == listener;
        });
        if (found != records.end())
            records.erase(found);
        if (records.empty())
            m_EventListeners.erase(entry);
    }
    // Also runs for a listener without a record, which migratePlayerEventHandlers relies on: it
    // has already taken the record off the list.
    EventDispatcher::removeEventListener(type, listener);
}

// Each record is taken off the old player's list before the old player
// unregisters it, so every record moves exactly once; the last one
// registered moves first.
void Player::migratePlayerEventHandlers(Player& old) {
    PlayerServices::get().migrateHudBindings(old, *this);
    // The type names are copied first, because the loop below erases entries from the old player's
    // map and would invalidate an iterator over it.
    std::vector<std::string> types;
    for (const auto& entry : old.m_EventListeners)
        types.push_back(entry.first);
    for (const std::string& type : types) {
        for (;;) {
            // Looked up afresh on each pass, because removeEventListener may have erased the
            // entry. With listeners A, B the order moved is B, then A; after A the list is empty,
            // removeEventListener erases the type, and the next pass stops here.
            auto entry = old.m_EventListeners.find(type);
            if (entry == old.m_EventListeners.end())
                break;
            if (entry->second.empty()) {
                old.m_EventListeners.erase(entry);
                break;
            }
            // Copied out before pop_back destroys the record that holds it.
            EventListener functor = entry->second.back().m_Functor;
            entry->second.pop_back();
            addEventListener(type, functor);
            old.removeEventListener(type, functor);
        }
    }
    // Timer listeners are bound to one object and are not in m_EventListeners, so the loop cannot
    // move them. The old player's own ones stay until its detach or cleanup.
    registerTimerListeners();
    registerLootHandler();
    rt::Log::info(kPlayerCoreLog,
                  "Player.migratePlayerEventHandlers: old: " + playerCoreAddress(old.shared_from_this()) +
                      " new: " + playerCoreAddress(shared_from_this()));
}

void Player::registerTimerListeners() {
    if (const auto& timer = managers::TimeManager::secondTimer())
        engine::Utils::addEventListener(*timer, kPlayerCoreTimerEvent,
                                        rt::bind(this, &Player::onSecondTimerCore), true);
    if (const auto& timer = managers::TimeManager::fiveSecondTimer())
        engine::Utils::addEventListener(*timer, kPlayerCoreTimerEvent,
                                        rt::bind(this, &Player::testVipEligibilityEvent), true);
}

// Each removal builds its binding anew, so object, method, timer and event name have to match
// those in registerTimerListeners. A change there needs the same change here.
void Player::unregisterTimerListeners() {
    if (const auto& timer = managers::TimeManager::secondTimer())
        engine::Utils::removeEventListener(*timer, kPlayerCoreTimerEvent,
                                           rt::EventListener(rt::bind(this, &Player::onSecondTimerCore)));
    if (const auto& timer = managers::TimeManager::fiveSecondTimer())
        engine::Utils::removeEventListener(
            *timer, kPlayerCoreTimerEvent,
            rt::EventListener(rt::bind(this, &Player::testVipEligibilityEvent)));
}

void Player::onSecondTimerCore(rt::Event&) {
    updateRechargables();
}

// Lets go of the timers and the save record only. Unlike after cleanup, the player stays
// registered and keeps its pets, its load callback and its place in the managers.
void Player::detach() {
    unregisterTimerListeners();
    if (m_PlayerSaveData) {
        m_PlayerSaveData->unregister();
        m_PlayerSaveData = nullptr;
        m_PlayerDataLoaded = false;
    }
}

// Everything the player holds or registered elsewhere is let go, so that no
// timer, reward handler, save record or pending load refers to it.
void Player::cleanup() {
    auto& all = playerStatics().allInstances;
    // This may drop the registry's reference, so the caller must hold its own for the whole call,
    // as purgeNonMainPlayers and reset do.
    all.erase(std::remove_if(all.begin(), all.end(), [this](const PlayerPtr& p) { return p.get() == this; }),
              all.end());
    // A negative id means that no handler is registered. Writing -1 back keeps a second clean-up
    // from unregistering the same id again.
    for (int32_t* handlerId : {&m_MiscHandlerId, &m_GameVarHandlerId, &m_EvoRuneHandlerId}) {
        if (*handlerId >= 0) {
            PlayerServices::get().unregisterUnclaimedRewardHandler(*handlerId);
            *handlerId = -1;
        }
    }
    // A load reply arriving later must not reach this player: its waiting
    // callback is dropped, and a request not yet sent goes unless another
    // live player with the same id waits for it.
    if (playerID > 0) {
        const int32_t id = rt::num::toInt32(playerID);
        managers::SaveDataManager::forgetLoadCallback(
            id, [this](const managers::SaveDataManager::LoadCallback& cb) {
                // The target is null unless the stored callback is a PlayerCoreLoadCompletion, so
                // foreign callbacks for the same id are left alone. The pointer comparison then
                // spares another player's completion.
                const auto* completion = cb.target<PlayerCoreLoadCompletion>();
                return completion && completion->m_Player.lock().get() == this;
            });
        // This player is already out of the registry, so an index found here belongs to another
        // one. With two players of id 7, cleaning up the first still finds the second and keeps
        // the requests; cleaning up the second finds -1 and purges them.
        if (getPlayerIndex(playerID) < 0 && playerID != Globals::playerID) {
            auto condition = rt::Object::create();
            condition->set("0", id);
            managers::TransactionManager::purge(managers::SaveDataManager::kServiceLoadPvp, condition);
            managers::TransactionManager::purge(managers::SaveDataManager::kServiceLoadLeaderboard,
                                                condition);
        }
    }
    if (m_PlayerSaveData) {
        m_PlayerSaveData->unregister();
        m_PlayerSaveData = nullptr;
    }
    for (const PetPtr& pet : m_Pets) {
        if (pet)
            pet->cleanup();
    }
    m_Pets.clear();
    pvpFriendInfo = nullptr;
    unregisterTimerListeners();
    // Read by onLoadReplyCore, which ignores late replies, and by reset, which skips this player.
    m_Destroyed = true;
    uninstallManagersPlayerCore();
}

void Player::onGameLoadComplete() {
    const PlayerPtr& main = player();
    PlayerServices::get().getGiftsToClaim(
        main ? main->playerID : Globals::playerID,
        [](const rt::ArrayPtr& gifts) { onLoadGiftsToClaimCountCalculated(gifts); });
    // The gifts are asked for on every call, but the pet images are preloaded once until init or
    // reset clears the flag.
    if (!s_OnGameLoadComplete) {
        s_OnGameLoadComplete = true;
        preloadPetImages();
    }
}

void Player::onEventStatTracker(gpu2d::events::Event& event) {
    // Tutorial id and appointment data travel in a CustomEvent; an event of another class has
    // nothing to report.
    auto* custom = dynamic_cast<CustomEvent*>(&event);
    if (!custom)
        return;
    if (event.type() == kEventFinishTutorial) {
        auto tutorial = PlayerServices::get().getTutorial(custom->id);
        if (!tutorial)
            return;
        auto params = rt::Object::create();
        params->set("tutorialId", tutorial->id);
        params->set("name", tutorial->name);
        managers::StatsManager::event("tutorialComplete", params);
        return;
    }
    if (event.type() != kEventPreCompleteAppointment)
        return;
    auto data = std::dynamic_pointer_cast<AppointmentEventData>(custom->m_Data);
    const auto appointment = data ? data->m_Appointment : nullptr;
    // An appointment always carries an egg record; "has an egg" is one that names an egg.
    if (!appointment || appointment->getType() != kPlayerCoreBreedingAppointment ||
        !appointment->getEggData() || !appointment->getEggData()->isValid())
        return;
    auto tile = PlayerServices::get().getPlayfieldTileByLuid(appointment->getTileLuid());
    if (!tile)
        return;
    const PlayerPtr& main = player();
    // A parent that is not among the main player's pets does not stop the report: its monster id
    // and level are sent as -1.
    PetPtr parentOne = main ? main->getPetByPetIndex(appointment->getParentOnePetIndex()) : nullptr;
    PetPtr parentTwo = main ? main->getPetByPetIndex(appointment->getParentTwoPetIndex()) : nullptr;
    auto params = rt::Object::create();
    params->set("useCount", tile->buildingData() ? tile->buildingData()->timesUsed() : 0);
    params->set("monsterId", appointment->getEggData()->getMonsterId());
    params->set("parentOneMonsterId", parentOne ? parentOne->tag()->id : -1);
    params->set("parentTwoMonsterId", parentTwo ? parentTwo->tag()->id : -1);
    params->set("parentOneLevel", parentOne ? parentOne->level() : -1);
    params->set("parentTwoLevel", parentTwo ? parentTwo->level() : -1);
    managers::StatsManager::event("breedComplete", params);
}

double Player::getOpponentDamageReductionByType(int32_t) const {
    return 1.0;
}

} // namespace game
