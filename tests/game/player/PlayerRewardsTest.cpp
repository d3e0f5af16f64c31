// The main player's reward handlers: which handler claims each kind of
// reward, what it does and what it answers.

#include "game/player/PlayerStatsFixture.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <functional>

namespace {

using engine::RewardTag;
using game::Player;

// Tile ids that loadTiles registers. 300 and 302 are building tiles, linked through buildingID to
// the building tags 30 and 31 of SetUp; 301 is a decoration and has no such link.
constexpr int32_t kPlayerRewardsTestBuilding = 300;
constexpr int32_t kPlayerRewardsTestDecor = 301;
constexpr int32_t kPlayerRewardsTestCrystallizer = 302;
// Appointment type expected in the scheduleAppointment line when a building tile starts its
// construction. It is compared as text, so a different type number fails the exact match.
constexpr uint32_t kPlayerRewardsTestConstruction = 12;
constexpr uint32_t kPlayerRewardsTestCrystalStorage = 10;
// Third part of the key under which the crystallizer test files its idle appointment, after the
// tile's luid and the appointment type. A crystal finds the free slot through that key.
constexpr int32_t kPlayerRewardsTestSlotIdle = -2;
// A breedable rare flame monster: the only one eggs can hold.
constexpr int32_t kPlayerRewardsTestEggMonster = 501;
constexpr int32_t kPlayerRewardsTestRecipe = 30;

// Rewards go in through m_Services->giveReward, which answers with the mask of the claiming
// handler and its result, such as "1:true", or with "unclaimed" when no handler takes the type.
// Effects are then read from the player, from the log lines or from m_Services->m_Calls, the text
// record of calls the player made to its services. Those calls pile up during a test, so a test
// that counts or excludes a call clears the list first or checks before the next reward.
class PlayerRewardsTest : public vex::test::PlayerStatsFixture {
protected:
    // Catalogues, tile tags, building tags and the tag lookup are in place before the player is
    // made, and the handlers are registered last. A test therefore starts with a main player that
    // already answers rewards.
    void SetUp() override {
        PlayerStatsFixture::SetUp();
        auto eggMonster = makeMonster(kPlayerRewardsTestEggMonster, kRare, kFlame);
        // The egg tests rely on this monster being breedable, since a rare flame egg has to
        // resolve to it. It is the one monster passed to loadCatalogues here, so an egg of another
        // element finds no match.
        eggMonster->m_BreedingScarcity = 1;
        loadCatalogues({eggMonster});
        engine::GameObj::initLevelUIDs();
        loadTiles();
        auto building = std::make_shared<managers::vo::BuildingTagVO>();
        building->id = 30;
        building->type = "habitat";
        auto crystallizer = std::make_shared<managers::vo::BuildingTagVO>();
        crystallizer->id = 31;
        crystallizer->type = "crystallizer";
        m_Services->m_BuildingTags = {{30, building}, {31, crystallizer}};
        auto services = m_Services;
        // The lambda holds its own shared pointer to the services instead of this, so the static
        // lookup in Tile does not depend on the fixture's lifetime.
        engine::Tile::setBuildingTagLookup([services](int32_t id) { return services->getBuildingTag(id); });
        m_Player = makeMainPlayer();
        m_Player->registerLootHandler();
        // Drops the calls made while the player was built and registered, so that called() and the
        // counts see just what the test itself causes.
        m_Services->m_Calls.clear();
    }
    // The player goes first, while the tile data and the services of the base fixture still exist.
    // Tile and GameObj keep static state, so both are reset here or the next test would inherit
    // the lookup and the level ids.
    void TearDown() override {
        m_Player.reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        PlayerStatsFixture::TearDown();
    }

