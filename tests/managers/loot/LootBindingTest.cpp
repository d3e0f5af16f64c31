// The loot service as the game installs it, over the bundled content: the
// player's handlers, the definitions' and the campaign's lookups, and a
// battle reward through GameServices.

#if VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootRewardVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/MathUtils.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/combat/CampaignManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/DialogManager.h"
#include "support/BundledContent.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using managers::LootManager;

// Runs the loot service as the installed game has it. SetUp starts the definitions over the
// bundled table, installs the game services and makes a main player, and each test then goes
// through LootManager's static calls. That state outlives a test object, so it is reset both
// before the start-up steps and in TearDown. A test that needs the player to take grants calls
// registerLootHandler itself.
class LootBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        LootManager::reset();
        managers::DefsStartupSteps::prepare();
        // These steps start the loot catalogue too: SetUp never calls LootManager::init, and the
        // first test asserts inited().
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();

        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // The player is made last, after the definitions and the services are in place, and it is
        // the first to go in TearDown.
        m_Player = makeMainPlayer();
    }
    void TearDown() override {
        // The pointer can be empty here, because a test may clean up and release the player
        // itself. Otherwise cleanup runs while LootManager still holds the handlers it takes back.
        if (m_Player)
            m_Player->cleanup();
        m_Player.reset();
        // A first rune's reward queues the game's tutorial dialog for it.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        m_Services.reset();
        LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        PlayerFixture::TearDown();
    }

    game::Player::PlayerPtr m_Player;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(LootBindingTest, TheMainPlayersHandlersRegisterAndTakeGrants) {
    ASSERT_TRUE(LootManager::inited());
    m_Player->registerLootHandler();
    // Ids 1 to 3 went to the player's handlers.
    EXPECT_EQ(LootManager::registerUnclaimedRewardHandler(0, {}), 4);

    const int32_t before = m_Player->currency();
    auto source = rt::Object::create();
    // The player's handler takes the grant within the call, so the 500 show in the currency at
    // once.
    LootManager::giveLoot(*LootManager::getTagById(510), 500, "store purchase", source);
    EXPECT_EQ(m_Player->currency(), before + 500);

    // A beast waits: no handler takes it.
    auto beast = std::make_shared<engine::RewardTag>();
    beast->m_Type = engine::RewardTag::kRewardTypeBeast;
    LootManager::giveReward(beast, "CRM", source);
    ASSERT_EQ(LootManager::unclaimedRewards().size(), 1u);
    // The waiting reward keeps the very source object it was given with.
    EXPECT_EQ(LootManager::unclaimedRewards()[0]->m_SourceInfo, source);

    // Its clean-up takes the handlers back.
    m_Player->cleanup();
    // Read after the clean-up, so the comparison sees only what the next grant does.
    const int32_t after = m_Player->currency();
    LootManager::giveLoot(*LootManager::getTagById(510), 500, "store purchase");
    EXPECT_EQ(m_Player->currency(), after);
    // Leaves TearDown nothing to clean up, so cleanup is not called a further time there.
    m_Player.reset();
}

TEST_F(LootBindingTest, DefinitionsAndTheCampaignLookUpTheLootCatalogue) {
    // The rune's rarity price (rarity 1).
    EXPECT_EQ(game::Macro::runeToStarGems(7), 20);
    const auto ore = engine::RewardTagLookups::current().getLootTagById(300);
    ASSERT_TRUE(ore);
    EXPECT_EQ(ore, LootManager::getTagById(300));
    EXPECT_EQ(engine::RewardTagLookups::current().getLootTableName(9001), "rarity_split");
    // Checked first, because two empty results would also compare equal in the next expectation.
    ASSERT_TRUE(LootManager::getTalismanLootByRarity(1));
    EXPECT_EQ(engine::RewardTagLookups::current().getTalismanLootByRarity(1),
              LootManager::getTalismanLootByRarity(1));

    managers::vo::SpawnInfoVO spawn;
    spawn.m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeElemental;
    spawn.m_RarityId = 2;
    spawn.m_ElementId = 1;
    EXPECT_EQ(managers::CampaignManager::getEggLootId(spawn), 502);
    EXPECT_EQ(managers::EconomyServices::get().getBreedEggLootId(0), -1);

    // One values object serves both rewards. The kind string decides where the id is looked up:
    // 300 as a loot item gives the tag's name, 9001 as a loot table gives the table's name.
    auto values = rt::Object::create();
    values->set("id", 300);
    values->set("count", 1);
    EXPECT_EQ(engine::vo::LootRewardVO::create("loot item", rt::Value(values))->getRewardLocName(),
              ore->name);
    values->set("id", 9001);
    EXPECT_EQ(engine::vo::LootRewardVO::create("loot table", rt::Value(values))->getRewardLocName(),
              "rarity_split");
}

