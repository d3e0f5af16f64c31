/*
 * Evaluates conditions and condenses lists of them into one answer: complete or not, a sum, a
 * percentage or a promotion level. An evaluation runs through checkConditionStatus, which creates
 * the status on first use, lets countCondition fill in the count and then derives the fraction and
 * the complete flag. The status stays on the condition, so counts and completion carry over
 * between evaluations until resetConditions clears them. The list methods pass no event, so kinds
 * that read one see null. A value that is not a list makes the counting methods throw, while the
 * others treat it as empty.
 */
#include "managers/events/EventManager.h"

#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <limits>

namespace managers {

namespace {

// Returns a pointer into the list object that the value holds, so it is good only while that
// object lives and its items stay in place. Null means "not a list", which eventConditionsRequire
// tells apart from an empty list.
const std::vector<rt::Value>* eventConditionsItems(const rt::Value& conditions) {
    if (const auto vector = conditions.as<rt::VectorObject>())
        return &vector->items();
    if (const auto array = conditions.as<rt::Array>())
        return &array->items();
    return nullptr;
}

// Each condition of a list in order; an element that is no condition is
// handed over as null.
template <typename Visit> void eventConditionsEach(const rt::Value& conditions, Visit visit) {
    const std::vector<rt::Value>* items = eventConditionsItems(conditions);
    if (!items)
        return;
    // The visitor returns false to stop the walk. The size is read again on each round, so the
    // walk copes with a list whose length changes during a visit.
    for (size_t i = 0; i < items->size(); ++i) {
        const auto condition = (*items)[i].as<vo::GameConditionVO>();
        if (!visit(condition))
            return;
    }
}

// The four count operations require a list.
void eventConditionsRequire(const rt::Value& conditions, const char* operation) {
    if (!eventConditionsItems(conditions))
        throw rt::ArgumentError(std::string("EventManager.") + operation + ": conditions must be a list");
}

// Totals are added in 64 bits and clamped only at the end. Two targets of 2,000,000,000 add up to
// 4,000,000,000 and are returned as 2,147,483,647 instead of wrapping to a negative number.
int32_t eventConditionsSum(int64_t total) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// Evaluates one condition and returns the status object stored on it, not a copy, so a later
// evaluation changes what the caller holds. Without an event, kinds that depend on one count
// accordingly.
std::shared_ptr<vo::GameConditionStatusVO>
EventManager::checkConditionStatus(vo::GameConditionVO& condition, const gpu2d::events::Event* event,
                                   const rt::Value& data) {
    const bool forceComplete = engine::Utils::getObjectVal(data, "forceComplete", false).toBoolean();
    if (!condition.m_Status) {
        auto status = std::make_shared<vo::GameConditionStatusVO>();
        status->curCount = 0;
        // The target is fixed now: later changes of m_Count do not reach it.
        status->reqCount = rt::num::toInt32(condition.m_Count);
        condition.m_Status = std::move(status);
    }
    // Held here: a kind never replaces the status, but the caller keeps it.
    const std::shared_ptr<vo::GameConditionStatusVO> status = condition.m_Status;
    // The result is not used: for an unknown type the count stays as it was, and the fraction is
    // still worked out from it.
    countCondition(condition, *status, event);
    if (forceComplete)
        status->complete = true;
    const bool hasOperator = condition.m_ComparisonFunction != 0;
    // With an operator the fraction is all or nothing, 1 or 0. Without one it is count over
    // target: 3 of 4 gives 0.75, and 5 of 4 gives 1.25, which the cap below turns into 1.
    if (hasOperator) {
        const bool met = engine::Utils::opCompare(rt::Value(status->getRealCount()),
                                                  static_cast<uint32_t>(condition.m_ComparisonFunction),
                                                  rt::Value(status->reqCount));
        status->percentComplete = met ? 1.0 : 0.0;
    } else {
        status->percentComplete =
            static_cast<double>(status->getCount()) / static_cast<double>(status->reqCount);
    }
    // minf: a NaN fraction (0 / 0) becomes 1.
    status->percentComplete = engine::MathUtils::minf(status->percentComplete, 1.0);
    // With an operator, completion follows the latest comparison and can become false again.
    // Without one it sticks: once true it stays true even if the count falls, unless a kind or
    // resetConditions clears it.
    if (hasOperator)
        status->complete = status->percentComplete == 1.0;
    else
        status->complete = status->complete || status->percentComplete == 1.0;
    return status;
}

// Stops at the first unmet condition, so the ones after it are not evaluated and their statuses
// are not refreshed. An empty list, or a value that is no list, counts as complete.
bool EventManager::checkConditionsComplete(const rt::Value& conditions) {
    bool complete = true;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        // Something that is no condition cannot be met.
        complete = condition && checkConditionStatus(*condition, nullptr)->complete;
        return complete;
    });
    return complete;
}