    // A building and a decoration of no group.
    void loadTiles() {
        auto building =
            engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, kPlayerRewardsTestBuilding);
        building->buildingID = 30;
        auto crystallizer =
            engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, kPlayerRewardsTestCrystallizer);
        crystallizer->buildingID = 31;
        loadTileTags(
            {building, crystallizer,
             engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_DECOR, kPlayerRewardsTestDecor)});
    }

    // One recipe of rarity kRare.
    static void loadRecipe() {
        // The recipe takes the same path as loaded game data: it is put in a table under the
        // manager's key, serialized, read back by GlobalDataManager and then picked up by
        // TalismanManager::init. Tests that give recipes or talismans call this first, because
        // SetUp does not.
        auto recipe = std::make_shared<engine::TalismanRecipeTag>();
        recipe->id = kPlayerRewardsTestRecipe;
        recipe->name = "recipe_30";
        recipe->m_Rarity = kRare;
        recipe->m_RollRarity = 1;
        auto recipes = rt::VectorObject::create(engine::TalismanRecipeTag::kAlias);
        recipes->push(rt::Value(recipe));
        auto table = rt::Object::create();
        table->set(managers::TalismanManager::kDataKey, rt::Value(recipes));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes. Without the rewind the read below
        // would start past the table.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Must follow readByteArray, as init takes the recipes from the data just read.
        managers::TalismanManager::init();
    }

    static game::vo::UnclaimedRewardVO reward(int32_t type, double id = 0, double value = 0,
                                              double count = 0) {
        // Builds a new tag on every call, with id, value and count at 0 unless given. What the
        // three numbers mean depends on the type: for a recipe the value is a rarity, for a
        // talisman without data the id is one. Callers add further fields through m_RewardTag
        // afterwards, and copies of the result share that tag.
        game::vo::UnclaimedRewardVO unclaimed;
        unclaimed.m_RewardTag = std::make_shared<RewardTag>();
        unclaimed.m_RewardTag->m_Type = type;
        unclaimed.m_RewardTag->m_Id = id;
        unclaimed.m_RewardTag->m_Value = value;
        unclaimed.m_RewardTag->m_Count = count;
        unclaimed.m_Source = "test";
        return unclaimed;
    }

public:
    // Read by the matrix rows' checks.
    bool called(std::string_view line) const {
        // Compares whole lines, not prefixes. A check that knows just the start of a line, such as
        // any scheduleAppointment call, has to use count_if with rfind instead.
        return std::find(m_Services->m_Calls.begin(), m_Services->m_Calls.end(), line) !=
               m_Services->m_Calls.end();
    }
    // Monster ids of the queued eggs in queue order. Null entries and eggs whose monster id is 0
    // or less are skipped, so an empty queue slot is not counted as an egg.
    std::vector<int32_t> queuedEggMonsters() const {
        std::vector<int32_t> ids;
        for (const auto& egg : m_Player->m_BattleEggQueue)
            if (egg && egg->getMonsterId() > 0)
                ids.push_back(egg->getMonsterId());
        return ids;
    }

    Player::PlayerPtr m_Player;
};

// The masks share no bit, so a reward type reaches at most one handler. 28664 is the sum of bits 3
// to 11, 13 and 14: 4088 + 8192 + 16384. These eleven bits match the eleven rows of RewardMatrix
// that expect this mask.
TEST_F(PlayerRewardsTest, RegistersThreeHandlersOnceAndOnlyForTheMainPlayer) {
    ASSERT_EQ(m_Services->m_RewardHandlers.size(), 3u);
    EXPECT_EQ(m_Services->m_RewardHandlers[0].m_Mask, 4u);
    EXPECT_EQ(m_Services->m_RewardHandlers[1].m_Mask, 1u);
    EXPECT_EQ(m_Services->m_RewardHandlers[2].m_Mask, 28664u);
    EXPECT_EQ(m_Player->m_GameVarHandlerId, 10);
    EXPECT_EQ(m_Player->m_EvoRuneHandlerId, 11);
    EXPECT_EQ(m_Player->m_MiscHandlerId, 12);

    // Neither a second call on the main player nor a call on another player may add a handler. A
    // duplicate would stand beside the first one for the same types.
    m_Player->registerLootHandler();
    makeOtherPlayer(7)->registerLootHandler();
    EXPECT_EQ(m_Services->m_RewardHandlers.size(), 3u);
}

