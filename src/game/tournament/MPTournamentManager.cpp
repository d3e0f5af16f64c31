/*
 * Keeps the tournaments, pools, registrations and the player's own tournament record in static
 * state, filled from transaction replies. loadInfo starts a cycle: it queues a purge and four
 * counted requests, and each reply handler stores its part, tells the open dialog about changes
 * where needed and ends in checkLoadComplete. When the count is back at 0, the waiting callback
 * runs and the arena is refreshed. A minute timer repeats the cycle after the refresh interval,
 * and a second timer waits for the pool and tournament replies before it announces starts and
 * sign-ups. reset has to detach both timers and the pool lookup along with clearing the state.
 */
#include "game/tournament/MPTournamentManager.h"

#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/events/Delegate.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace game {

namespace {

using managers::TimeManager;
using managers::TransactionManager;

// A reply entry; a missing reply or entry reads as null.
rt::Value mpTournamentEntry(const rt::ArrayPtr& reply, uint32_t index) {
    if (!reply || index >= reply->length())
        return rt::Value::null();
    return reply->at(index);
}

// A free function's delegate: every copy equals it, so it can be removed.
const rt::EventListener& mpTournamentRefreshListener() {
    // Kept as one static object so that init and reset hand the same delegate to the timer; a
    // listener that compared unequal could not be removed.
    static const rt::EventListener listener(&MPTournamentManager::refreshTournamentInfo);
    return listener;
}

const rt::EventListener& mpTournamentAnnounceListener() {
    static const rt::EventListener listener(&MPTournamentManager::showTournamentStartAndSignupDialogs);
    return listener;
}

// Reads a list of definitions from the global data. A missing key or a value of another type gives
// an empty list, and null entries are dropped because initDefinitions dereferences each tag.
template <typename Tag> std::vector<std::shared_ptr<Tag>> mpTournamentTags(std::string_view key) {
    std::vector<std::shared_ptr<Tag>> tags;
    if (const auto vector = managers::GlobalDataManager::getData(key).as<rt::VectorObject>()) {
        tags = vector->itemsAs<Tag>();
        std::erase(tags, nullptr);
    }
    return tags;
}

void mpTournamentDispatch(const std::weak_ptr<rt::EventDispatcher>& target, std::string_view type) {
    // Locking keeps the target alive for the whole dispatch, even if a listener releases the last
    // other reference. A target that is already gone is skipped.
    if (const auto dispatcher = target.lock()) {
        rt::Event event{std::string(type)};
        dispatcher->dispatchEvent(event);
    }
}

} // namespace

// The replaceable front for announcements and the arena icon. Each function in it is optional: an
// empty one makes the caller use the built-in HUD, player or building code.
MPTournamentManager::Presenter& MPTournamentManager::presenter() {
    static Presenter instance;
    return instance;
}

void MPTournamentManager::setPresenter(Presenter replacement) {
    presenter() = std::move(replacement);
}

// Only weak references are kept, so this class never prolongs a dialog's life, and an expired
// s_CurrentDialog is how the other methods know that no dialog is open.
void MPTournamentManager::setCurrentDialog(std::weak_ptr<rt::EventDispatcher> dialog,
                                           std::vector<std::weak_ptr<rt::EventDispatcher>> poolElements) {
    s_CurrentDialog = std::move(dialog);
    s_CurrentPoolElements = std::move(poolElements);
}

void MPTournamentManager::dispatchInfoChanged() {
    mpTournamentDispatch(s_CurrentDialog, kTournamentsInfoChanged);
}

void MPTournamentManager::dispatchPoolInfoChanged() {
    // The pool elements count as part of the dialog: once it is gone they get no event, even if
    // some of them are still alive.
    if (s_CurrentDialog.expired())
        return;
    for (const auto& element : s_CurrentPoolElements)
        mpTournamentDispatch(element, kTournamentPoolInfoChanged);
}

// ---- start-up ------------------------------------------------------------------------------------

void MPTournamentManager::init() {
    loadInfo();
    // The first load has just been queued, so the refresh interval is counted from now; otherwise
    // the first minute tick could start a second cycle at once.
    s_RefreshTime = TimeManager::getServerTime();
    if (const auto& timer = TimeManager::minuteTimer())
        timer->addEventListener(rt::Event::kTimer, mpTournamentRefreshListener());
    initDefinitions();
}