void EventManager::resetConditions(const rt::Value& conditions) {
    eventConditionsEach(conditions, [](const std::shared_ptr<vo::GameConditionVO>& condition) {
        // A condition that was never evaluated has nothing to reset. The target in reqCount is
        // kept, so the next evaluation measures against the same number.
        if (condition && condition->m_Status) {
            condition->m_Status->complete = false;
            condition->m_Status->curCount = 0;
            condition->m_Status->percentComplete = 0;
        }
        return true;
    });
}

int32_t EventManager::getConditionsTotalCount(const rt::Value& conditions) {
    eventConditionsRequire(conditions, "getConditionsTotalCount");
    int64_t total = 0;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        if (!condition)
            return true;
        // Evaluated only to create the status, which the next line then relies on. A condition
        // that already has one is not counted again, so its target is the one from the last
        // evaluation.
        if (!condition->m_Status)
            checkConditionStatus(*condition, nullptr);
        total += condition->m_Status->reqCount;
        return true;
    });
    return eventConditionsSum(total);
}

int32_t EventManager::getConditionsCount(const rt::Value& conditions) {
    eventConditionsRequire(conditions, "getConditionsCount");
    int64_t total = 0;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        // Each condition is evaluated afresh here, which also updates its stored fraction and
        // complete flag.
        if (condition)
            total += checkConditionStatus(*condition, nullptr)->getCount();
        return true;
    });
    return eventConditionsSum(total);
}

int32_t EventManager::getConditionsRealCount(const rt::Value& conditions) {
    eventConditionsRequire(conditions, "getConditionsRealCount");
    int64_t total = 0;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        if (condition)
            total += checkConditionStatus(*condition, nullptr)->getRealCount();
        return true;
    });
    return eventConditionsSum(total);
}

// Weighs conditions by their targets instead of averaging their fractions. A complete one adds its
// full target even if its count is lower. With a complete target of 10 and a count of 6 out of 30,
// the result is (10 + 6) / 40 = 0.4. An empty list divides 0 by 0 and gives NaN.
double EventManager::getConditionsPercentage(const rt::Value& conditions) {
    eventConditionsRequire(conditions, "getConditionsPercentage");
    double numerator = 0;
    double denominator = 0;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        if (!condition)
            return true;
        const auto status = checkConditionStatus(*condition, nullptr);
        numerator += status->complete ? status->reqCount : status->getCount();
        denominator += status->reqCount;
        return true;
    });
    return numerator / denominator;
}

bool EventManager::isPromotionLevelCondition(const vo::GameConditionVO& condition) {
    return condition.m_Type == kConditionPromotionLevel;
}

bool EventManager::containsPromotionLevelCondition(const rt::Value& conditions) {
    bool found = false;
    // The walk ends at the first match, so the flag cannot be overwritten by a later condition.
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        found = condition && isPromotionLevelCondition(*condition);
        return !found;
    });
    return found;
}

// Gives the target of the first promotion level condition, or -1 when there is none. It reads
// m_Count directly, so no status is created and the player's own level plays no part.
int32_t EventManager::getPromotionLevel(const rt::Value& conditions) {
    int32_t level = -1;
    eventConditionsEach(conditions, [&](const std::shared_ptr<vo::GameConditionVO>& condition) {
        if (!condition || !isPromotionLevelCondition(*condition))
            return true;
        level = rt::num::toInt32(condition->m_Count);
        return false;
    });
    return level;
}

} // namespace managers
