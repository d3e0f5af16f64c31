/*
 * Chooses a pair of store promotions for the player, keeps their start and end times in the
 * player's save records, and shows them through a replaceable services object. onGameLoadComplete
 * sorts the store's promotions and adds the listeners; after that, a level-up runs
 * checkLevelPromos, which has displayPlayerPromotions walk the sorted list and cache two offers,
 * then opens the dialogs. These steps share one state object, which reset empties. Times are whole
 * server seconds, and an end of 0 means unset.
 */
#include "managers/store/PromotionManager.h"

#include "engine/util/MathUtils.h"
#include "generated/io2/PromotionSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/session/TimeManager.h"
#include "managers/store/PromotionManagerState.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kPromotionManagerLog = "PromotionManager";
constexpr std::string_view kPromotionManagerLeveledUp = "EVENT_LEVELED_UP";
// The player's setback events.
constexpr std::string_view kPromotionManagerSetbacks[] = {"kLosePvpBattle", "kLosePveBattle",
                                                          "kEventOutOfTokens", "kOutOfFuel"};
// Both factors are 64-bit, so products with hours or days are too: 50,000 days make 4,320,000,000
// seconds, more than 32 bits hold, and stamp() then caps the sum.
constexpr int64_t kPromotionManagerHourSeconds = 3600;
constexpr int64_t kPromotionManagerDaySeconds = 86400;

// Built at first use and holding a default object from the start, so get() has something to
// dereference before install is called.
std::shared_ptr<PromotionServices>& installedPromotionServices() {
    static std::shared_ptr<PromotionServices> s_Services = std::make_shared<PromotionServices>();
    return s_Services;
}

std::string promotionManagerName(const vo::StoreItemVO& item) {
    return item.name;
}

} // namespace

// ---- the shared helpers ------------------------------------------------------------------------

namespace promotion_detail {

PromotionState& state() {
    static PromotionState s_State;
    return s_State;
}

// A server time that is not finite, zero or negative reads as 0, at which timeSince gives 0 for
// every stamp, so nothing counts as expired. Fractions are cut off, and larger values are capped
// before the cast, which would otherwise be undefined.
uint32_t now() {
    const double seconds = TimeManager::getServerTime();
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<uint32_t>(
        std::min(seconds, static_cast<double>(std::numeric_limits<uint32_t>::max())));
}

// Widened before subtracting, since unsigned 32-bit values would wrap: now 100 and sts 130 give
// -30, returned as 0. A result of 0 therefore means "at this second or still ahead".
int64_t timeSince(uint32_t now, uint32_t sts) {
    return std::max<int64_t>(0, static_cast<int64_t>(now) - sts);
}

// The mirror of timeSince: now 100 and sts 130 give 30, and a stamp already reached gives 0.
int64_t timeUntil(uint32_t now, uint32_t sts) {
    return std::max<int64_t>(0, static_cast<int64_t>(sts) - now);
}

// Clamps a computed time into the range of the saved stamps, so a far date stays far instead of
// wrapping into the past.
uint32_t stamp(int64_t seconds) {
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<uint32_t>::max()));
}

// Each % takes the next value: "%(%) expired % ago" needs three. Missing values print "undefined"
// and surplus ones are ignored. Only the format is scanned, so a % inside a value is printed as it
// is; the format has no escape for a literal %.
void logf(std::string_view format, const std::vector<std::string>& values) {
    if (!rt::Log::isEnabled(rt::LogLevel::Info))
        return;
    std::string line;
    size_t next = 0;
    for (const char c : format) {
        if (c != '%') {
            line += c;
            continue;
        }
        line += next < values.size() ? values[next] : std::string("undefined");
        ++next;
    }
    rt::Log::info(kPromotionManagerLog, line);
}

} // namespace promotion_detail

// ---- the game's services -----------------------------------------------------------------------

PromotionServices& PromotionServices::get() {
    return *installedPromotionServices();
}

