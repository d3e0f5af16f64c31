/*
 * Checks the collections in a player's save, namely talismans, store items, recipes, skill points
 * and evolution items, along with battle style and advance tips. A talisman can exist both as a
 * saved record and as an entry in the player's list of loaded talismans, and the tests follow how
 * adding and deleting treat the two. Changed records become dirty and are collected into
 * envelopes, which must not happen for another player. Some records are written straight into the
 * saved arrays to build states, such as duplicates, that the player's add methods do not produce.
 */
#include "game/player/PlayerStatsFixture.h"

#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/EvoItemSaveData.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/SkillPointSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "generated/io2/TalismanSaveData.h"

namespace {

using game::tracked::TalismanDataVO;
using vex::test::PlayerStatsFixture;

// Adds builders for saved talismans and store items. They bypass the player's own methods, so a
// test can choose indices freely and repeat them.
class PlayerCollectionsTest : public PlayerStatsFixture {
protected:
    // A saved talisman of the player with that recipe and index.
    static std::shared_ptr<io2::TalismanSaveData> savedTalisman(game::Player& player, int32_t recipeId,
                                                                int32_t index) {
        // Naming the player's array as the parent puts the record into it, so the order of these
        // calls is the order of the saved talismans.
        auto record = io2::TalismanSaveData::create(std::nullopt, player.m_PlayerSaveData->m_Talismans);
        record->setRecipeId(recipeId);
        record->setIndex(index);
        return record;
    }
    // Returns the records in saved order. Comparing the result with a list of pointers checks
    // identity and order, not just equal contents.
    static std::vector<std::shared_ptr<io2::TalismanSaveData>> savedTalismans(const game::Player& player) {
        std::vector<std::shared_ptr<io2::TalismanSaveData>> records;
        const engine::DDLArray& array = *player.m_PlayerSaveData->m_Talismans;
        for (int32_t i = 0; i < array.length(); ++i)
            records.push_back(array.recordAt<io2::TalismanSaveData>(i));
        return records;
    }
    // A store item whose plain and tiered conditions name these levels.
    static rt::ObjectPtr storeItem(const std::vector<int32_t>& levels,
                                   const std::vector<int32_t>& tieredLevels) {
        auto conditions = [](const std::vector<int32_t>& values, const char* type) {
            auto list = rt::Array::create();
            for (int32_t value : values) {
                auto condition = rt::Object::create();
                condition->set("m_Type", rt::Value(type));
                condition->set("m_Count", rt::Value(value));
                list->push(rt::Value(condition));
            }
            return list;
        };
        auto item = rt::Object::create();
        auto plain = conditions(levels, "player level");
        // Every item also gets one condition of another type, so a search by player level has to
        // look at the type and not at the count alone.
        plain->push(rt::Value(conditions({7}, "battles won")->items()[0]));
        item->set("m_Conditions", rt::Value(plain));
        // Tiered conditions are nested one level deeper than plain ones: an array of groups, each
        // with its own condition list. One group is enough here.
        auto tiers = rt::Array::create();
        auto group = rt::Object::create();
        group->set("m_Conditions", rt::Value(conditions(tieredLevels, "player level")));
        tiers->push(rt::Value(group));
        item->set("m_TieredConditions", rt::Value(tiers));
        return item;
    }
};

TEST_F(PlayerCollectionsTest, TalismanIndicesAreHandedOutInOrderAndNewRecordsAppend) {
    auto player = makeMainPlayer();
    // Each call hands out the stored maximum and then raises it by one, so the maximum is the next
    // free index: 0 is returned and 1 is stored.
    EXPECT_EQ(player->getNextTalismanIndex(), 0);
    EXPECT_EQ(player->m_PlayerSaveData->getMaxTalismanIndex(), 1);
    EXPECT_EQ(player->getNextTalismanIndex(), 1);
    EXPECT_EQ(player->m_PlayerSaveData->getMaxTalismanIndex(), 2);
    // The new record draws its index from the same counter, hence 2 after the two calls above. It
    // is saved at once but is not yet in the loaded list.
    auto record = player->addNewTalismanData();
    EXPECT_EQ(record->getIndex(), 2);
    EXPECT_EQ(savedTalismans(*player), std::vector{record});

    auto talisman = std::make_shared<TalismanDataVO>(record);
    player->addTalismanData(talisman);
    // Adding the same talisman again is ignored, so the list keeps one entry.
    player->addTalismanData(talisman);
    EXPECT_EQ(player->getTalismansList().size(), 1u);
    EXPECT_EQ(player->getTalismanByIndex(2), talisman);
    // Index 0 was handed out but no talisman was made with it, and the lookup then gives null.
    EXPECT_EQ(player->getTalismanByIndex(0), nullptr);

    // Deleting by talisman clears both places, the loaded list and the saved array, and marks the
    // record as deleted.
    player->deleteTalismanDataByData(talisman);
    EXPECT_TRUE(player->getTalismansList().empty());
    EXPECT_TRUE(savedTalismans(*player).empty());
    EXPECT_TRUE(record->getIsDeleted());
}

// As loading walks the saved talismans: a rejected record sharing its index
// with a loaded talisman goes alone, and the next record moves into its place.
TEST_F(PlayerCollectionsTest, DeletingARejectedTalismanDestroysOnlyItsRecord) {
    auto player = makeMainPlayer();
    auto loaded = savedTalisman(*player, 5, 3);
    auto rejected = savedTalisman(*player, 0, 3);
    auto next = savedTalisman(*player, 6, 4);
    player->addTalismanData(std::make_shared<TalismanDataVO>(loaded));

    // Two saved records have index 3, but just one of them has a loaded talisman. The record
    // without one is destroyed and the loaded talisman keeps its own.
    player->deleteTalismanDataByIndex(3);
    EXPECT_TRUE(rejected->getIsDeleted());
    EXPECT_FALSE(loaded->getIsDeleted());
    ASSERT_EQ(player->getTalismansList().size(), 1u);
    EXPECT_EQ(player->getTalismansList()[0]->getSaveData(), loaded);
    EXPECT_EQ(savedTalismans(*player), (std::vector{loaded, next}));
    // The destroyed record has left the array but must still be among the dirty objects, because
    // the deletion is itself a change to the save.
    const auto& dirty = engine::DDLRegistry::dirtyObjects();
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), rejected), dirty.end());
}

