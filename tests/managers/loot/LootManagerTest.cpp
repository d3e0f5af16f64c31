// The loot catalogue over the bundled content: its lookups, the grants and
// the handler road, expansion, fill and star-gem values, LootRewardVO.

#if VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootCollectionItemVO.h"
#include "engine/defs/loot/LootCollectionTag.h"
#include "engine/defs/loot/LootRewardVO.h"
#include "engine/defs/loot/LootTableRowVO.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/util/MathUtils.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::RewardTag;
using managers::LootManager;

// A player with fixed game variables.
class LootTestPlayer : public managers::LootServices {
public:
    // FillAndStarGemValues does its arithmetic on these answers, so a change here changes the
    // amounts that test expects.
    bool hasPlayer() override { return true; }
    // The star-gem test passes this same 10 to lunarToStarGems for its expected value, so the two
    // have to change together.
    int32_t level() override { return 10; }
    // A maximum of 40 with 30 in the tank leaves room for 10 fuel, enough for a 10 % fill and too
    // little for a 50 % one.
    double getMaxFuel() override { return 40; }
    int32_t getFuelInt() override { return 30; }
    // With 900 already held there is room for 100, well below the 500 that half of this maximum
    // comes to.
    int32_t getMaxCurrency() override { return 1000; }
    int32_t currency() override { return 900; }
};

// One offered record as a handler saw it.
struct LootTestOffer {
    // The numbers are copied out of the reward because the manager reuses one reward object for
    // its grants, and a kept pointer could show the values of a later grant.
    int32_t type = 0;
    int32_t id = 0;
    int32_t value = 0;
    std::string source;
    // Kept as the pointer that was handed over, so a test can check that it is the very object the
    // giver passed.
    rt::ObjectPtr sourceInfo;
};

// Fixture that loads the bundled content and the managers the tests lean on, then puts a fixed
// player behind LootServices. These managers are static, so whatever a test installs or changes
// has to be undone in TearDown, or it would leak into the next test.
class LootManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        // The tooltip test reads its texts from here, and the expansion test needs the creatures
        // with their rarities and elements.
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
        // Starts from an empty catalogue, whatever an earlier test in the same process left in the
        // static manager.
        LootManager::reset();
        LootManager::init();
        // install() returns the services that were in place, which are kept so that TearDown can
        // put them back.
        m_Previous = managers::LootServices::install(std::make_shared<LootTestPlayer>());
    }
    void TearDown() override {
        managers::LootServices::install(std::move(m_Previous));
        // An empty function takes away the fixed draws some tests install, which would otherwise
        // steer later tests too.
        engine::MathUtils::setRandomSource({});
        // The recording handlers capture the fixture, so the manager is reset while the fixture
        // still exists.
        LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Records every offer of the kinds in mask; claims when `claims`.
    int32_t recordOffers(uint32_t mask, bool claims) {
        // The returned number is the handler's id, the one unregisterUnclaimedRewardHandler takes.
        return LootManager::registerUnclaimedRewardHandler(
            mask, [this, claims](const game::vo::UnclaimedRewardVO& r) {
                m_Offers.push_back({r.m_RewardTag->m_Type, r.m_RewardTag->getId(), r.m_RewardTag->getValue(),
                                    r.m_Source, r.m_SourceInfo});
                // True ends the offering of this reward; false passes it on to the next handler of
                // its kind, and a reward that nobody claims is queued.
                return claims;
            });
    }

    std::shared_ptr<managers::LootServices> m_Previous;
    // Shared by all the handlers a test records with, so its size counts offers and not grants:
    // one reward shown to two handlers adds two entries.
    std::vector<LootTestOffer> m_Offers;
};

// Builds a reward with just its kind and id. Tests that need a spawn, a variable name or a value
// set it on the result.
std::shared_ptr<RewardTag> lootTestReward(int32_t type, int32_t id) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    reward->setId(id);
    return reward;
}