// One row per type bit: the handler that claims it (by mask) and its result.
TEST_F(PlayerRewardsTest, RewardMatrix) {
    // The recipe and talisman rows need a loaded recipe, and the tile row needs the placement set
    // below. Both are prepared once, as all rows run against the same player.
    loadRecipe();
    ASSERT_TRUE(m_Player->m_PlayerSaveData->m_GiftSaveData);
    m_Services->m_NearestPlacement = std::make_shared<engine::IsoVec>(4, 5, 0);
    auto rune = std::make_shared<engine::LootTag>();
    rune->invenType = "rune";
    m_Services->m_LootTags[77] = rune;

    // The claim is "mask:result" or "unclaimed". "28664:false" means a handler took the reward and
    // reported failure, which is not the same as no handler wanting it. A null effect means that
    // the answer alone is checked.
    struct Row {
        const char* name;
        game::vo::UnclaimedRewardVO reward;
        std::string claim;
        std::function<void(const PlayerRewardsTest&)> effect;
    };
    auto gameVar = reward(RewardTag::kRewardTypeGameVar, 0, 25);
    gameVar.m_RewardTag->m_GameVar = "currency";
    auto fill = reward(RewardTag::kRewardTypeFill, 0, 50);
    fill.m_RewardTag->m_GameVar = "currency";
    auto shield = reward(RewardTag::kRewardTypeShield);
    // The third argument counts hours: 2 gives 7200 seconds, which the shield row expects on top
    // of the test clock's 1000000.
    shield.m_RewardTag->m_ShieldTime = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 2);
    auto instantCap = reward(RewardTag::kRewardTypeInstant, 0, 3);
    instantCap.m_RewardTag->m_GameVar = "fuel";
    instantCap.m_RewardTag->m_InstantFunction = RewardTag::kActionInstantUpgradeCap;
    auto instantGift = reward(RewardTag::kRewardTypeInstant, 0, 2);
    instantGift.m_RewardTag->m_InstantFunction = RewardTag::kActionInstantUpgradeGift;
    auto buildingUpgrade = reward(RewardTag::kRewardTypeBuildingUpgrade, 0, 3);
    buildingUpgrade.m_RewardTag->m_BuildingType = "habitat";
    auto crystal = reward(RewardTag::kRewardTypeCrystal);
    auto crystalData = std::make_shared<game::tracked::CrystalDataVO>();
    crystalData->setElementId(kFlame);
    crystal.m_RewardTag->m_CrystalData = crystalData;

    // Taken before any row runs and captured by value in the effects, so each currency check is
    // measured from the same starting balance.
    const int32_t currencyBefore = m_Player->currency();
    std::vector<Row> rows;
    rows.push_back({"loot", reward(RewardTag::kRewardTypeLoot, 77, 0, 2), "1:true",
                    [](const PlayerRewardsTest& t) { EXPECT_EQ(t.m_Player->getEvoItemCount(77), 2); }});
    rows.push_back({"loot table", reward(RewardTag::kRewardTypeLootTable, 1), "unclaimed", nullptr});
    rows.push_back({"game variable", gameVar, "4:true", [currencyBefore](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.m_Player->currency(), currencyBefore + 25);
                    }});
    rows.push_back({"expansion", reward(RewardTag::kRewardTypeExpansion, 5), "28664:true",
                    [](const PlayerRewardsTest& t) { EXPECT_TRUE(t.called("purchaseExpansion 5")); }});
    rows.push_back({"shield", shield, "28664:true", [](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.m_Player->getShieldEndTime(), 1000000 + 7200);
                    }});
    rows.push_back({"instant cap", instantCap, "28664:true",
                    [](const PlayerRewardsTest& t) { EXPECT_EQ(t.m_Player->getFuelCapUpgrade(), 3); }});
    rows.push_back({"instant gift", instantGift, "28664:true", [](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.m_Player->m_PlayerSaveData->m_GiftSaveData->getGiftUpgradeLevel(), 2);
                    }});
    // A fill value is a percentage: 50 reaches the services as the fraction 0.5. The expected
    // balance still contains the 25 of the game variable row, so this row has to stay after that
    // one.
    rows.push_back({"fill", fill, "28664:true", [currencyBefore](const PlayerRewardsTest& t) {
                        EXPECT_TRUE(t.called("getFillAmount currency 0.5"));
                        EXPECT_EQ(t.m_Player->currency(), currencyBefore + 25 + 50);
                    }});
    // No tile group 99 is set up here, so the handler claims the type by its bit but answers
    // false.
    rows.push_back({"tile group upgrade of no group",
                    reward(RewardTag::kRewardTypeTileGroupUpgrade, 99, 0, 1), "28664:false", nullptr});
    rows.push_back({"building upgrade", buildingUpgrade, "28664:true", nullptr});
    rows.push_back({"crystal", crystal, "28664:true", [](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.m_Player->m_BattleCrystalQueue.size(), 1u);
                        EXPECT_TRUE(t.called("newCrystalDialog"));
                    }});
    rows.push_back({"tile", reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestDecor), "28664:true",
                    [](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.m_Player->getTileCount(kPlayerRewardsTestDecor), 1);
                    }});
    // Sets just the monster id and leaves the spawn type at its default.
    // EggRewardsQueueTheEggOfTheirMonster covers the explicit specific type.
    auto egg = reward(RewardTag::kRewardTypeEgg);
    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    spawn->m_MonsterId = kPlayerRewardsTestEggMonster;
    egg.m_RewardTag->m_SpawnInfoVO = spawn;
    rows.push_back({"egg", egg, "28664:true", [](const PlayerRewardsTest& t) {
                        EXPECT_EQ(t.queuedEggMonsters(), std::vector<int32_t>{kPlayerRewardsTestEggMonster});
                    }});
    rows.push_back({"recipe", reward(RewardTag::kRewardTypeRecipe, kPlayerRewardsTestRecipe, kRare),
                    "28664:true", [](const PlayerRewardsTest&) {
                        EXPECT_TRUE(managers::TalismanManager::doesOwnRecipe(kPlayerRewardsTestRecipe));
                    }});
    // Without talisman data the id is read as a rarity. The recipe from loadRecipe has rarity
    // kRare, so there is one to make the talisman from.
    rows.push_back(
        {"talisman", reward(RewardTag::kRewardTypeTalisman, kRare), "28664:true",
         [](const PlayerRewardsTest& t) { EXPECT_EQ(t.m_Player->getTalismansList().size(), 1u); }});
    rows.push_back({"beast", reward(RewardTag::kRewardTypeBeast, 1), "unclaimed", nullptr});
    rows.push_back({"failed", reward(RewardTag::kRewardTypeFailedReward, 1), "unclaimed", nullptr});

    // Rows run in the order they were added and their effects accumulate on one player. Sizes such
    // as one queued crystal or one talisman hold because no earlier row adds to the same list; a
    // new row of those types would change them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_Services->giveReward(row.reward), row.claim);
        if (row.effect)
            row.effect(*this);
    }
}