void MPTournamentManager::initDefinitions() {
    // Gives TournamentPlayer access to the pools held here through a function. reset takes it away
    // again.
    TournamentPlayer::setPoolLookup([](int32_t poolId) { return getPool(poolId); });
    s_RewardTags = mpTournamentTags<engine::TournamentRewardTag>(kRewardTagsKey);
    s_RestrictionTags = mpTournamentTags<engine::TournamentRestrictionTag>(kRestrictionTagsKey);
    // A later tag of the same key replaces an earlier one.
    s_RewardHash.clear();
    for (const auto& tag : s_RewardTags)
        s_RewardHash[tag->m_Cup] = tag;
    s_RestrictionHash.clear();
    for (const auto& tag : s_RestrictionTags)
        s_RestrictionHash[tag->m_Id] = tag;
    s_Inited = true;
}

void MPTournamentManager::reset() {
    // The listeners go first, so that no timer tick starts a load or an announcement on the
    // cleared state.
    if (const auto& timer = TimeManager::minuteTimer())
        timer->removeEventListener(rt::Event::kTimer, mpTournamentRefreshListener());
    if (const auto& timer = TimeManager::secondTimer())
        timer->removeEventListener(rt::Event::kTimer, mpTournamentAnnounceListener());
    TournamentPlayer::setPoolLookup(nullptr);
    s_TournamentNamespace.clear();
    s_Inited = false;
    s_RefreshTime = 0;
    s_Player.reset();
    s_WinElo = 0;
    s_LoseElo = 0;
    s_CurrentPools.clear();
    s_CurrentTournaments.clear();
    s_RegisteredEvents.clear();
    s_TournamentPlayers.clear();
    s_RewardTags.clear();
    s_RewardHash.clear();
    s_RestrictionTags.clear();
    s_RestrictionHash.clear();
    s_Callback = nullptr;
    s_LoadCount = 0;
    s_LatestTournamentSignupPending = false;
    s_LatestTournamentSignupId = 0;
    s_LatestTournamentSignupT = 0;
    s_LatestPoolStartPending = false;
    s_LatestPoolStartId = 0;
    s_LatestPoolStartT = 0;
    s_TournamentsLoaded = false;
    s_CurrentDialog.reset();
    s_CurrentPoolElements.clear();
    // Drops replaced presenter functions too; after a reset the built-in dialogs are used until
    // setPresenter is called again.
    presenter() = Presenter{};
}

// ---- the cycle of loads ----------------------------------------------------------------------------

void MPTournamentManager::loadInfo(const rt::ArrayPtr& result) {
    // A registration or cancellation reply can carry new stakes as entry 2. A call without a reply
    // reads null here and skips setStakes.
    const rt::Value stakes = mpTournamentEntry(result, 2);
    if (stakes.toBoolean())
        setStakes(stakes);
    purgePlayerEvents();
    // Both flags must be raised before the requests go out: they hold the announcements back until
    // the pool and the tournament handlers have each found their latest entry in this cycle's
    // data.
    s_LatestPoolStartPending = true;
    s_LatestTournamentSignupPending = true;
    // The announcer removes itself once it has run, so each cycle has to attach it again.
    if (const auto& timer = TimeManager::secondTimer())
        timer->addEventListener(rt::Event::kTimer, mpTournamentAnnounceListener());
    loadPlayerInfo();
    loadPoolInfo();
    loadTournamentInfo();
    loadRegisteredInfo();
}

void MPTournamentManager::setLoadCallback(Callback callback) {
    s_Callback = std::move(callback);
    // The count restarts with the callback, so set the callback before queueing the requests it is
    // to wait for, as cancelRegistration does.
    s_LoadCount = 0;
}

void MPTournamentManager::incLoadCount() {
    ++s_LoadCount;
}

void MPTournamentManager::checkLoadComplete() {
    // Every counted request needs exactly one call here, whatever its reply holds. Counting the
    // four requests of loadInfo alone, the replies take the count from 4 to 3, 2, 1 and 0, and
    // only the last one goes on.
    --s_LoadCount;
    if (s_LoadCount != 0)
        return;
    // The callback is taken out of the static before it runs. It fires once, and a callback that
    // sets a new one through setLoadCallback doesn't have it wiped afterwards.
    Callback callback = std::move(s_Callback);
    s_Callback = nullptr;
    if (callback)
        callback();
    updateArenaIcon();
}