// Null puts a fresh default object in place, so the slot is not left empty. The former object is
// returned, and passing it back restores it.
std::shared_ptr<PromotionServices> PromotionServices::install(std::shared_ptr<PromotionServices> services) {
    auto previous = std::move(installedPromotionServices());
    installedPromotionServices() = services ? std::move(services) : std::make_shared<PromotionServices>();
    return previous;
}

PromotionServices::~PromotionServices() = default;

void PromotionServices::promotionDialog(const ItemPtr&, const ItemPtr&) {
    logUnanswered("promotionDialog");
}

// The null handle leaves hasRegularPromotionDialog() false, and with no handle there is nothing to
// close later.
PromotionServices::DialogPtr PromotionServices::promotionDialogSingle(const ItemPtr&) {
    logUnanswered("promotionDialogSingle");
    return nullptr;
}

void PromotionServices::closeDialog(const DialogPtr&) {
    logUnanswered("closeDialog");
}

void PromotionServices::switchPromoButton(bool) {
    logUnanswered("switchPromoButton");
}

// Logs each name once per process: the set is static and outlives PromotionManager::reset.
void PromotionServices::logUnanswered(std::string_view what) {
    static std::set<std::string, std::less<>> s_Logged;
    if (s_Logged.insert(std::string(what)).second)
        rt::Log::info(kPromotionManagerLog, "nothing answers " + std::string(what));
}

// ---- lists and listeners -----------------------------------------------------------------------

void PromotionManager::reset() {
    // Must name the same function that onGameLoadComplete added; otherwise the timer would go on
    // calling regularPromotionUpdate on the emptied state.
    if (const auto& timer = TimeManager::secondTimer())
        timer->removeEventListener(rt::Event::kTimer,
                                   rt::EventListener(&PromotionManager::regularPromotionUpdateEvent));
    // Clears both start-up flags with the rest, so the next onGameLoadComplete builds the lists
    // and adds its listeners again. The installed services stay.
    promotion_detail::state() = promotion_detail::PromotionState{};
}

void PromotionManager::onGameLoadComplete() {
    auto& s = promotion_detail::state();
    // Guarded apart from the listeners below. The sorts are stable, so items that compare equal
    // keep the store's order.
    if (!s.s_ListsBuilt) {
        s.s_ListsBuilt = true;
        s.s_AllTags = StoreManager::getPromotionStoreItems();
        s.s_HasAllTags = !s.s_AllTags.empty();
        std::stable_sort(s.s_AllTags.begin(), s.s_AllTags.end(), [](const ItemPtr& a, const ItemPtr& b) {
            return compareStoreItemVOByPrioritySortKey(*a, *b) < 0;
        });
        s.s_RegularPromotionIds = StoreManager::getRegularPromotionStoreItemIds();
        std::stable_sort(s.s_RegularPromotionIds.begin(), s.s_RegularPromotionIds.end(),
                         [](int32_t a, int32_t b) { return compareStoreItemIndicesBySortKey(a, b) < 0; });
    }
    // Keeps a second call from adding the listeners twice. It also means that the player should be
    // current by the first call: with none, no game event listeners are added, and later calls
    // return here.
    if (s.s_OnGameLoadComplete)
        return;
    s.s_OnGameLoadComplete = true;
    EventPlayer* player = EventPlayer::current();
    const auto dispatcher = player ? player->eventDispatcher() : nullptr;
    const int32_t level = player ? player->level() : 0;
    // Below level 5 the offer waits for a level-up, at exactly 5 it is handled at once, and above
    // 5 it is passed over. With no player the level counts as 0.
    if (level <= 4) {
        if (dispatcher)
            dispatcher->addEventListener(
                kPromotionManagerLeveledUp,
                gpu2d::events::EventListener(&PromotionManager::onLevelFivePromotionEvent));
    } else if (level == 5) {
        onLevelFivePromotion();
    }
    if (dispatcher) {
        for (const auto type : kPromotionManagerSetbacks)
            dispatcher->addEventListener(
                type, gpu2d::events::EventListener(&PromotionManager::evaluateRegularPromotionsEvent));
        dispatcher->addEventListener(kPromotionManagerLeveledUp,
                                     gpu2d::events::EventListener(&PromotionManager::checkLevelPromosEvent));
    }
    if (const auto& timer = TimeManager::secondTimer())
        timer->addEventListener(rt::Event::kTimer,
                                rt::EventListener(&PromotionManager::regularPromotionUpdateEvent));
}