// A loot id with no LootTag still counts as claimed with true. The error shows in the log alone,
// and exactly once.
TEST_F(PlayerRewardsTest, UnknownLootIdIsClaimedWithOneLine) {
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 555)), "1:true");
    EXPECT_EQ(logLinesWith("Player.onEvoRuneRewardHandler: invalid reward loot id: 555").size(), 1u);
}

TEST_F(PlayerRewardsTest, ExpansionZeroIsLoggedAndClaimed) {
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeExpansion, 0)), "28664:true");
    EXPECT_EQ(logLinesWith("Could not purchase expansion: reward tag id <= 0").size(), 1u);
    EXPECT_FALSE(called("purchaseExpansion 0"));
}

// Only fuel has instant upgrades: anything else is logged and left unclaimed.
TEST_F(PlayerRewardsTest, InstantUpgradeOfAnotherVariableOrFunctionIsRefused) {
    // The value is the upgrade level and the count is the duration in minutes, so 2 and 30 appear
    // in the log line as "upgrade 2 duration: 30 minutes". The function is recognised and logged
    // first; the refusal comes from the variable.
    auto speed = reward(RewardTag::kRewardTypeInstant, 0, 2, 30);
    speed.m_RewardTag->m_GameVar = "currency";
    speed.m_RewardTag->m_InstantFunction = RewardTag::kActionInstantUpgradeSpeed;
    EXPECT_EQ(m_Services->giveReward(speed), "28664:false");
    EXPECT_EQ(logLinesWith("instant speed upgrade currency upgrade 2 duration: 30 minutes").size(), 1u);
    EXPECT_EQ(logLinesWith("Missing gamevar instant function handler for gamevar: currency").size(), 1u);

    // Here the function number itself is unknown, so the refusal has its own log line. The fuel
    // check at the end shows that neither attempt changed the player.
    auto unknown = reward(RewardTag::kRewardTypeInstant, 0, 2);
    unknown.m_RewardTag->m_InstantFunction = 9;
    EXPECT_EQ(m_Services->giveReward(unknown), "28664:false");
    EXPECT_EQ(logLinesWith("Error: unrecognized instant function enum: 9").size(), 1u);
    EXPECT_EQ(m_Player->getFuelSpeedUpgrade(), 0);
}