void MPTournamentManager::purgePlayerEvents() {
    // Queued without a callback and not counted, so the end of the cycle does not depend on its
    // reply.
    TransactionManager::queue(kPurgeTournamentInfo, nullptr);
}

void MPTournamentManager::loadPlayerInfo() {
    incLoadCount();
    TransactionManager::queue(kGetTournamentPlayerInfo, TransactionManager::Callback(&onPlayerInfoComplete));
}

void MPTournamentManager::loadPoolInfo() {
    incLoadCount();
    TransactionManager::queue(kGetTournamentPoolInfo,
                              TransactionManager::Callback(&onTournamentPoolsComplete));
}

void MPTournamentManager::loadTournamentInfo() {
    incLoadCount();
    TransactionManager::queue(kGetTournamentInfo, TransactionManager::Callback(&onLoadTournamentsComplete));
}

void MPTournamentManager::loadRegisteredInfo() {
    incLoadCount();
    TransactionManager::queue(kGetTournamentRegistrationInfo,
                              TransactionManager::Callback(&onLoadRegistrationComplete));
}

void MPTournamentManager::refreshTournamentInfo(rt::Event&) {
    const double now = TimeManager::getServerTime();
    // Tested on each minute tick, so a reload comes with the first tick after the interval has
    // passed, not at the exact second. Server time is used on both sides of the comparison.
    if (now > s_RefreshTime + kRefreshInterval) {
        loadInfo();
        s_RefreshTime = now;
    }
}

// ---- replies ---------------------------------------------------------------------------------------

void MPTournamentManager::onPlayerInfoComplete(const rt::ArrayPtr& reply) {
    const rt::Value info = mpTournamentEntry(reply, 1);
    // Without a record in the reply, the namespace and player from an earlier load stay in use.
    if (info.isObject()) {
        s_TournamentNamespace = info.get("tournamentNamespace").toString();
        s_Player = std::make_shared<TournamentPlayer>(info);
    }
    // An answer without a record still ends its part of the cycle; otherwise
    // the count never returns to 0 and no callback or arena refresh runs again.
    checkLoadComplete();
}

