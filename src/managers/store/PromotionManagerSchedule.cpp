/*
 * Keeps two kinds of schedule for the current player: start times for promotions that depend on
 * another item, and the single slot of the regular promotion. evaluateRegularPromotions() decides
 * which id belongs in the slot and stores a new pick on the player; regularPromotionUpdate() calls
 * it and closes or opens the dialog when the id changes. onLevelFivePromotion() fills the same
 * slot directly and opens its dialog itself. The slot's id and stamps live on EventPlayer, while
 * the dialog handle, the candidate ids and the reconsider stamp live in PromotionState, so a
 * change to the slot has to keep both in step.
 */
#include "managers/store/PromotionManager.h"

#include "engine/util/MathUtils.h"
#include "generated/io2/PromotionSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"
#include "managers/session/TimeManager.h"
#include "managers/store/PromotionManagerState.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <set>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kPromotionScheduleLeveledUp = "EVENT_LEVELED_UP";
constexpr int64_t kPromotionScheduleDependentDay = TimeManager::kTwentyHoursInSeconds;
constexpr int64_t kPromotionScheduleLevelFiveRun = 3600;

// The dependent ids of an item, in list order (entries that are no number
// left out); the data file may hold them as any of the list types.
std::vector<int32_t> promotionScheduleDependentIds(const vo::StoreItemVO& item) {
    // Only the first list type that matches is read. A value of none of these types leaves the
    // result empty, which ends the scheduling for that item.
    std::vector<int32_t> ids;
    const auto& list = item.m_DependentPromotionIds;
    const auto addValues = [&ids](const std::vector<rt::Value>& values) {
        for (const auto& value : values) {
            if (value.isNumber())
                ids.push_back(rt::num::toInt32(value.toNumber()));
        }
    };
    if (const auto ints = list.as<rt::VectorInt>())
        ids = ints->items();
    else if (const auto uints = list.as<rt::VectorUint>())
        for (const auto id : uints->items())
            ids.push_back(rt::num::toInt32(static_cast<double>(id)));
    else if (const auto numbers = list.as<rt::VectorNumber>())
        for (const auto id : numbers->items())
            ids.push_back(rt::num::toInt32(id));
    else if (const auto values = list.as<rt::Vector<rt::Value>>())
        addValues(values->items());
    else if (const auto array = list.as<rt::Array>())
        addValues(array->items());
    return ids;
}

// The local midnight that began the day of sts, in seconds.
int64_t promotionScheduleDayBase(uint32_t sts) {
    // Date counts in milliseconds, hence the factor of 1000 both ways. A midnight that is not
    // finite becomes 0, since casting NaN or infinity to an integer is undefined.
    rt::Date date(static_cast<double>(sts) * 1000.0);
    const double midnight = date.setHours(0, 0, 0);
    return std::isfinite(midnight) ? static_cast<int64_t>(std::trunc(midnight / 1000.0)) : 0;
}