TEST_F(PlayerRewardsTest, RandomElementCrystalArrivesWithARealElement) {
    // The list of acceptable results. Eight crystals are given because a single random draw could
    // pass by luck, and each check reads the element from the very data object the reward carried.
    const std::vector<int32_t> real = managers::ElementManager::getAllIds(false);
    for (int32_t i = 0; i < 8; ++i) {
        auto crystal = reward(RewardTag::kRewardTypeCrystal);
        auto data = std::make_shared<game::tracked::CrystalDataVO>();
        data->setElementId(93);
        crystal.m_RewardTag->m_CrystalData = data;
        EXPECT_EQ(m_Services->giveReward(crystal), "28664:true");
        EXPECT_NE(std::find(real.begin(), real.end(), data->getElementId()), real.end());
    }
}

TEST_F(PlayerRewardsTest, BuildingTileStartsConstructionUnlessInstant) {
    m_Services->m_NearestPlacement = std::make_shared<engine::IsoVec>(4, 5, 0);
    auto slow = reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestBuilding);
    ASSERT_EQ(m_Services->giveReward(slow), "28664:true");
    ASSERT_FALSE(m_Player->buildTable.empty());
    EXPECT_EQ(std::count_if(m_Services->m_Calls.begin(), m_Services->m_Calls.end(),
                            [](const std::string& c) { return c.rfind("scheduleAppointment", 0) == 0; }),
              1);
    // The line is matched in full, so it pins the tile's own luid, the construction type and the
    // undefined optional arguments. buildTable.back() is the tile just placed.
    EXPECT_TRUE(called("scheduleAppointment " + std::to_string(m_Player->buildTable.back()->luid()) + " " +
                       std::to_string(kPlayerRewardsTestConstruction) +
                       " -2 fromLevel=undefined flags=undefined"));

    // Without this the appointment of the first building would still be in the list and the count
    // of 0 below would fail.
    m_Services->m_Calls.clear();
    auto instant = reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestBuilding);
    instant.m_RewardTag->m_TileFlags = RewardTag::kRewardTileFlagsInstant;
    EXPECT_EQ(m_Services->giveReward(instant), "28664:true");
    EXPECT_EQ(std::count_if(m_Services->m_Calls.begin(), m_Services->m_Calls.end(),
                            [](const std::string& c) { return c.rfind("scheduleAppointment", 0) == 0; }),
              0);
}

TEST_F(PlayerRewardsTest, TileGoesToItsPosOrNearestTheScreenCentre) {
    m_Services->m_NearestPlacement = std::make_shared<engine::IsoVec>(4, 5, 0);
    auto given = reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestDecor);
    given.m_SourceInfo = rt::Object::create();
    // A position in the source info under "pos" wins over the search for a free place. It differs
    // from the nearest placement (9 against 4 in x), so the tile's final x shows which path was
    // taken.
    given.m_SourceInfo->set("pos", rt::Value(std::make_shared<engine::IsoVec>(9, 8, 0)));
    EXPECT_EQ(m_Services->giveReward(given), "28664:true");
    // Has to be checked before the second reward, which does make this call.
    EXPECT_FALSE(called("calcValidBuildingPlacementIslands"));
    EXPECT_EQ(m_Player->buildTable.back()->pos.x, 9);

    // With no source info the player first computes the valid islands and then asks for the
    // placement nearest 0 0. The services answer 4, 5, and the tile lands there.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestDecor)),
              "28664:true");
    EXPECT_TRUE(called("calcValidBuildingPlacementIslands"));
    EXPECT_TRUE(called("nearestValidBuildingPlacement 0 0"));
    EXPECT_EQ(m_Player->buildTable.back()->pos.x, 4);
}