TEST_F(PlayerCollectionsTest, DeletingByIndexRemovesEveryListedTalismanOfThatIndex) {
    auto player = makeMainPlayer();
    auto first = savedTalisman(*player, 5, 8);
    auto second = savedTalisman(*player, 6, 8);
    auto other = savedTalisman(*player, 7, 9);
    for (const auto& record : {first, second, other})
        player->addTalismanData(std::make_shared<TalismanDataVO>(record));

    // Here both records with index 8 have loaded talismans, so both go from the list and from the
    // save. Index 9 is untouched.
    player->deleteTalismanDataByIndex(8);
    EXPECT_TRUE(first->getIsDeleted());
    EXPECT_TRUE(second->getIsDeleted());
    ASSERT_EQ(player->getTalismansList().size(), 1u);
    EXPECT_EQ(player->getTalismanByIndex(9)->getSaveData(), other);
    EXPECT_EQ(savedTalismans(*player), std::vector{other});
    // An index that no talisman has is ignored.
    player->deleteTalismanDataByIndex(42);
    EXPECT_EQ(player->getTalismansList().size(), 1u);
}

// Another player's records are read-only, new ones included: nothing of it is ever sent.
TEST_F(PlayerCollectionsTest, AnotherPlayersCollectionsChangeInMemoryOnly) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    savedTalisman(*other, 0, 1);
    // Collecting here discards whatever creating the players and the talisman made dirty, so the
    // check further down sees the later changes alone.
    engine::DDLRegistry::collectDirtyEnvelopes();

    other->deleteTalismanDataByIndex(1);
    EXPECT_TRUE(savedTalismans(*other).empty());
    other->addStoreItemData(3);
    other->addItemRecipeProgress(4);
    other->addSkillPointProgress(5);
    other->incEvoItemCount(6, 1);
    other->addNewTalismanData();
    other->setMonsterEncounterDataSeen(9, 0);
    // The changes do take effect in memory, so the missing envelope below is not due to calls that
    // did nothing.
    EXPECT_EQ(other->getEvoItemCount(6), 1);
    EXPECT_TRUE(other->hasSeenMonsterId(9));
    EXPECT_FALSE(engine::DDLRegistry::collectDirtyEnvelopes().has_value());

    // The same call on the main player does produce an envelope, which shows that collecting works
    // and that the difference lies in the player.
    main->addStoreItemData(3);
    EXPECT_TRUE(engine::DDLRegistry::collectDirtyEnvelopes().has_value());
}