// Items with a level condition come first whatever their key, then lower keys: a level item with
// key 9 goes before another item with key 1.
int32_t PromotionManager::compareStoreItemVOByPrioritySortKey(const vo::StoreItemVO& a,
                                                              const vo::StoreItemVO& b) {
    const bool aLevel = EventManager::containsPromotionLevelCondition(a.m_Conditions);
    const bool bLevel = EventManager::containsPromotionLevelCondition(b.m_Conditions);
    if (aLevel != bLevel)
        return aLevel ? -1 : 1;
    if (a.m_PrioritySortKey == b.m_PrioritySortKey)
        return 0;
    return a.m_PrioritySortKey < b.m_PrioritySortKey ? -1 : 1;
}

int32_t PromotionManager::compareStoreItemIndicesBySortKey(int32_t a, int32_t b) {
    const auto first = StoreManager::getItemById(a);
    const auto second = StoreManager::getItemById(b);
    // Ids without a store item sort last: only the first found gives -1, only the second gives 1,
    // neither gives 0. Treating unknown ids as equal to each other keeps the order consistent for
    // the sort.
    if (!first || !second)
        return (first ? -1 : 0) + (second ? 1 : 0);
    return compareStoreItemVOByPrioritySortKey(*first, *second);
}

bool PromotionManager::isPromotionApplicable(const vo::StoreItemVO& item) {
    return item.m_Live && EventManager::checkConditionsComplete(item.m_Conditions);
}

// ---- the paired promotions ---------------------------------------------------------------------