// One level of the dependents' scheduling; `scheduled` holds every item of
// this pass, so a list that leads back to an item of the pass ends there.
void promotionScheduleDependents(const vo::StoreItemVO& item, uint32_t sts, std::set<int32_t>& scheduled) {
    const auto ids = promotionScheduleDependentIds(item);
    if (ids.empty())
        return;
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return;
    // One draw serves the whole list, so siblings land at the same fraction of their own ranges:
    // with r = 0.5 a range of 2 to 5 gives 3.5, cut to 3, and a range of 1 to 3 gives 2.
    const double r = engine::MathUtils::random();
    const int64_t base = promotionScheduleDayBase(sts);
    const uint32_t now = promotion_detail::now();
    for (const int32_t id : ids) {
        const auto dependent = StoreManager::getItemById(id);
        if (!dependent)
            continue;
        // The id is entered before the recursion below, so two items that list each other stop at
        // the second visit. An item reached by two paths keeps the start it got first.
        if (!scheduled.insert(id).second) {
            promotion_detail::logf("%(%) already scheduled in this pass; its dependents end here",
                                   {dependent->name, std::to_string(id)});
            continue;
        }
        const double min = dependent->m_DependentPromotionScheduleDaysMin;
        const double max = dependent->m_DependentPromotionScheduleDaysMax;
        const auto k = static_cast<int64_t>(std::trunc(min + r * (max - min)));
        const auto record = player->addPromotionSaveData(id);
        if (!record)
            continue;
        record->setEligibleStartingSts(promotion_detail::stamp(base + k * kPromotionScheduleDependentDay));
        record->setExpiredSts(0);
        promotion_detail::logf("%(%) scheduled for %",
                               {dependent->name, std::to_string(id),
                                TimeManager::convertToHHMMSS(static_cast<double>(
                                    promotion_detail::timeUntil(now, record->getEligibleStartingSts())))});
        // The dependent's own start, read back after clamping, is the reference for the next
        // level, so a chain adds up link by link. This recursion also runs before the next sibling
        // is handled.
        promotionScheduleDependents(*dependent, record->getEligibleStartingSts(), scheduled);
    }
}

} // namespace

void PromotionManager::evaluateDependentPromotions(const vo::StoreItemVO& item, uint32_t sts) {
    // The set begins with the item itself, so a list that leads back to it cannot reschedule it.
    std::set<int32_t> scheduled{item.id};
    promotionScheduleDependents(item, sts, scheduled);
}

// ---- the regular slot ----------------------------------------------------------------------------

int32_t PromotionManager::evaluateRegularPromotions() {
    // First keeps the current offer while its run lasts, then tries to pick a new one. Returning
    // -1 does not by itself clear the saved id: here that happens only when the id names no item,
    // and regularPromotionUpdate() clears the rest.
    auto& s = promotion_detail::state();
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return -1;
    const uint32_t now = promotion_detail::now();
    const int32_t current = player->getRegularPromotionId();
    if (current > 0) {
        const auto item = StoreManager::getItemById(current);
        if (!item) {
            // A saved id that left the catalogue (or another group's variant) is no offer.
            promotion_detail::logf("regular promotion % names no store item; the slot is cleared",
                                   {std::to_string(current)});
            player->setRegularPromotionId(-1);
        } else {
            // A start later than a whole run from now is unset: otherwise the
            // offer would stay current for ever.
            const int64_t run = int64_t{kRegularPromotionTimeInHours} * TimeManager::kOneHourInSeconds;
            const uint32_t saved = player->getRegularStartSts();
            // timeSince() gives 0 for a start in the future, which would always pass the test
            // below. With 0 as the start the elapsed time is the whole of now, so the offer counts
            // as over. Only this local value changes; the player's stamp stays as saved.
            const uint32_t start = int64_t{saved} > int64_t{now} + run ? 0 : saved;
            if (start != saved)
                promotion_detail::logf(
                    "regular promotion % starts later than a run from now; its start is unset",
                    {std::to_string(current)});
            if (isPromotionApplicable(*item) && promotion_detail::timeSince(now, start) < run)
                return current;
        }
    }
    if (s.s_RegularPromotionReconsiderSts == 0)
        return -1;
    if (promotion_detail::timeSince(now, s.s_RegularPromotionReconsiderSts) > kReconsiderTimeSeconds)
        return -1;
    // The stamp is used up before the remaining checks, so one stamp allows at most one attempt,
    // even if that attempt ends in -1. An age of exactly kReconsiderTimeSeconds still counts.
    s.s_RegularPromotionReconsiderSts = 0;
    // The pause stored with the last pick must have run out, unless the player is losing a
    // challenge, which overrides it.
    if (promotion_detail::timeUntil(now, player->getRegularNextSts()) > 0 && !player->isLosingChallenge())
        return -1;
    // Bit i stands for s_RegularPromotionIds[i]: if entries 0 and 2 are applicable the mask is 5.
    // It holds 32 bits, and shifting by more is undefined, so later entries are not considered.
    uint32_t mask = 0;
    for (size_t i = 0; i < s.s_RegularPromotionIds.size() && i < 32; ++i) {
        const auto item = StoreManager::getItemById(s.s_RegularPromotionIds[i]);
        if (item && isPromotionApplicable(*item))
            mask |= 1u << i;
    }
    if (mask == 0)
        return -1;
    const int32_t index = engine::MathUtils::pickRandomIndex(mask);
    if (index < 0)
        return -1;
    const int32_t id = s.s_RegularPromotionIds[static_cast<size_t>(index)];
    const int64_t days = engine::MathUtils::randInRangeInt(3, 5);
    player->setRegularPromotionId(id);
    player->setRegularStartSts(now);
    player->setRegularNextSts(promotion_detail::stamp(now + days * TimeManager::kTwentyFourHoursInSeconds));
    return id;
}