// A "recipe" loot for a rarity whose recipes are all owned gives a talisman of it.
TEST_F(PlayerRewardsTest, RecipeLootWithEveryRecipeOwnedGivesATalisman) {
    loadRecipe();
    auto loot = std::make_shared<engine::LootTag>();
    loot->invenType = "recipe";
    loot->m_ItemRarityId = kRare;
    m_Services->m_LootTags[60] = loot;

    // The first of two identical loots. The single recipe of this rarity is not owned yet, so it
    // is granted with its dialog and no talisman is made; the second loot then finds nothing left
    // to grant.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 60)), "1:true");
    EXPECT_TRUE(managers::TalismanManager::doesOwnRecipe(kPlayerRewardsTestRecipe));
    EXPECT_TRUE(called("talismanRecipeDialog recipe"));
    EXPECT_TRUE(m_Player->getTalismansList().empty());

    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 60)), "1:true");
    EXPECT_EQ(m_Player->getTalismansList().size(), 1u);
    EXPECT_TRUE(called("talismanDialog talisman"));
}

TEST_F(PlayerRewardsTest, EggRewardsQueueTheEggOfTheirMonster) {
    auto spawned = reward(RewardTag::kRewardTypeEgg);
    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    // A specific spawn names its monster directly, while the loot below gives just a rarity and an
    // element and leaves the monster to be chosen. Both must end with the same egg in the queue.
    spawn->m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeSpecific;
    spawn->m_MonsterId = kPlayerRewardsTestEggMonster;
    spawned.m_RewardTag->m_SpawnInfoVO = spawn;
    EXPECT_EQ(m_Services->giveReward(spawned), "28664:true");

    auto egg = std::make_shared<engine::LootTag>();
    egg->invenType = "egg";
    egg->eggRarityTypeId = kRare;
    egg->eggElementId = kFlame;
    m_Services->m_LootTags[80] = egg;
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 80)), "1:true");
    EXPECT_EQ(queuedEggMonsters(),
              (std::vector<int32_t>{kPlayerRewardsTestEggMonster, kPlayerRewardsTestEggMonster}));

    // No breedable monster of the element: logged and left unclaimed, not
    // raised inside the loot service.
    auto none = std::make_shared<engine::LootTag>();
    none->invenType = "egg";
    none->eggRarityTypeId = kRare;
    // The one loaded monster is flame, so a snow egg has no candidate. The queue must keep its two
    // eggs, with nothing added for the failed one.
    none->eggElementId = kSnow;
    m_Services->m_LootTags[81] = none;
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 81)), "1:false");
    EXPECT_EQ(logLinesWith("Player.onEvoRuneRewardHandler: egg loot 81: ").size(), 1u);
    EXPECT_EQ(queuedEggMonsters().size(), 2u);
}

TEST_F(PlayerRewardsTest, RecipeRewardOwnsTheRecipeOnceOrSaysAllAreOwned) {
    loadRecipe();
    // Id -1: any recipe of the rarity (the value) not owned yet.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeRecipe, -1, kRare)), "28664:true");
    EXPECT_TRUE(managers::TalismanManager::doesOwnRecipe(kPlayerRewardsTestRecipe));
    EXPECT_TRUE(called("talismanRecipeDialog recipe"));

    // Clears the dialog call of the first reward, so the later check proves that neither repeated
    // reward opened it again.
    m_Services->m_Calls.clear();
    // Unlike a recipe loot, a recipe reward does not fall back to a talisman when the rarity is
    // exhausted. It is logged, still answers true, and the talisman list stays empty.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeRecipe, -1, kRare)), "28664:true");
    EXPECT_EQ(logLinesWith("this player has all recipes of rarity id: " + std::to_string(kRare)).size(), 1u);
    // A named recipe already owned changes nothing.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeRecipe, kPlayerRewardsTestRecipe, kRare)),
              "28664:true");
    EXPECT_FALSE(called("talismanRecipeDialog recipe"));
    EXPECT_TRUE(m_Player->getTalismansList().empty());
}