bool PromotionManager::displayPlayerPromotions() {
    auto& s = promotion_detail::state();
    // Cleared before any early return, so a failed search leaves no earlier pair to be shown.
    s.m_CachePromoOne = nullptr;
    s.m_CachePromoTwo = nullptr;
    if (!s.s_HasAllTags)
        return false;
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return false;
    const uint32_t now = promotion_detail::now();
    std::vector<ItemPtr> candidates;
    // Walks in priority order and stops once enough offers are found; the records of items after
    // that point are not touched in this call.
    for (size_t i = 0; i < s.s_AllTags.size() && candidates.size() < static_cast<size_t>(kMaxPromotions);
         ++i) {
        const auto& item = s.s_AllTags[i];
        if (!item || !isPromotionApplicable(*item))
            continue;
        const std::string name = promotionManagerName(*item);
        const std::string id = std::to_string(item->id);
        const auto record = player->getPromotionSaveData(item->id);
        if (record) {
            // A saved end later than a whole run from now would keep the offer
            // current for ever: it counts as unset, and the run starts afresh.
            const int64_t run = int64_t{item->m_PromotionAvailableTimeHours} * kPromotionManagerHourSeconds;
            // With a run of 48 hours (172,800 s) and now at 1,000,000, the latest believable end
            // is 1,172,800; a saved 1,200,000 is cleared.
            if (record->getExpiredSts() != 0 && int64_t{record->getExpiredSts()} > int64_t{now} + run) {
                promotion_detail::logf("%(%) ends later than a run from now; its end is unset", {name, id});
                record->setExpiredSts(0);
            }
            // Comes before the end is looked at, so an offer scheduled for later is skipped until
            // its start is reached.
            const int64_t wait = promotion_detail::timeUntil(now, record->getEligibleStartingSts());
            if (wait > 0) {
                promotion_detail::logf("%(%) not eligible for another %",
                                       {name, id, TimeManager::secsToString(static_cast<double>(wait))});
                continue;
            }
            const int64_t since = promotion_detail::timeSince(now, record->getExpiredSts());
            // An end equal to now still counts as running, since timeSince must be above 0.
            if (record->getExpiredSts() != 0 && since > 0) {
                promotion_detail::logf("%(%) expired % ago",
                                       {name, id, TimeManager::secsToString(static_cast<double>(since))});
                // An offer that does not recur keeps its past end, so it stays expired and goes on
                // satisfying the parent check of offers that depend on it.
                if (item->m_PromotionRecurrenceDaysMax < 1)
                    continue;
                const int64_t days = engine::MathUtils::randInRangeInt(item->m_PromotionRecurrenceDaysMin,
                                                                       item->m_PromotionRecurrenceDaysMax);
                // A draw of 3 days at now 1,000,000 sets the next start to 1,259,200. Clearing the
                // end with it matters: the old end would make the offer count as expired again
                // when that start comes.
                record->setEligibleStartingSts(
                    promotion_detail::stamp(now + days * kPromotionManagerDaySeconds));
                record->setExpiredSts(0);
                const int64_t until = promotion_detail::timeUntil(now, record->getEligibleStartingSts());
                promotion_detail::logf("%(%) scheduled for %",
                                       {name, id, TimeManager::secsToString(static_cast<double>(until))});
                continue;
            }
            // Starts the run of an offer whose end is unset and whose start has passed. A start of
            // 0 lies in the past too, so a record with neither time set begins its run here. The
            // saved times change even if no pair is found below.
            if (record->getExpiredSts() == 0 &&
                promotion_detail::timeSince(now, record->getEligibleStartingSts()) > 0)
                record->setExpiredSts(promotion_detail::stamp(now + item->m_PromotionAvailableTimeHours *
                                                                        kPromotionManagerHourSeconds));
        }
        // A dependent offer waits until its parent has a record with a set end that has passed. No
        // record, an unset end or a run still going all hold it back; parent ids below 1 mean no
        // parent.
        if (item->m_ParentPromotionId >= 1) {
            const auto parent = player->getPromotionSaveData(item->m_ParentPromotionId);
            if (!parent || parent->getExpiredSts() == 0 ||
                promotion_detail::timeSince(now, parent->getExpiredSts()) <= 0) {
                const auto parentItem = StoreManager::getItemById(item->m_ParentPromotionId);
                promotion_detail::logf("%(%) not eligible due to parent not being expired %(%)",
                                       {name, id, parentItem ? parentItem->name : std::string("undefined"),
                                        std::to_string(item->m_ParentPromotionId)});
                continue;
            }
        }
        candidates.push_back(item);
    }
    // Offers are shown as a pair only, so a single candidate counts as none, and no records are
    // added for it.
    if (candidates.size() < static_cast<size_t>(kMaxPromotions))
        return false;
    for (const auto& candidate : candidates) {
        // First showing: only now, with the pair complete, does a new offer get a record and its
        // run begin. Offers with a record had their times handled in the loop above.
        if (player->getPromotionSaveData(candidate->id))
            continue;
        const auto record = player->addPromotionSaveData(candidate->id);
        // Without a record no end is saved and dependents are not evaluated, but the offer still
        // takes its place in the pair.
        if (!record)
            continue;
        record->setExpiredSts(promotion_detail::stamp(now + candidate->m_PromotionAvailableTimeHours *
                                                                kPromotionManagerHourSeconds));
        promotion_detail::logf("%(%) scheduled to expire in % hours",
                               {promotionManagerName(*candidate), std::to_string(candidate->id),
                                std::to_string(candidate->m_PromotionAvailableTimeHours)});
        evaluateDependentPromotions(*candidate, record->getExpiredSts());
    }
    s.m_CachePromoOne = candidates[0];
    s.m_CachePromoTwo = candidates[1];
    return true;
}

