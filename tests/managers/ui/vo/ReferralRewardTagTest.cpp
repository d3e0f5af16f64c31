#include "managers/ui/vo/ReferralRewardTag.h"

#include "engine/defs/loot/RewardTag.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

namespace {

using managers::vo::ReferralRewardTag;

std::shared_ptr<engine::RewardTag> referralRewardTagTestReward(int32_t value) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency2";
    reward->m_Value = value;
    return reward;
}

std::shared_ptr<ReferralRewardTag>
referralRewardTagTestRoundTrip(const std::shared_ptr<ReferralRewardTag>& tag) {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(tag));
    bytes.setPosition(0);
    return bytes.readObject().as<ReferralRewardTag>();
}

// Rewards set in code travel as a Vector.<RewardTag> and come back in order;
// a tag without rewards comes back without.
TEST(ReferralRewardTag, RewardsSetInCodeTravelAndComeBack) {
    managers::RegisterClassAliases::registerClassAliases();
    auto tag = std::make_shared<ReferralRewardTag>();
    tag->m_ReferredPlayerLevel = 5;
    tag->m_Rewards = {referralRewardTagTestReward(10), referralRewardTagTestReward(20)};
    const auto back = referralRewardTagTestRoundTrip(tag);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_ReferredPlayerLevel, 5);
    ASSERT_EQ(back->m_Rewards.size(), 2u);
    EXPECT_EQ(back->m_Rewards[0]->getValue(), 10);
    EXPECT_EQ(back->m_Rewards[1]->getValue(), 20);

    const auto empty = referralRewardTagTestRoundTrip(std::make_shared<ReferralRewardTag>());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->m_Rewards.empty());
    EXPECT_TRUE(empty->getRewardList().isNull());
}

// A stored Array keeps its rewards and leaves out anything else; the list is
// read back as given until the rewards change in code.
TEST(ReferralRewardTag, AStoredListKeepsItsRewardsOnly) {
    auto list = rt::Array::create();
    list->push(rt::Value(referralRewardTagTestReward(7)));
    list->push(rt::Value(3));
    ReferralRewardTag tag;
    tag.setRewardList(rt::Value(list));
    ASSERT_EQ(tag.m_Rewards.size(), 1u);
    EXPECT_EQ(tag.getRewardList().as<rt::Array>(), list);

    tag.m_Rewards.push_back(referralRewardTagTestReward(8));
    const auto rebuilt = tag.getRewardList().as<rt::VectorObject>();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->items().size(), 2u);
}

} // namespace
