// The promotions and the daily bonus as the game binds them at start-up, on
// the bundled content with a main player: each answer below is the default's
// (nothing offered, no reward) until the binding is in place.

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Rand.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventServices.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "support/BundledContent.h"
#include "support/ManualClock.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The installed services, with the gifts handed to the friends list recorded.
class PromotionBindingPlayerServices final : public game::PlayerServices {
public:
    explicit PromotionBindingPlayerServices(std::shared_ptr<game::PlayerServices> next)
        : m_Next(std::move(next)) {}
    rt::ObjectPtr getDailyBonusReward(int32_t last, int32_t total) override {
        return m_Next->getDailyBonusReward(last, total);
    }
    void setDailyBonusGift(const rt::ObjectPtr& reward) override { m_Gifts.push_back(reward); }

    std::shared_ptr<game::PlayerServices> m_Next;
    std::vector<rt::ObjectPtr> m_Gifts;
};

class PromotionBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(1000000);
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::TransactionManager::reset();
        managers::TransactionManager::init();
        game::Globals::playerID = 42;
        engine::Defs::current().reset();
        managers::EventManager::reset();
        managers::StoreManager::reset();
        managers::PromotionManager::reset();
        managers::DailyBonusManager::reset();
        managers::LootManager::reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // The offers' names come from the texts, as at start-up: one without a text is not offered.
        managers::LocalizationManager::init();
        managers::DefsStartupSteps::prepare();
        for (const auto& step : managers::DefsStartupSteps::steps())
            step.init();
    }
    void TearDown() override {
        managers::LocalizationManager::reset();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::Player::reset();
        managers::PromotionManager::reset();
        managers::DailyBonusManager::reset();
        managers::StoreManager::reset();
        managers::EventManager::reset();
        managers::LootManager::reset();
        m_Services.reset();
        managers::TransactionManager::reset();
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        game::Globals::playerID = -1;
        engine::Defs::current().reset();
        engine::DDLRegistry::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        DataTableTest::TearDown();
    }

    static game::Player::PlayerPtr makeMainPlayer() {
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        auto player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(player);
        return player;
    }

    // The server time stays where the test sets it.
    vex::test::ManualClock::Installed m_Clock;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(PromotionBindingTest, ADueDailyBonusHandsTheBundledRewardToTheFriendsList) {
    const auto player = makeMainPlayer();
    auto recorder = std::make_shared<PromotionBindingPlayerServices>(game::PlayerServices::install(nullptr));
    game::PlayerServices::install(recorder);
    player->m_PlayerSaveData->setLastDailyBonusGiven(1000000 - 82800);
    player->m_PlayerSaveData->setTotalDailyBonusGiven(3);
    player->handleDailyEvent();
    ASSERT_EQ(recorder->m_Gifts.size(), 1u);
    // Day 3 of the bundled week is "crystals"; without a crystallizer the
    // "lunar" day's first band gives one of 500, 750, 1000 lunar.
    const auto reward = std::dynamic_pointer_cast<engine::RewardTag>(recorder->m_Gifts.front());
    ASSERT_NE(reward, nullptr);
    const int32_t k = engine::Rand(3, engine::Rand::kRandSeedInitializeSpin).randInRangeInt(0, 2);
    EXPECT_EQ(reward->m_GameVar, "currency");
    EXPECT_EQ(reward->getValue(), std::vector<int32_t>({500, 750, 1000})[static_cast<size_t>(k)]);
    // One second short of 23 hours: nothing.
    player->m_PlayerSaveData->setLastDailyBonusGiven(1000000 - 82799);
    player->handleDailyEvent();
    EXPECT_EQ(recorder->m_Gifts.size(), 1u);
}

TEST_F(PromotionBindingTest, TheLastLoadingStepOffersTheBundledPair) {
    const auto player = makeMainPlayer();
    // The bundled pairs wait for level 10.
    player->setLevel(10);
    auto& services = game::GameServices::get();
    services.managerGameLoadComplete("StoreManager");
    services.managerGameLoadComplete("PromotionManager");
    services.displayPlayerPromotions();
    const auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::PromotionDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->itemA() && dialog->itemB());
    // The "promotion level" item first, then the lowest sort key without a parent.
    EXPECT_EQ(dialog->itemA()->id, 4002);
    EXPECT_EQ(dialog->itemB()->id, 4001);
    ASSERT_NE(player->getPromotionSaveData(4001), nullptr);
    EXPECT_GT(player->getPromotionSaveData(4004)->getEligibleStartingSts(), 0u);
    EXPECT_TRUE(game::hud::HudServices::get().canDisplayPlayerPromotions());
}

// The friends list's bindings: a due daily bonus and a saved reward gift
// reach its class-wide state (the defaults log and lose them).
TEST_F(PromotionBindingTest, ADueDailyBonusAndASavedRewardGiftWaitInTheFriendsList) {
    game::hud::FriendsScrollCollection::reset();
    const auto player = makeMainPlayer();
    player->m_PlayerSaveData->setLastDailyBonusGiven(1000000 - 82800);
    player->handleDailyEvent();
    const auto bonus = game::hud::FriendsScrollCollection::getDailyBonus();
    ASSERT_TRUE(bonus);
    EXPECT_TRUE(game::PlayerServices::get().hasDailyBonusGift());
    EXPECT_EQ(game::hud::HudServices::get().getDailyBonus().as<engine::RewardTag>(), bonus);

    engine::RewardTag lunar;
    lunar.m_Type = engine::RewardTag::kRewardTypeGameVar;
    lunar.m_GameVar = "currency";
    lunar.m_Value = 300;
    player->addRewardGift(game::hud::FriendsScrollCollection::kGiftSourceSpecialEvent, lunar, rt::Value());
    EXPECT_EQ(game::hud::FriendsScrollCollection::getRewardGiftCount(), 1);
    EXPECT_EQ(game::PlayerServices::get().getRewardGiftCount(), 1);
    // The saved record's id: claimed, the record goes too.
    const auto ids = game::hud::FriendsScrollCollection::rewardGiftIds();
    ASSERT_EQ(ids.size(), 1u);
    game::hud::FriendsScrollCollection::claimRewardGift(ids[0]);
    EXPECT_EQ(game::hud::FriendsScrollCollection::getRewardGiftCount(), 0);
    EXPECT_EQ(player->m_PlayerSaveData->m_RewardGifts->length(), 0);
    game::hud::FriendsScrollCollection::reset();
}

} // namespace

#endif