void PromotionManager::displayPlayerCachePromotions() {
    auto& s = promotion_detail::state();
    // Shows what the last displayPlayerPromotions call cached and searches for nothing itself, so
    // that call has to come first.
    if (s.m_CachePromoOne && s.m_CachePromoTwo) {
        PromotionServices::get().promotionDialog(s.m_CachePromoOne, s.m_CachePromoTwo);
        return;
    }
    promotion_detail::logf("WARNING: someone trying to show promo when there are no promo items to show", {});
}

void PromotionManager::displayPlayerPromosFromButton() {
    auto& s = promotion_detail::state();
    // Drops the time that a setback event stored, before the dialogs open.
    s.s_RegularPromotionReconsiderSts = 0;
    EventPlayer* player = EventPlayer::current();
    const int32_t regular = player ? player->getRegularPromotionId() : 0;
    if (regular > 0) {
        const auto item = StoreManager::getItemById(regular);
        if (!item) {
            // An id the catalogue does not find is no offer: the slot is freed.
            promotion_detail::logf("regular promotion % names no store item; the slot is cleared",
                                   {std::to_string(regular)});
            // -1 is below 1, so canDisplayPlayerPromotions then treats the player as having no
            // regular promotion.
            player->setRegularPromotionId(-1);
        } else {
            // The old dialog is closed before its handle is overwritten, as this handle is what
            // closeDialog needs.
            if (s.m_RegularPromotionDialog)
                PromotionServices::get().closeDialog(s.m_RegularPromotionDialog);
            s.m_RegularPromotionDialog = PromotionServices::get().promotionDialogSingle(item);
        }
    }
    // Runs after the regular offer as well, so both dialogs may be asked for; with only a regular
    // offer, this call just logs its warning.
    displayPlayerCachePromotions();
}

bool PromotionManager::canDisplayPlayerPromotions() {
    // Not a plain query: it refreshes the cached pair and may write save records. It runs first in
    // every case, as displayPlayerCachePromotions relies on its result.
    const bool pair = displayPlayerPromotions();
    EventPlayer* player = EventPlayer::current();
    if (!player || player->getRegularPromotionId() < 1)
        return pair;
    // Regular promotions are evaluated only when no pair was found, because || stops at a true
    // left side.
    return pair || evaluateRegularPromotions() != -1;
}

void PromotionManager::checkLevelPromos() {
    const bool show = canDisplayPlayerPromotions();
    if (show)
        displayPlayerPromosFromButton();
    // Reached in both cases, so the button is also switched off when there is nothing to offer.
    PromotionServices::get().switchPromoButton(show);
}

// ---- state and event handlers ------------------------------------------------------------------

PromotionManager::ItemPtr PromotionManager::cachePromoOne() {
    return promotion_detail::state().m_CachePromoOne;
}

PromotionManager::ItemPtr PromotionManager::cachePromoTwo() {
    return promotion_detail::state().m_CachePromoTwo;
}

uint32_t PromotionManager::regularPromotionReconsiderSts() {
    return promotion_detail::state().s_RegularPromotionReconsiderSts;
}

bool PromotionManager::hasRegularPromotionDialog() {
    return promotion_detail::state().m_RegularPromotionDialog != nullptr;
}

// The handlers here adapt two event systems: game events arrive as gpu2d events, timer ticks as rt
// events.
void PromotionManager::checkLevelPromosEvent(gpu2d::events::Event&) {
    checkLevelPromos();
}

void PromotionManager::evaluateRegularPromotionsEvent(gpu2d::events::Event&) {
    // Only notes the time of the setback and opens nothing itself; displayPlayerPromosFromButton
    // sets it back to 0.
    promotion_detail::state().s_RegularPromotionReconsiderSts = promotion_detail::now();
}

void PromotionManager::regularPromotionUpdateEvent(rt::Event&) {
    regularPromotionUpdate();
}

void PromotionManager::onLevelFivePromotionEvent(gpu2d::events::Event&) {
    onLevelFivePromotion();
}

} // namespace managers