TEST_F(LootBindingTest, ABattleRuneRewardReachesThePlayerThroughTheLootService) {
    // Without the handlers the reward would wait in the unclaimed list, which the check for an
    // empty list below rules out.
    m_Player->registerLootHandler();
    constexpr int32_t kRune = 7;
    auto rune = std::make_shared<engine::RewardTag>();
    rune->m_Type = engine::RewardTag::kRewardTypeLoot;
    rune->setId(kRune);
    rune->setCount(2);
    const int32_t before = m_Player->getEvoItemCount(kRune);
    game::GameServices::RewardVector rewards{rune};
    game::GameServices::get().expandRewards(rewards, *m_Player);
    // The reward is taken from the vector after the expansion, not from the local rune.
    game::GameServices::get().giveReward(rewards[0], "pve battle victory");
    EXPECT_EQ(m_Player->getEvoItemCount(kRune), before + 2);
    EXPECT_TRUE(LootManager::unclaimedRewards().empty());
    // The battles' loot lookup is the catalogue's.
    EXPECT_EQ(game::battle::BattleServices::get().getLootTag(kRune), LootManager::getTagById(kRune));
}

TEST_F(LootBindingTest, ACampaignBattlesDynamicDropComesFromTheLootManager) {
    // Battle 21 is on the second planet, past the bundled start index.
    const auto battle = managers::CampaignManager::getBattleTagById(21);
    ASSERT_TRUE(battle);
    const auto planet = managers::CampaignManager::getPlanetFromBattle(21);
    ASSERT_TRUE(planet);
    // A precondition of the drop, checked on its own so that a change in the bundled start index
    // fails here with a clear cause.
    EXPECT_GE(planet->m_PlanetOrder + 1, game::Macro::getVal("battleDynamicLootStartPlanetIndex", 0, 0));
    // A fresh player has no crystallizer: no crystal interval.
    EXPECT_FALSE(managers::LootServices::get().hasUsableBuilding("crystallizer"));
    // With a crystal chance above 0, the first draw below could land in the crystal's interval,
    // which lies between the egg's and the rune's.
    EXPECT_EQ(LootManager::getCrystalDropChance(battle.get()), 0);
    // Past the egg's interval, inside the rune's; then the spawn drawn.
    std::vector<double> draws{LootManager::getEggDropChance() + 0.01, 0.0};
    // The source holds a reference to the local draws. Once the two scripted numbers are used up
    // it answers 0.5, so further draws do not fail the test.
    engine::MathUtils::setRandomSource([&draws] {
        const double draw = draws.empty() ? 0.5 : draws.front();
        if (!draws.empty())
            draws.erase(draws.begin());
        return draw;
    });
    const auto drop = game::GameServices::get().createDynamicBattleRewardTag(*battle, 0);
    // Cleared before the first ASSERT, which may leave the test early: the source must not outlive
    // the local list it refers to.
    engine::MathUtils::setRandomSource({});
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->m_Type, engine::RewardTag::kRewardTypeLoot);
    const auto runes = LootManager::getAllEvoRunesItems();
    // The rune's id depends on the battle's content, so only its membership among the evolution
    // runes is checked.
    EXPECT_NE(std::find(runes.begin(), runes.end(), LootManager::getTagById(drop->getId())), runes.end());
    EXPECT_EQ(drop->getCount(), 1);
}

} // namespace

#endif