TEST_F(LootManagerTest, TablesAndTagsAreFoundByIdNumericTextOrName) {
    ASSERT_TRUE(LootManager::inited());
    // The same table is then asked for by numeric text and by name, and each answer has to be the
    // same object, not an equal copy.
    const auto table = LootManager::getLootTable(rt::Value(9001));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->m_Rows.size(), 3u);
    EXPECT_EQ(table->m_Rows[2]->getRarity(), 4);
    EXPECT_EQ(LootManager::getLootTable(rt::Value("9001")), table);
    EXPECT_EQ(LootManager::getLootTable(rt::Value("rarity_split")), table);
    EXPECT_EQ(LootManager::getTableByName("rarity_split"), table);
    // Names are matched exactly: the trailing space is not trimmed, so nothing is found.
    EXPECT_FALSE(LootManager::getLootTable(rt::Value("rarity_split ")));
    EXPECT_FALSE(LootManager::getLootTable(rt::Value(264)));
    EXPECT_EQ(LootManager::getLootTag(rt::Value("300")), LootManager::getTagById(300));
    // The comparison above would also hold for two nulls, so the tag has to be shown to exist.
    ASSERT_TRUE(LootManager::getTagById(300));
    EXPECT_FALSE(LootManager::getTagById(123456));
    const auto crystalTable = LootManager::getTableById(9003);
    ASSERT_TRUE(crystalTable);
    EXPECT_EQ(crystalTable->m_Rows[0]->getMin(), 3);
    EXPECT_EQ(crystalTable->m_Rows[0]->getMax(), 7);
}

TEST_F(LootManagerTest, LookupsBeforeLoadingAnswerNull) {
    // SetUp has already loaded the catalogue, so it is dropped again to get back to the state
    // before loading.
    LootManager::reset();
    EXPECT_FALSE(LootManager::getTagById(300));
    // The null answer comes with a log line, which tells a lookup made too early from an id that
    // does not exist.
    EXPECT_EQ(countLog("before the loot catalogue loaded"), 1);
}

// The search begins at the wanted rarity and goes down within the element, never to another
// element. Element 6 at rarity 6 therefore ends at the rarity 5 rune, while element 2 has a rune
// of rarity 4 and gets it directly.
TEST_F(LootManagerTest, RunesFallBackToLessRareRaritiesOfTheirElement) {
    // No lightning rune of rarity 6: the rarity 5 one.
    const auto rune = LootManager::getEvoRuneByElementAndRarity(6, 6);
    ASSERT_TRUE(rune);
    EXPECT_EQ(rune->m_ItemElementId, 6);
    EXPECT_EQ(rune->m_ItemRarityId, 5);
    const auto exact = LootManager::getEvoRuneByElementAndRarity(2, 4);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->m_ItemRarityId, 4);
    // No rune of the element at all: null at the least rare rarity.
    EXPECT_FALSE(LootManager::getEvoRuneByElementAndRarity(77, 6));
}

TEST_F(LootManagerTest, InventoryListsAndKinds) {
    // An empty kind means no filter, so this is the whole inventory.
    const auto all = LootManager::getAllInventoryItems("");
    size_t inventory = 0;
    // Counts the inventory tags independently by walking the names, so that the list is checked
    // against the catalogue and not against itself.
    for (const auto& name : LootManager::getAllLootNames()) {
        const auto tag = LootManager::getTagByName(name);
        // The condition groups as (tag && type matches) ? 1 : 0, so a name without a tag adds
        // nothing.
        inventory += tag && tag->type == "inventory" ? 1 : 0;
    }
    EXPECT_EQ(all.size(), inventory);
    // Asking for the kind by its text and using the dedicated rune call must give the same list.
    EXPECT_EQ(LootManager::getAllInventoryItems("rune"), LootManager::getAllEvoRunesItems());
    for (std::string_view kind : {"battle item", "crystal", "egg", "rune", "recipe", "talisman"})
        EXPECT_FALSE(LootManager::getAllInventoryItems(kind).empty()) << kind;
    ASSERT_TRUE(LootManager::getWildCardCrystalTag());
    EXPECT_EQ(LootManager::getWildCardCrystalTag()->id, LootManager::kWildCardCrystalLootId);
    EXPECT_TRUE(LootManager::getRecipeLootByRarity(1));
    // A talisman picture per rarity, none of them the wild card; none for a rarity the catalogue lacks.
    for (int32_t rarity = 1; rarity <= 6; ++rarity) {
        const auto talisman = LootManager::getTalismanLootByRarity(rarity);
        ASSERT_TRUE(talisman) << rarity;
        // The talisman lookup must not answer with the wild card, which has its own accessor.
        EXPECT_NE(talisman, LootManager::getWildCardCrystalTag()) << rarity;
        EXPECT_EQ(talisman->m_ItemRarityId, rarity);
        EXPECT_FALSE(talisman->getFilename().empty()) << rarity;
    }
    // Unlike the rune lookup, this one does not fall back to a lower rarity: 7 gives null although
    // 6 exists.
    EXPECT_FALSE(LootManager::getTalismanLootByRarity(7));
}