// The old id has to be read first, because the evaluation may already write the slot. Comparing
// afterwards would miss a new pick and open no dialog.
void PromotionManager::regularPromotionUpdate() {
    auto& s = promotion_detail::state();
    EventPlayer* player = EventPlayer::current();
    if (!player)
        return;
    const int32_t previous = player->getRegularPromotionId();
    const int32_t next = evaluateRegularPromotions();
    if (previous == next)
        return;
    if (previous != -1 && s.m_RegularPromotionDialog) {
        PromotionServices::get().closeDialog(s.m_RegularPromotionDialog);
        s.m_RegularPromotionDialog = nullptr;
    }
    if (next != -1)
        s.m_RegularPromotionDialog =
            PromotionServices::get().promotionDialogSingle(StoreManager::getItemById(next));
    // Needed when the run ended or the item stopped being applicable, since the evaluation then
    // returns -1 and leaves the old id in place. After a new pick it writes the same id again.
    player->setRegularPromotionId(next);
}

// ---- the level-five offer ------------------------------------------------------------------------

void PromotionManager::onLevelFivePromotion() {
    auto& s = promotion_detail::state();
    const auto item = StoreManager::getItemById(kLevelFivePromotionId);
    EventPlayer* player = EventPlayer::current();
    if (!item || !player)
        return;
    const uint32_t now = promotion_detail::now();
    auto record = player->getPromotionSaveData(kLevelFivePromotionId);
    // These exits come before any write, so a call that comes too early changes nothing and leaves
    // the level-up listener registered for a later try.
    if (!isPromotionApplicable(*item) || (record && record->getPurchased()) ||
        (record && promotion_detail::timeSince(now, record->getExpiredSts()) > 0))
        return;
    // The same stamps as a bought regular promotion: one hour of the
    // four-hour window left, never below 0 however early the server time.
    const auto stamps = StoreManager::leavingRegularPromotionStamps(now);
    player->setRegularPromotionId(kLevelFivePromotionId);
    player->setRegularStartSts(stamps.start);
    player->setRegularNextSts(stamps.next);
    // Once the offer is made, later level-ups need not run this again.
    if (const auto dispatcher = player->eventDispatcher())
        dispatcher->removeEventListener(
            kPromotionScheduleLeveledUp,
            gpu2d::events::EventListener(&PromotionManager::onLevelFivePromotionEvent));
    if (!record)
        record = player->addPromotionSaveData(kLevelFivePromotionId);
    if (record)
        record->setExpiredSts(promotion_detail::stamp(int64_t{now} + kPromotionScheduleLevelFiveRun));
    // Opened here because regularPromotionUpdate() opens a dialog only when the id changes, and
    // the slot already holds this id by its next run.
    s.m_RegularPromotionDialog = PromotionServices::get().promotionDialogSingle(item);
    promotion_detail::logf("Should display UI for %(%)", {item->name, std::to_string(item->id)});
}

} // namespace managers