TEST_F(PlayerCollectionsTest, StoreItemRecordsAndTheItemsUnlockingAtALevel) {
    auto player = makeMainPlayer();
    auto record = player->addStoreItemData(11);
    EXPECT_EQ(record->getState(), 0);
    // State 3 marks the record, so the repeated add below would be caught if it made a new record
    // or reset the state to 0.
    record->setState(3);
    EXPECT_EQ(player->addStoreItemData(11), record);
    EXPECT_EQ(record->getState(), 3);
    EXPECT_EQ(player->getStoreItemData(12), nullptr);

    auto plain = storeItem({5}, {});
    auto tiered = storeItem({2}, {9, 5});
    auto never = storeItem({6}, {7});
    m_Services->m_StoreItems = {{11, plain}, {12, tiered}, {13, never}};
    player->addStoreItemData(12);
    player->addStoreItemData(13);
    player->addStoreItemData(14); // not in the store
    // A second record of one item lists it twice.
    io2::StoreItemSaveData::create(std::nullopt, player->m_PlayerSaveData->m_StoreItems)->setStoreItemId(11);
    // The result follows the order of the saved records 11, 12, 13, 14 and 11 again. Level 5 is a
    // plain condition of the first item and a tiered one of the second; item 13 names 6 and 7, and
    // 14 has no store item to return.
    EXPECT_EQ(player->getStoreItemsByLevel(5), (std::vector<rt::ObjectPtr>{plain, tiered, plain}));
    EXPECT_TRUE(player->getStoreItemsByLevel(8).empty());
}

TEST_F(PlayerCollectionsTest, RecipeAndSkillPointProgressKeepOneRecordEach) {
    auto player = makeMainPlayer();
    player->addItemRecipeProgress(4);
    player->getItemRecipeProgress(4)->setState(2);
    player->addItemRecipeProgress(4);
    EXPECT_EQ(player->m_PlayerSaveData->m_ItemRecipes->length(), 1);
    EXPECT_EQ(player->getItemRecipeProgress(4)->getState(), 2);
    // Holding the pointer keeps the record readable after it leaves the array.
    auto recipe = player->getItemRecipeProgress(4);
    player->deleteItemRecipeProgress(4);
    // Deleting a recipe that is already gone does nothing.
    player->deleteItemRecipeProgress(4);
    EXPECT_TRUE(recipe->getIsDeleted());
    EXPECT_EQ(player->m_PlayerSaveData->m_ItemRecipes->length(), 0);

    // Achievement counts read the main player's status of each skill point.
    const std::vector<std::pair<int32_t, int32_t>> states = {{1, 2}, {2, 4}, {3, 5}, {4, 3}, {5, 0}};
    for (const auto& [id, state] : states) {
        player->addSkillPointProgress(id);
        player->getSkillPointProgress(id)->setState(state);
    }
    // Each skill point has a different state, so a count of 2 means that two of the five states
    // qualify.
    EXPECT_EQ(player->getCompletedAndCollectedAchievementsCount(), 2);
    EXPECT_EQ(player->getCompleteAchievementsCount(), 1);
    EXPECT_EQ(player->getRecentlyUnlockedAchievements(), 1);
    EXPECT_EQ(player->getUnlockedAndCompleteAchievements(), 2);
    // Skill point 2 is in state 4. Removing it takes the complete count from 1 to 0, so state 4 is
    // the one counted as complete.
    player->deleteSkillPointProgress(2);
    EXPECT_EQ(player->getCompleteAchievementsCount(), 0);
    player->nukeSkillPointProgress();
    EXPECT_EQ(player->m_PlayerSaveData->m_SkillPoints->length(), 0);
}