TEST_F(LootManagerTest, EggSearchStartsAtTheDrawnPositionAndVisitsEveryTagOnce) {
    const auto names = LootManager::getAllLootNames();
    // From the last position the search wraps to the first egg of the catalogue.
    engine::MathUtils::setRandomSource([] { return 0.9999999; });
    // -1 for both rarity and element accepts any egg, so the drawn start position alone decides
    // which one is found.
    const int32_t wrapped = LootManager::getEggIdByRarityAndElement(-1, -1);
    engine::MathUtils::setRandomSource([] { return 0.0; });
    const int32_t first = LootManager::getEggIdByRarityAndElement(-1, -1);
    // A draw of 0 starts at the first tag and a draw just below 1 at the last. They meet at the
    // same egg only because the search goes on from the beginning after the end.
    EXPECT_EQ(wrapped, first);
    ASSERT_TRUE(LootManager::getTagById(first));
    EXPECT_EQ(LootManager::getTagById(first)->invenType, "egg");
    // Started in the middle, a query for the first egg's kind still finds it.
    engine::MathUtils::setRandomSource([] { return 0.5; });
    // The arguments are rarity 2 and element 1, in that order.
    EXPECT_EQ(LootManager::getEggIdByRarityAndElement(2, 1), 502);
    // No egg has rarity 99. The search stops after one full round and answers -1 instead of
    // circling on.
    EXPECT_EQ(LootManager::getEggIdByRarityAndElement(99, 1), -1);
}

TEST_F(LootManagerTest, CollectionToolTipListsItemsAndAmounts) {
    const auto collection = LootManager::getCollectionTagByID(1);
    ASSERT_TRUE(collection);
    // The item stands by its name alone, while xp and currency carry their amounts in front. Line
    // breaks separate the entries and none follows the last.
    const std::string expected = LootManager::getTagById(301)->name + "\n50 " +
                                 managers::LocalizationManager::msg("xp") + "\n100 " +
                                 managers::LocalizationManager::msg("currency");
    EXPECT_EQ(LootManager::getCollectionRewardToolTip(1), expected);
    // An unknown collection gives an empty text, not an error.
    EXPECT_EQ(LootManager::getCollectionRewardToolTip(999), "");
    // Here 300 is a loot id and not a collection id: the collection is found through the item it
    // contains.
    EXPECT_EQ(LootManager::getCollectionTagByLootID(300), collection);
    // Its only item.
    ASSERT_TRUE(LootManager::rollLootTagFromCollection(1));
    EXPECT_EQ(LootManager::rollLootTagFromCollection(1)->id, 300);
    // A collection without items has no item to roll.
    collection->items = rt::Value(rt::VectorObject::create(engine::vo::LootCollectionItemVO::kAlias));
    EXPECT_FALSE(LootManager::rollLootTagFromCollection(1));
}

