// The game's player services: the loaded player's tips, the shown level's owner.
#include "engine/records/GameplayTipDataVO.h"
#include "game/player/PlayerFixture.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"

#include <gtest/gtest.h>

namespace {

using managers::TipsManager;

// Calls PlayfieldPlayerServices directly, without installing it, to check that it starts the
// unlocking of tips for a loaded player and tells the shown level's owner from another player. The
// tips are static in TipsManager, so they are cleared before and after a test.
class PlayerServicesBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        TipsManager::reset();
    }
    void TearDown() override {
        TipsManager::reset();
        PlayerFixture::TearDown();
    }
};

TEST_F(PlayerServicesBindingTest, ATipWithoutConditionsIsUnlockedWhenThePlayerLoads) {
    auto tip = std::make_shared<managers::vo::GameplayTipVO>();
    tip->id = 5;
    tip->name = "tip_combat";
    tip->m_Category = TipsManager::kCategoryCombat;
    TipsManager::setTips({tip});
    auto player = makeOtherPlayer(7);
    // The tip's data exists but is still locked after the player is made, so the unlock below can
    // be credited to startTipsListening().
    ASSERT_FALSE(TipsManager::getGameplayTipData(player->gameplayTipTable, 5)->unlocked());

    game::PlayfieldPlayerServices services;
    services.startTipsListening(*player);
    EXPECT_TRUE(TipsManager::getGameplayTipData(player->gameplayTipTable, 5)->unlocked());
}

// A sold pet's building appointments are cancelled only for the player whose
// level is shown.
TEST_F(PlayerServicesBindingTest, TheShownLevelsOwnerIsTheMainPlayerOutsideAVisit) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    game::PlayfieldPlayerServices services;
    EXPECT_TRUE(services.isCurLevelOwner(*main));
    // Both players exist at once; being loaded is not enough to count as the owner.
    EXPECT_FALSE(services.isCurLevelOwner(*other));
}

} // namespace