TEST_F(PlayerCollectionsTest, BattleStyleCyclesAndSkipsTotalControlUntilUnlocked) {
    loadCatalogues();
    auto player = makeMainPlayer();
    auto toggled = countEvents(*player, game::Player::kEventAutoBattleToggled);
    // At level 9 the cycle is normal, auto, normal. From level 10 total control follows auto, so
    // two toggles from normal reach it.
    player->setLevel(9);
    player->toggleBattleStyle();
    EXPECT_EQ(player->getBattleStyle(), game::Player::kBattleStyleAuto);
    player->toggleBattleStyle();
    EXPECT_EQ(player->getBattleStyle(), game::Player::kBattleStyleNormal);
    player->setLevel(10);
    player->toggleBattleStyle();
    player->toggleBattleStyle();
    EXPECT_EQ(player->getBattleStyle(), game::Player::kBattleStyleTotalControl);
    EXPECT_EQ(toggled->count, 4);

    player->setBattleStyle(game::Player::kBattleStyleTotalControl);
    // Switching auto off while in total control changes nothing and raises no event. Switching it
    // on raises the fifth, after the four from the toggles.
    player->updateAutoBattleToggle(false);
    EXPECT_EQ(toggled->count, 4);
    player->updateAutoBattleToggle(true);
    EXPECT_TRUE(player->getAutoBattleToggle());
    EXPECT_EQ(toggled->count, 5);
}

TEST_F(PlayerCollectionsTest, AdvanceTipsAreTestedAndSetOnTheMainPlayer) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    // This is a test and a set in one: it reports that the tip was unseen and marks it as seen.
    // The mark goes to the main player even when another player is asked.
    EXPECT_FALSE(other->hasSeenAdvanceTip(4));
    EXPECT_EQ(main->m_PlayerSaveData->m_PlayerStatsSaveData->getAdvanceTipsFlag(), 4u);
    EXPECT_TRUE(main->hasSeenAdvanceTip(4));
    EXPECT_FALSE(main->hasSeenAdvanceTip(2));
    // Tips are bits of one mask, so marking 2 on top of 4 gives 6.
    EXPECT_EQ(main->m_PlayerSaveData->m_PlayerStatsSaveData->getAdvanceTipsFlag(), 6u);
}

TEST_F(PlayerCollectionsTest, EvolutionItemCountsNeverGoBelowZero) {
    auto player = makeMainPlayer();
    auto added = countEvents(*player, game::Player::EVENT_ADDED_EVO_ITEM);
    auto subtracted = countEvents(*player, game::Player::EVENT_SUBTRACTED_EVO_ITEM);
    EXPECT_EQ(player->getEvoItemCount(31), 0);
    // Asking for a count does not create a record.
    EXPECT_EQ(player->m_PlayerSaveData->m_EvoItems->length(), 0);

    player->incEvoItemCount(31, 3);
    // Taking 5 from 3 stops at 0. The event still carries the requested 5, not the 3 that were
    // there, so listeners cannot use it as the real difference.
    player->decEvoItemCount(31, 5);
    EXPECT_EQ(player->getEvoItemCount(31), 0);
    EXPECT_EQ(added->count, 1);
    EXPECT_EQ(subtracted->count, 1);
    EXPECT_EQ(subtracted->id, 31);
    EXPECT_EQ(subtracted->changeCount, 5);
    // Taking from an item never owned makes its record at 0.
    player->decEvoItemCount(32, 1);
    // Item 31 keeps its record at count 0, so together with item 32 there are two.
    EXPECT_EQ(player->m_PlayerSaveData->m_EvoItems->length(), 2);
    EXPECT_EQ(player->getEvoItem(32, false)->getCount(), 0);
}

} // namespace