TEST_F(LootManagerTest, GrantsReachTheHandlersOfTheirKindWithTheSource) {
    // Two separate handlers write into the same list, so the order of the entries is the order of
    // the grants.
    recordOffers(RewardTag::kRewardTypeGameVar, true);
    recordOffers(RewardTag::kRewardTypeLoot, true);
    auto info = rt::Object::create();
    info->set("item_id", 510);
    // A currency resource of count 500.
    LootManager::giveLoot(*LootManager::getTagById(510), 500, "store purchase", info);
    ASSERT_EQ(m_Offers.size(), 1u);
    EXPECT_EQ(m_Offers[0].type, RewardTag::kRewardTypeGameVar);
    EXPECT_EQ(m_Offers[0].value, 500);
    EXPECT_EQ(m_Offers[0].source, "store purchase");
    EXPECT_EQ(m_Offers[0].sourceInfo, info);
    // The recorded offer holds no variable name, so it is read from the manager's reused reward,
    // which still carries the latest grant.
    EXPECT_EQ(LootManager::rewardTagTemp()->m_GameVar, "currency");
    // Instant and collection tags give nothing.
    LootManager::giveLoot(*LootManager::getTagById(522), 1, "gift");
    LootManager::giveLoot(*LootManager::getTagById(523), 1, "gift");
    EXPECT_EQ(m_Offers.size(), 1u);
    // The unchanged offer count is not enough by itself: a reward of a kind without a handler
    // would be missing from it too, but would wait in this queue.
    EXPECT_TRUE(LootManager::unclaimedRewards().empty());
    // A rune: a loot item.
    LootManager::giveLoot(*LootManager::getTagById(7), 2, "gift");
    ASSERT_EQ(m_Offers.size(), 2u);
    EXPECT_EQ(m_Offers[1].type, RewardTag::kRewardTypeLoot);
    // The reward's id is that of the loot tag itself.
    EXPECT_EQ(m_Offers[1].id, 7);
}

TEST_F(LootManagerTest, HandlersAreOfferedInOrderUntilOneClaims) {
    // The mask combines kinds bit by bit, so this handler is offered shields as well as game
    // variables. It declines both.
    const int32_t first = recordOffers(RewardTag::kRewardTypeShield | RewardTag::kRewardTypeGameVar, false);
    const int32_t second = recordOffers(RewardTag::kRewardTypeShield, true);
    recordOffers(RewardTag::kRewardTypeShield, true);
    // Ids count up from 1 in the order of registration.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeShield, 0), "gift");
    // The first handler declines and the second claims, so the third is not asked.
    EXPECT_EQ(m_Offers.size(), 2u);
    EXPECT_TRUE(LootManager::unclaimedRewards().empty());
    // An id never handed out changes nothing; a removed one is not offered again.
    LootManager::unregisterUnclaimedRewardHandler(77);
    LootManager::unregisterUnclaimedRewardHandler(second);
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeShield, 0), "gift");
    // With the second gone, the first declines and the third claims: 2 earlier offers plus 2 make
    // 4.
    EXPECT_EQ(m_Offers.size(), 4u);
    // The id 2 that was given back is not used again; after three registrations the next is 4.
    EXPECT_EQ(LootManager::registerUnclaimedRewardHandler(1, {}), 4);
}

TEST_F(LootManagerTest, UnclaimedRewardsWaitWithTheirSourceAndAreOfferedAgain) {
    auto info = rt::Object::create();
    auto beast = lootTestReward(RewardTag::kRewardTypeBeast, 201);
    // No handler is registered yet, so the reward goes into the queue.
    LootManager::giveReward(beast, "CRM", info);
    ASSERT_EQ(LootManager::unclaimedRewards().size(), 1u);
    const auto& queued = *LootManager::unclaimedRewards()[0];
    // A reward passed in directly is queued as the same object, unlike the rolled one further
    // down.
    EXPECT_EQ(queued.m_RewardTag, beast);
    EXPECT_EQ(queued.m_Source, "CRM");
    EXPECT_EQ(queued.m_SourceInfo, info);
    EXPECT_EQ(queued.m_Location, -1);
    // A rolled reward is queued as a copy: the next grant reuses the roll's reward.
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeLootTable, 9003), "gift");
    ASSERT_EQ(LootManager::unclaimedRewards().size(), 2u);
    EXPECT_NE(LootManager::unclaimedRewards()[1]->m_RewardTag, LootManager::rewardTagTemp());
    // The queue holds what table 9003 rolled, a crystal, and not the table reward, so evaluating
    // it later does not roll again.
    EXPECT_EQ(LootManager::unclaimedRewards()[1]->m_RewardTag->m_Type, RewardTag::kRewardTypeCrystal);

    recordOffers(RewardTag::kRewardTypeBeast, true);
    // The handler takes beasts only. Its reward leaves the queue, and the crystal stays and moves
    // up to index 0.
    LootManager::evaluateUnclaimedRewards();
    ASSERT_EQ(LootManager::unclaimedRewards().size(), 1u);
    EXPECT_EQ(LootManager::unclaimedRewards()[0]->m_RewardTag->m_Type, RewardTag::kRewardTypeCrystal);
}

