// The rank buttons of the member views: shown and enabled exactly where the
// alliance's rank rules allow the change, labelled as a promotion, a
// demotion or the rank alone, disabled without a member.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/alliance/AllianceRankButton.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vex::test {

namespace {

using game::hud::AllianceRankButton;

class AllianceRankButtonTest : public MemberOptionsFixture {};

TEST_F(AllianceRankButtonTest, TheCaptainButtonForEachMember) {
    struct Case {
        int32_t memberId;
        int32_t alliance;
        bool shown;
        const char* label;
    };
    // The player leads alliance 57.
    for (const Case& c : {Case{900003, 57, true, "Promote to Captain"}, Case{42, 57, false, "Demote to Captain"},
                          Case{900001, 57, false, "Captain"}, Case{900003, 58, false, "Promote to Captain"}}) {
        SCOPED_TRACE(c.memberId);
        auto shownMember = std::make_shared<managers::FriendsInfoVO>(*member(c.memberId));
        shownMember->allianceId = c.alliance;
        bind(shownMember);
        const auto button = std::dynamic_pointer_cast<AllianceRankButton>(panel().button("PromoteToCaptainButtonMC"));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->targetRank(), 1);
        EXPECT_EQ(button->getDisplay()->visible(), c.shown);
        EXPECT_EQ(button->m_ButtonEnabled, c.shown);
        ASSERT_TRUE(button->label());
        EXPECT_EQ(button->label()->getText(), c.label);
    }
    // No member bound: disabled.
    bind(nullptr);
    EXPECT_FALSE(panel().button("PromoteToCaptainButtonMC")->m_ButtonEnabled);
    EXPECT_EQ(AllianceRankButton::targetRankOf("PromoteToLeaderButtonMC"), 0);
    EXPECT_EQ(AllianceRankButton::targetRankOf("PromoteToLieutenantButtonMC"), 3);
    EXPECT_EQ(AllianceRankButton::targetRankOf("GiftButtonMC"), -1);
}

} // namespace

} // namespace vex::test