void MPTournamentManager::onTournamentPoolsComplete(const rt::ArrayPtr& reply) {
    // Opens the pool half of the announcer's gate. The time is set to 0, which stands for no
    // started pool, and the loop below looks for a new one.
    s_LatestPoolStartPending = false;
    s_LatestPoolStartT = 0;
    bool changed = false;
    const rt::Value poolList = mpTournamentEntry(reply, 1);
    if (const rt::ArrayPtr pools = poolList.as<rt::Array>()) {
        std::set<int32_t> seen;
        const int32_t now = rt::num::toInt32(TimeManager::getServerTime());
        for (const rt::Value& entry : pools->items()) {
            if (!entry.isObject())
                continue;
            const int32_t id = entry.get("tournamentPoolId").toInt32();
            seen.insert(id);
            const auto held = s_CurrentPools.find(id);
            if (held != s_CurrentPools.end()) {
                // update stands before the || so that it runs for every pool; the other way round,
                // the first change would short-circuit the rest and leave them with old data.
                changed = held->second->update(entry) || changed;
            } else {
                s_CurrentPools[id] = std::make_shared<TournamentPool>(entry);
                changed = true;
            }
            const uint32_t start = entry.get("started_at").toUint32();
            // Picks the pool that started last among those already started. At 500, starts of 100,
            // 300 and 900 give 300. The start is widened to 64 bits so that the comparison with
            // the signed time is not done unsigned.
            if (static_cast<int64_t>(start) < now && s_LatestPoolStartT < start) {
                s_LatestPoolStartId = id;
                s_LatestPoolStartT = start;
            }
        }
        // Pools that the reply no longer lists are dropped. This comes before the member updates,
        // so a member entry for a dropped pool finds nothing and is ignored.
        for (auto it = s_CurrentPools.begin(); it != s_CurrentPools.end();) {
            if (!seen.count(it->second->m_PoolId)) {
                it = s_CurrentPools.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        if (const rt::ArrayPtr members = mpTournamentEntry(reply, 2).as<rt::Array>()) {
            for (const rt::Value& member : members->items()) {
                if (!member.isObject())
                    continue;
                const auto pool = s_CurrentPools.find(member.get("tournamentPoolId").toInt32());
                if (pool != s_CurrentPools.end())
                    changed = pool->second->updatePlayer(member) || changed;
            }
        }
    } else if (poolList.isNullish()) {
        if (!s_CurrentPools.empty()) {
            s_CurrentPools.clear();
            changed = true;
        }
    }
    if (changed)
        dispatchPoolInfoChanged();
    loadRewards();
    checkLoadComplete();
}

void MPTournamentManager::onLoadTournamentsComplete(const rt::ArrayPtr& reply) {
    s_LatestTournamentSignupPending = false;
    s_LatestTournamentSignupT = 0;
    s_TournamentsLoaded = true;
    bool changed = false;
    const rt::Value list = mpTournamentEntry(reply, 1);
    if (const rt::ArrayPtr tournaments = list.as<rt::Array>()) {
        const uint32_t now = rt::Value(TimeManager::getServerTime()).toUint32();
        for (const rt::Value& entry : tournaments->items()) {
            if (!entry.isObject())
                continue;
            const int32_t id = entry.get("id").toInt32();
            const auto held = s_CurrentTournaments.find(id);
            if (held != s_CurrentTournaments.end()) {
                changed = held->second->update(entry) || changed;
            } else {
                s_CurrentTournaments[id] = std::make_shared<TournamentEvent>(entry);
                changed = true;
            }
            const uint32_t registration = entry.get("registration_started_at").toUint32();
            // Picks the newest registration that is open: begun before now, with the start still
            // ahead. At 500, one opened at 400 for a start at 900 qualifies; one opened at 450 for
            // a start at 480 does not.
            if (registration < now && s_LatestTournamentSignupT < registration &&
                now < entry.get("started_at").toUint32()) {
                s_LatestTournamentSignupId = id;
                s_LatestTournamentSignupT = registration;
            }
        }
    } else if (list.isNullish()) {
        if (!s_CurrentTournaments.empty()) {
            s_CurrentTournaments.clear();
            changed = true;
        }
    }
    if (changed)
        dispatchInfoChanged();
    checkLoadComplete();
}

void MPTournamentManager::onLoadRegistrationComplete(const rt::ArrayPtr& reply) {
    const rt::ArrayPtr ids = mpTournamentEntry(reply, 1).as<rt::Array>();
    // The old registrations are set aside so that the new set can be compared with them. The loop
    // finds ids that have gone; the count after it finds added ones: with {3} before and [3, 8]
    // now, the loop sees no difference, but 1 against 2 does.
    const std::map<int32_t, bool> previous = std::move(s_RegisteredEvents);
    s_RegisteredEvents.clear();
    uint32_t idCount = 0;
    if (ids) {
        for (const rt::Value& id : ids->items()) {
            s_RegisteredEvents[id.toInt32()] = true;
            ++idCount;
        }
    }
    const bool dialogOpen = !s_CurrentDialog.expired();
    uint32_t count = 0;
    for (const auto& [key, value] : previous) {
        ++count;
        const auto now = s_RegisteredEvents.find(key);
        const bool nowValue = now != s_RegisteredEvents.end() && now->second;
        if (dialogOpen && value != nowValue) {
            dispatchInfoChanged();
            break;
        }
    }
    if (dialogOpen && count != idCount)
        dispatchInfoChanged();
    checkLoadComplete();
}

// ---- announcements and the arena -------------------------------------------------------------------

void MPTournamentManager::showTournamentStartAndSignupDialogs(rt::Event&) {
    // Returning here leaves the listener attached, so the check is repeated on the next second
    // until both replies and the player's data are in.
    if (s_LatestPoolStartPending || s_LatestTournamentSignupPending)
        return;
    const auto& main = Player::player();
    if (!main || !main->m_PlayerDataLoaded)
        return;
    // A presenter's own test replaces the whole default condition, including the need for an arena
    // building.
    const bool mayAnnounce = presenter().mayAnnounce
                                 ? presenter().mayAnnounce()
                                 : PlayerServices::get().canViewTournamentAnnouncementDialogs() &&
                                       main->hasBuildingAtUpgrade("arena", 1);
    if (mayAnnounce) {
        // A registration whose pool already exists needs no sign-up call.
        if (s_LatestTournamentSignupT != 0 && s_CurrentPools.count(s_LatestTournamentSignupId))
            s_LatestTournamentSignupT = 0;
        // The player keeps the time of the last announced start, which prevents repeats over later
        // cycles: with 300 stored, a latest start of 300 stays quiet and one of 450 is shown. The
        // new time is stored before the dialog opens.
        if (s_LatestPoolStartT != 0 && main->getLastTournamentStartNotifyT() < s_LatestPoolStartT) {
            main->setLastTournamentStartNotifyT(s_LatestPoolStartT);
            if (presenter().tournamentStartAnnounceDialog)
                presenter().tournamentStartAnnounceDialog();
            else
                hud::HudCreationManager::tournamentStartAnnounceDialog();
        }
        if (s_LatestTournamentSignupT != 0 &&
            main->getLastTournamentSignupNotifyT() < s_LatestTournamentSignupT) {
            main->setLastTournamentSignupNotifyT(s_LatestTournamentSignupT);
            if (presenter().tournamentSignupAnnounceDialog)
                presenter().tournamentSignupAnnounceDialog();
            else
                hud::HudCreationManager::tournamentSignupAnnounceDialog();
        }
    }
    // Reached even when announcing was not allowed, so a refusal is not retried every second but
    // waits for the next loadInfo.
    if (const auto& timer = TimeManager::secondTimer())
        timer->removeEventListener(rt::Event::kTimer, mpTournamentAnnounceListener());
}

void MPTournamentManager::updateArenaIcon() {
    if (presenter().updateArenaIcon) {
        presenter().updateArenaIcon();
        return;
    }
    if (!Player::inited())
        return;
    const auto& main = Player::player();
    if (!main)
        return;
    // Only the first arena tile is handed to the building manager; no player, no tiles or an empty
    // first entry ends the refresh quietly.
    const auto tiles = main->getBuildingTiles(std::string_view("arena"));
    if (tiles && !tiles->empty() && tiles->front())
        managers::BuildingManager::manageBuilding(tiles->front());
}

// ---- registration ----------------------------------------------------------------------------------

void MPTournamentManager::registerForTournament(int32_t id) {
    TransactionManager::queue(kRegisterForTournamentEvent, TransactionManager::Callback(&registerAndLoadInfo),
                              rt::Value(id));
}

void MPTournamentManager::registerAndLoadInfo(const rt::ArrayPtr& result) {
    if (result) {
        // The pool is looked up among those already held, as the reload below has yet to be
        // answered. If it isn't known, no local notification call is made, but the reload still
        // runs.
        if (const PoolPtr pool = getPool(mpTournamentEntry(result, 1).toInt32()))
            managers::LocalNotificationManager::onTournamentRegisterStart(rt::num::toInt32(pool->m_Start));
    }
    loadInfo(result);
}

void MPTournamentManager::cancelRegistration(int32_t result, Callback callback, int32_t tournamentId) {
    // A result of 0 ends the call before anything is changed, and the callback is then never run.
    if (result == 0)
        return;
    // The callback does not fire on the cancellation's own reply: that reply starts loadInfo, and
    // the callback runs when the counted loads have finished, so it sees the updated
    // registrations.
    setLoadCallback(std::move(callback));
    TransactionManager::queue(
        kTournamentCancelRegistration,
        TransactionManager::Callback([](const rt::ArrayPtr& reply) { loadInfo(reply); }),
        rt::Value(tournamentId));
    managers::LocalNotificationManager::onTournamentRegisterCancel();
}

bool MPTournamentManager::isRegistered(int32_t id) {
    // Presence alone counts, because onLoadRegistrationComplete stores ids only with the value
    // true.
    return s_RegisteredEvents.count(id) != 0;
}

// A pool counts as registered by its type alone, without a look at the registered ids; any other
// event is checked by its id.
bool MPTournamentManager::registered(const TournamentEvent& event) {
    if (dynamic_cast<const TournamentPool*>(&event))
        return true;
    return isRegistered(event.m_Id);
}

} // namespace game