TEST_F(PlayerRewardsTest, TalismanRewardGivesItsOwnCopyWithANewRecord) {
    loadRecipe();
    auto carried = std::make_shared<game::tracked::TalismanDataVO>();
    carried->setRecipeId(kPlayerRewardsTestRecipe);
    auto given = reward(RewardTag::kRewardTypeTalisman);
    given.m_RewardTag->m_TalismanData = carried;
    // The same reward is given twice to show that each claim makes its own talisman. Sharing the
    // carried object would put one talisman in the list twice, tied to a single save record.
    EXPECT_EQ(m_Services->giveReward(given), "28664:true");
    EXPECT_EQ(m_Services->giveReward(given), "28664:true");

    const auto& list = m_Player->getTalismansList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0], carried);
    EXPECT_NE(list[0], list[1]);
    // The carried talisman is a template and must stay without a save record; the records belong
    // to the copies.
    EXPECT_EQ(carried->getSaveData(), nullptr);
    for (const auto& talisman : list) {
        ASSERT_TRUE(talisman->getSaveData());
        EXPECT_EQ(talisman->getSaveData()->getRecipeId(), kPlayerRewardsTestRecipe);
    }
    // The saved list grows with the live one: two talismans, two records.
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_Talismans->length(), 2);

    // Without a talisman the id is a rarity: a talisman of one of its recipes.
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeTalisman, kRare)), "28664:true");
    // The list is held by reference, so it shows the third talisman without being fetched again.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(called("talismanDialog talisman"));
}

TEST_F(PlayerRewardsTest, CrystalGoesToAFreeCrystallizerSlotBeforeTheQueue) {
    // The crystallizer is itself given as an instant tile reward, so it is placed without a
    // construction appointment and can be used at once.
    auto placed = reward(RewardTag::kRewardTypeTile, kPlayerRewardsTestCrystallizer);
    placed.m_RewardTag->m_TileFlags = RewardTag::kRewardTileFlagsInstant;
    m_Services->m_NearestPlacement = std::make_shared<engine::IsoVec>(4, 5, 0);
    ASSERT_EQ(m_Services->giveReward(placed), "28664:true");
    const auto tile = m_Player->buildTable.back();
    auto building = m_Player->createBuildingData(tile->luid(), 244);
    tile->setBuildingData(building);
    // Gives the building one storage appointment, which the next line takes as the free slot. The
    // services' table then has to return it for this luid, type and idle key, because that is
    // where the player looks for a slot.
    building->addAppointmentData(kPlayerRewardsTestCrystalStorage, 0);
    const auto idle = building->getAppointmentDatasForType(kPlayerRewardsTestCrystalStorage).front();
    m_Services->m_AppointmentDatas[{tile->luid(), kPlayerRewardsTestCrystalStorage,
                                    kPlayerRewardsTestSlotIdle}] = {idle};
    m_Services->m_Calls.clear();

    auto crystal = reward(RewardTag::kRewardTypeCrystal);
    auto data = std::make_shared<game::tracked::CrystalDataVO>();
    data->setElementId(kFlame);
    crystal.m_RewardTag->m_CrystalData = data;
    EXPECT_EQ(m_Services->giveReward(crystal), "28664:true");
    // Matches the start of the line alone: the crystallizer's luid, the storage type 10 and then
    // 0. The rest of the line is left open.
    EXPECT_EQ(std::count_if(m_Services->m_Calls.begin(), m_Services->m_Calls.end(),
                            [&](const std::string& c) {
                                return c.rfind("scheduleAppointment " + std::to_string(tile->luid()) + " " +
                                                   std::to_string(kPlayerRewardsTestCrystalStorage) + " 0",
                                               0) == 0;
                            }),
              1);
    EXPECT_TRUE(m_Player->m_BattleCrystalQueue.empty());
    EXPECT_TRUE(called("newCrystalDialog"));

    // No free slot: the battle crystal queue takes it.
    m_Services->m_AppointmentDatas.clear();
    EXPECT_EQ(m_Services->giveReward(crystal), "28664:true");
    EXPECT_EQ(m_Player->m_BattleCrystalQueue.size(), 1u);
}

// One reward is tried for each of the three handlers. Loot 555 and expansion 0 are claimed with
// true while the handlers are registered, even though they grant nothing, so "unclaimed" here can
// only mean that the handler is gone.
TEST_F(PlayerRewardsTest, AfterCleanupNoHandlerAnswers) {
    m_Player->cleanup();
    EXPECT_EQ(m_Player->m_GameVarHandlerId, -1);
    auto gameVar = reward(RewardTag::kRewardTypeGameVar, 0, 25);
    gameVar.m_RewardTag->m_GameVar = "currency";
    EXPECT_EQ(m_Services->giveReward(gameVar), "unclaimed");
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeLoot, 555)), "unclaimed");
    EXPECT_EQ(m_Services->giveReward(reward(RewardTag::kRewardTypeExpansion, 0)), "unclaimed");
}

} // namespace