TEST_F(LootManagerTest, TableRewardsThatCannotRollAreLoggedAndDropped) {
    // The mask sets the low sixteen bits, so that an offer slipping through under another kind
    // would be recorded as well.
    recordOffers(0xFFFF, true);
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeLootTable, 999), "gift");
    EXPECT_EQ(countLog("Invalid loot table specified: 999"), 1);
    // This table exists, but its roll fails, which has its own message. The reward is neither
    // offered nor queued.
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeLootTable, 9002), "gift");
    EXPECT_EQ(countLog("failed to roll for value on loot table: 9002"), 1);
    EXPECT_TRUE(m_Offers.empty());
    EXPECT_TRUE(LootManager::unclaimedRewards().empty());
    // Without rows the table yields nothing, though its own chance fails too.
    LootManager::getTableById(9002)->m_Rows.clear();
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeLootTable, 9002), "gift");
    EXPECT_EQ(countLog("Invalid loot table specified: 9002"), 1);
    EXPECT_TRUE(m_Offers.empty());
    EXPECT_TRUE(LootManager::unclaimedRewards().empty());
    // A rolled table reaches the handler as its row's reward.
    LootManager::giveReward(lootTestReward(RewardTag::kRewardTypeLootTable, 9001), "gift");
    ASSERT_EQ(m_Offers.size(), 1u);
    // The handler sees the kind of the rolled row; the loot table kind itself does not reach it.
    EXPECT_EQ(m_Offers[0].type, RewardTag::kRewardTypeLoot);
}

TEST_F(LootManagerTest, ExpandRewardsRollsTablesAndNamesTheEggsMonster) {
    // Four cases in one list: a table whose roll fails, an unknown table, an egg and a kind that
    // expansion leaves alone.
    LootManager::RewardVector rewards{lootTestReward(RewardTag::kRewardTypeLootTable, 9002),
                                      lootTestReward(RewardTag::kRewardTypeLootTable, 999),
                                      lootTestReward(RewardTag::kRewardTypeEgg, 502),
                                      lootTestReward(RewardTag::kRewardTypeShield, 0)};
    // The egg of a breedable creature's rarity and element.
    std::shared_ptr<engine::MonsterTag> breedable;
    for (const auto& tag : managers::MonsterManager::tags()) {
        // Any breedable creature will do, since its own rarity and element guarantee that the egg
        // has at least one match.
        if (tag && managers::MonsterManager::isBreedable(*tag)) {
            breedable = tag;
            break;
        }
    }
    ASSERT_TRUE(breedable);
    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    spawn->m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeElemental;
    spawn->m_RarityId = breedable->getRarityId();
    spawn->m_ElementId = breedable->getElementId();
    spawn->m_MinLevel = 1;
    spawn->m_MaxLevel = 1;
    rewards[2]->m_SpawnInfoVO = spawn;
    // Expansion works on the list in place, so the entries that should survive are remembered by
    // pointer beforehand.
    const auto kept = rewards[1];
    const auto shield = rewards[3];
    LootManager::expandRewards(rewards, nullptr);
    // A failed roll keeps its slot as a failed reward with count -1, so the other entries do not
    // shift.
    EXPECT_EQ(rewards[0]->m_Type, RewardTag::kRewardTypeFailedReward);
    EXPECT_EQ(rewards[0]->getCount(), -1);
    // The slot needs an object of its own: the manager's reused reward would change with the next
    // roll.
    EXPECT_NE(rewards[0], LootManager::rewardTagTemp());
    EXPECT_EQ(rewards[1], kept);
    EXPECT_EQ(rewards[3], shield);
    // The reward holds its spawn under a more general type, hence the cast.
    const auto* egg = dynamic_cast<const managers::vo::SpawnInfoVO*>(rewards[2]->m_SpawnInfoVO.get());
    ASSERT_TRUE(egg);
    EXPECT_EQ(egg->m_SpawnType, managers::vo::SpawnInfoVO::kSpawnTypeSpecific);
    const auto monster = managers::MonsterManager::getTagByID(egg->m_MonsterId);
    ASSERT_TRUE(monster);
    // Several creatures may fit, so only the rarity and element are compared and not the creature
    // itself.
    EXPECT_EQ(monster->getRarityId(), breedable->getRarityId());
    EXPECT_EQ(monster->getElementId(), breedable->getElementId());
    // No creature of the spawn's kind: the egg stays.
    auto none = std::make_shared<managers::vo::SpawnInfoVO>();
    none->m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeElemental;
    none->m_RarityId = 99;
    LootManager::RewardVector eggs{lootTestReward(RewardTag::kRewardTypeEgg, 502)};
    eggs[0]->m_SpawnInfoVO = none;
    const auto unchanged = eggs[0];
    LootManager::expandRewards(eggs, nullptr);
    EXPECT_EQ(eggs[0], unchanged);
    // The caller's egg is not changed.
    EXPECT_EQ(spawn->m_SpawnType, managers::vo::SpawnInfoVO::kSpawnTypeElemental);
}

