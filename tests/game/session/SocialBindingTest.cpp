// The global chat and referral bindings of start-up, on the bundled content:
// the session's chat key and room, the player's mute list, the HUD's
// referral code and entry, and the tuned rooms and referral rewards.

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "game/hud/chat/ChatWindow.h"
#include "managers/DataTableFixture.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/social/SocialServices.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using managers::GlobalChatManager;
using managers::ReferralManager;

class SocialBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        game::Macro::init();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
    }
    void TearDown() override {
        GlobalChatManager::reset();
        ReferralManager::reset();
        managers::TutorialManager::reset();
        m_Services.reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(SocialBindingTest, TheSessionsKeyAndRoomAreTheChatsAndTheTuningNamesSixRooms) {
    GlobalChatManager::init();
    EXPECT_EQ(GlobalChatManager::g_TotalChatRooms, 6);
    EXPECT_EQ(GlobalChatManager::g_ChatRoomButtonsPerPage, 3);
    managers::SessionServices::get().setChatLanguage("fr4");
    EXPECT_EQ(GlobalChatManager::currentChatRoomKey(), "fr0");
    GlobalChatManager::setChatRoomNumber(5);
    EXPECT_EQ(managers::SessionServices::get().currentChatRoomNumber(), 5);
}

TEST_F(SocialBindingTest, TheHudsKeepOpenCallsSetTheChatWindowsFlag) {
    game::hud::ChatWindow::reset();
    // What the dialogs opened from the chat call (an information dialog at its clean-up too).
    game::hud::HudServices::get().chatKeepExtended(true);
    EXPECT_TRUE(game::hud::ChatWindow::isKeptExtended());
    game::hud::HudServices::get().chatKeepExtended(false);
    EXPECT_FALSE(game::hud::ChatWindow::isKeptExtended());
}

TEST_F(SocialBindingTest, TheHudsReferralCodeAndEntryAreTheReferralManagers) {
    // The bundled tutorials list 64, which no one has finished here.
    managers::TutorialManager::init();
    ReferralManager::init();
    ASSERT_EQ(ReferralManager::referringRewardTags().size(), 3u);
    EXPECT_EQ(ReferralManager::referringRewardTags()[0]->m_ReferredPlayerLevel, 2);
    ASSERT_EQ(ReferralManager::referredRewardTags().size(), 3u);
    EXPECT_EQ(ReferralManager::referredRewardTags()[2]->m_ReferredPlayerLevel, 7);
    // No tutorial has run: the code is locked, and a short code is refused here.
    EXPECT_EQ(game::hud::HudServices::get().formattedReferralCode(),
              managers::LocalizationManager::msg("referrals_locked"));
    int32_t answered = 0;
    game::hud::HudServices::get().addReferral("12345",
                                              [&answered](int32_t id, const std::string&) { answered = id; });
    EXPECT_EQ(answered, -1);
}

} // namespace
