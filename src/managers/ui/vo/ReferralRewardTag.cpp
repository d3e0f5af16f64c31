/*
 * Keeps a referral's rewards in two forms: the typed vector m_Rewards that code works with, and
 * the list value that was given through the registered "m_Rewards" accessor. The setter fills
 * both. The getter compares them and returns the given list while they still agree, otherwise it
 * builds a new one from the typed vector, so direct changes to m_Rewards are not lost.
 */
#include "managers/ui/vo/ReferralRewardTag.h"

#include "engine/defs/loot/RewardTag.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <string>

namespace managers::vo {

namespace {
constexpr std::string_view kReferralRewardTagLog = "ReferralRewardTag";

// The result points into the list's own storage, so it may be used only while that list is alive
// and unchanged. Null means the value is neither kind of list, which differs from a list with no
// items.
const std::vector<rt::Value>* referralRewardTagItems(const rt::Value& list) {
    if (const auto array = list.as<rt::Array>())
        return &array->items();
    if (const auto vector = list.as<rt::VectorObject>())
        return &vector->items();
    return nullptr;
}

// Whether the list's rewards are exactly these, in order.
bool referralRewardTagHolds(const rt::Value& list,
                            const std::vector<std::shared_ptr<engine::RewardTag>>& rewards) {
    const std::vector<rt::Value>* items = referralRewardTagItems(list);
    if (!items)
        return false;
    size_t next = 0;
    for (const rt::Value& item : *items) {
        const auto reward = item.as<engine::RewardTag>();
        // The setter leaves such items out of m_Rewards, so they are skipped here too: the list A,
        // 5, B still matches the rewards A, B.
        if (!reward)
            continue;
        // Rewards are compared by pointer, so an equal but separate reward object counts as a
        // change.
        if (next >= rewards.size() || rewards[next] != reward)
            return false;
        ++next;
    }
    // Catches rewards added at the end: the list A against the rewards A, B stops with next at 1
    // of 2 and does not match.
    return next == rewards.size();
}
} // namespace

RT_DEFINE_CLASS(ReferralRewardTag, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_ReferredPlayerLevel", &ReferralRewardTag::m_ReferredPlayerLevel);
    c.accessor("m_Rewards", &ReferralRewardTag::getRewardList, &ReferralRewardTag::setRewardList);
})

rt::Value ReferralRewardTag::getRewardList() const {
    // This test comes before the empty check so that an empty list that was given comes back as
    // that list and not as null.
    if (referralRewardTagHolds(m_RewardList, m_Rewards))
        return m_RewardList;
    if (m_Rewards.empty())
        return rt::Value::null();
    auto list = rt::VectorObject::create(engine::RewardTag::kAlias);
    // A null pointer put into m_Rewards keeps its place in the new list as a null item.
    for (const auto& reward : m_Rewards)
        list->push(reward ? rt::Value(reward) : rt::Value::null());
    return rt::Value(list);
}

void ReferralRewardTag::setRewardList(const rt::Value& list) {
    m_Rewards.clear();
    m_RewardList = list;
    const std::vector<rt::Value>* items = referralRewardTagItems(list);
    if (!items)
        return;
    for (size_t i = 0; i < items->size(); ++i) {
        // The logged index counts positions in the given list, which run ahead of those in
        // m_Rewards once an item has been left out.
        if (auto reward = (*items)[i].as<engine::RewardTag>())
            m_Rewards.push_back(std::move(reward));
        else
            rt::Log::error(kReferralRewardTagLog,
                           "m_Rewards item " + std::to_string(i) + " is not a reward; left out");
    }
}

} // namespace managers::vo