TEST_F(LootManagerTest, FillAndStarGemValues) {
    // 50 % of 40 is 20, but the tank has room for 10.
    EXPECT_EQ(LootManager::getFillAmount("fuel", 0.5), 10);
    // 10 % of 40 is 4, which fits into the free 10 and is given in full.
    EXPECT_EQ(LootManager::getFillAmount("fuel", 0.1), 4);
    // 50 % of 1000 is 500, cut to the 100 still missing from 900.
    EXPECT_EQ(LootManager::getFillAmount("currency", 0.5), 100);
    // A variable without a known maximum fills by nothing.
    EXPECT_EQ(LootManager::getFillAmount("token", 0.5), 0);
    EXPECT_EQ(LootManager::gameVarToStarGems("token", 10), 0);
    EXPECT_EQ(LootManager::gameVarToStarGems("currency", 500), game::Macro::lunarToStarGems(500, 10));
    EXPECT_EQ(LootManager::gameVarToStarGems("fuel", 20), game::Macro::fuelToStarGems(20));
    auto gems = lootTestReward(RewardTag::kRewardTypeGameVar, 0);
    gems->m_GameVar = "currency";
    gems->setValue(30);
    // The value of 30 does not count while the variable is another one; only currency2 is
    // reported.
    EXPECT_EQ(LootManager::getCurrency2Value(*gems), 0);
    gems->m_GameVar = "currency2";
    EXPECT_EQ(LootManager::getCurrency2Value(*gems), 30);
}

TEST_F(LootManagerTest, LootRewardDescriptions) {
    auto values = rt::Object::create();
    values->set("id", 7);
    values->set("count", 3);
    const auto loot = engine::vo::LootRewardVO::create("loot item", rt::Value(values));
    EXPECT_EQ(loot->amount(), 3);
    // The JSON text writes numbers as quoted strings, so the count of 3 appears as "3".
    EXPECT_EQ(loot->toJsonString(), R"({"type":"loot item","id":"7","count":"3"})");
    EXPECT_EQ(loot->toObject()->get("id").toString(), "7");
    // Without values the defaults stand: id -1 and count 0.
    const auto defaults = engine::vo::LootRewardVO::create("monster", rt::Value::null());
    EXPECT_EQ(defaults->id, -1);
    EXPECT_EQ(defaults->count, 0);
    EXPECT_EQ(defaults->toJsonString(),
              R"({"type":"monster","id":"-1","monsterLevel":"1","monsterSellable":"true"})");
    // The object form keeps the real type, whereas the JSON above has the text "true".
    EXPECT_TRUE(defaults->toObject()->get("monsterSellable").isBoolean());
    // Without a count the amount depends on the kind: -1 for a tile, 1 for a loot table.
    EXPECT_EQ(engine::vo::LootRewardVO::create("tile", rt::Value::null())->amount(), -1);
    EXPECT_FALSE(engine::vo::LootRewardVO::create("tile", rt::Value::null())->getTooltip());
    EXPECT_EQ(engine::vo::LootRewardVO::create("loot table", rt::Value::null())->amount(), 1);
}

} // namespace

#endif
