/*
 * Checks how a reward describes itself, finds its picture, clones itself and travels to and from
 * save records. Catalogue lookups, recipe icons and the log are replaced by fakes that know just a
 * few ids, so both the found and the not-found path can be reached. The fixture swaps in the
 * lookups, model services and log sink and restores them afterwards; recipe icons and definitions
 * are handled inside the one test that uses them. Small builders assemble rewards of a given type,
 * and the tests compare the text, path or record that comes out.
 */
#include "engine/defs/loot/RewardTag.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeIcons.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/objects/ModelServices.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/assets/UIManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using engine::RewardTag;

namespace {

// Knows one loot item (id 5, one file) and one tile (id 8).
class RewardTagFakeLookups : public engine::RewardTagLookups {
public:
    RewardTagFakeLookups() {
        m_Item = std::make_shared<engine::LootTag>();
        m_Item->id = 5;
        m_Item->nameTag = "loot_item_5_name";
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = "loot/gem.png";
        m_Item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
    }
    // The same item is handed out on each call for id 5, and null for other ids, which is the case
    // that makes a loot reward log an error.
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t id) override {
        return id == 5 ? m_Item : nullptr;
    }
    std::optional<std::string> getTileFilename(int32_t id) override {
        return id == 8 ? std::optional<std::string>("tiles/tree.png") : std::nullopt;
    }
    // Rarity 3 is the one known rarity. Its file differs from the recipe icon of the same rarity,
    // so a test can tell which of the two sources a picture came from.
    std::shared_ptr<engine::LootTag> getTalismanLootByRarity(int32_t rarity) override {
        if (rarity != 3)
            return nullptr;
        auto item = std::make_shared<engine::LootTag>();
        auto file = std::make_shared<engine::vo::FilenameTagVO>();
        file->_filename = "loot/talisman_rare.png";
        item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
        return item;
    }
    // The egg of monster 21 is loot item 5.
    int32_t getEggLootId(const rt::ObjectPtr& spawnInfo) override {
        // -1 means that the monster has no egg loot. Monster 21 leads to item 5 and so to
        // "loot/gem.png".
        return spawnInfo->get("m_MonsterId").toInt32() == 21 ? 5 : -1;
    }

    std::shared_ptr<engine::LootTag> m_Item;
};

// The id and count go through their setters while the type and variable name are plain fields. The
// default count of 1 is the case that prints without a multiplier.
std::shared_ptr<RewardTag> rewardTagOf(int32_t type, int32_t id, int32_t count = 1,
                                       std::string gameVar = {}) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    reward->setId(id);
    reward->setCount(count);
    reward->m_GameVar = std::move(gameVar);
    return reward;
}

// Builds an untyped record with named fields, enough for code that reads spawn info or crystal
// data by field name.
rt::ObjectPtr rewardTagRecord(std::map<std::string, rt::Value> fields) {
    auto record = rt::Object::create();
    for (auto& [name, value] : fields)
        record->set(name, value);
    return record;
}

class RewardTagFakeRecipeIcons final : public engine::TalismanRecipeIcons {
public:
    std::string recipeIconOfRarity(int32_t rarity) const override {
        return rarity == 3 ? "loot/recipe_rare.png" : "";
    }
};

} // namespace

class RewardTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each install returns what was there before, and TearDown hands these back in the
        // opposite order.
        m_Previous = engine::RewardTagLookups::install(std::make_shared<RewardTagFakeLookups>());
        // The generic egg's picture comes from the UI image table.
        m_PreviousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
                // Only errors are collected, so lower log levels cannot disturb the counts the
                // tests compare.
                if (level == rt::LogLevel::Error)
                    m_Errors.emplace_back(message);
            });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
        rt::Log::setSink(m_PreviousSink);
        engine::ModelServices::install(m_PreviousModels);
        engine::RewardTagLookups::install(m_Previous);
    }

    std::shared_ptr<engine::RewardTagLookups> m_Previous;
    std::shared_ptr<engine::ModelServices> m_PreviousModels;
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Errors;
};

TEST_F(RewardTagTest, ANewRewardGivesNothing) {
    RewardTag reward;
    EXPECT_EQ(reward.m_Type, 0);
    // -1 is the "no star reward" answer, unlike the other getters, which start at 0.
    EXPECT_EQ(reward.getStarReward(), -1);
    EXPECT_EQ(reward.getId(), 0);
    EXPECT_EQ(reward.getValue(), 0);
    EXPECT_EQ(reward.getCount(), 0);
    EXPECT_EQ(reward.getMonsterLevel(), 0);
    EXPECT_FALSE(reward.getMonsterIsSellable());
    // The type is still 0, so a stored value of 1 must not be read as a building upgrade level.
    reward.setValue(1);
    EXPECT_EQ(reward.getBuildingUpgradeLevel(), 0);
    reward.m_GameVar = "currency2";
    // The variable name alone is not enough; the reward must also be of the game variable type, as
    // the next two lines show.
    EXPECT_FALSE(RewardTag::isCurrency2(reward));
    reward.m_Type = RewardTag::kRewardTypeGameVar;
    EXPECT_TRUE(RewardTag::isCurrency2(reward));
}

TEST_F(RewardTagTest, DescribesAndPicturesKnownIdsAndLogsUnknownOnes) {
    const std::string name = managers::LocalizationManager::msg("loot_item_5_name");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5)->describeReward(), name);
    // The multiplier appears for a count of 3, while the count of 1 above gives the bare name.
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5, 3)->describeReward(), name + " (x3)");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5)->getIconPath(),
              std::optional<std::string>("loot/gem.png"));
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeTile, 8)->getIconPath(),
              std::optional<std::string>("tiles/tree.png"));
    // The count is 0 here: a game variable reward takes its amount from the value and groups the
    // thousands, so 12345 prints as "12,345".
    auto currency = rewardTagOf(RewardTag::kRewardTypeGameVar, 0, 0, "currency");
    currency->setValue(12345);
    EXPECT_EQ(currency->describeReward(), "12,345 " + managers::LocalizationManager::msg("currency"));
    EXPECT_TRUE(m_Errors.empty());

    // Gifts come from the server: an id the catalogues lack must not stop the game.
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 6)->describeReward(), "");
    // A missing picture is an empty optional, not an empty path.
    EXPECT_FALSE(rewardTagOf(RewardTag::kRewardTypeLoot, 6)->getIconPath());
    EXPECT_FALSE(rewardTagOf(RewardTag::kRewardTypeTile, 9)->getIconPath());
    // One error for each failed lookup: the description of loot 6, its icon, and the icon of tile
    // 9.
    EXPECT_EQ(m_Errors.size(), 3u);
}

TEST_F(RewardTagTest, ClonesCopyEggContentsButNotTalismans) {
    auto egg = rewardTagOf(RewardTag::kRewardTypeEgg, 0);
    egg->m_SpawnInfoVO = rewardTagRecord({{"m_SpawnType", rt::Value(1)}});
    egg->m_TalismanData = std::make_shared<game::tracked::TalismanDataVO>();
    egg->m_TalismanData->setRecipeId(3);
    egg->m_CrystalData = rewardTagRecord({{"m_ElementId", rt::Value(4)}, {"m_Attack", rt::Value(5)}});
    const auto copy = egg->clone();
    ASSERT_TRUE(copy->m_SpawnInfoVO);
    // Compares pointers: the clone needs its own spawn record, or a change to one reward would
    // show up in the other.
    EXPECT_NE(copy->m_SpawnInfoVO, egg->m_SpawnInfoVO);
    EXPECT_EQ(copy->m_SpawnInfoVO->get("m_SpawnType").toInt32(), 1);
    // Talisman data is left out of a clone, so code that needs it has to carry it over separately.
    EXPECT_FALSE(copy->m_TalismanData);
    ASSERT_TRUE(copy->m_CrystalData);
    EXPECT_NE(copy->m_CrystalData, egg->m_CrystalData);
    EXPECT_EQ(copy->m_CrystalData->get("m_ElementId").toInt32(), 4);
    EXPECT_EQ(copy->m_CrystalData->get("m_Attack").toInt32(), 5);
}

TEST_F(RewardTagTest, SaveRecordsCarryTalismanSlotsBothWays) {
    using game::tracked::TalismanCrystalDataVO;
    // Defense is derived as attack + 1, which gives the two fields different values and would
    // expose a swap between them.
    const auto slot = [](int32_t type, int32_t element, int32_t attack) {
        auto made = std::make_shared<TalismanCrystalDataVO>();
        made->setUnlocked(true);
        made->setType(type);
        auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
        crystal->setElementId(element);
        crystal->setAttack(attack);
        crystal->setDefense(attack + 1);
        made->setCrystalData(crystal);
        made->setElementLock(element);
        made->setTypeModifiers(2u);
        made->setPercentPower(80);
        return made;
    };
    auto reward = rewardTagOf(RewardTag::kRewardTypeTalisman, 0);
    // The arguments are seconds, then minutes: 30 + 1 * 60 = 90, the total the save record must
    // hold.
    reward->m_ShieldTime = std::make_shared<engine::vo::TimeLengthVO>(30, 1);
    reward->m_TalismanData = std::make_shared<game::tracked::TalismanDataVO>();
    reward->m_TalismanData->setRecipeId(11);
    // Two calls with types 1 and 2 fill two slots, and the order of the calls is the order in the
    // record.
    reward->m_TalismanData->setTalismanCrystalData(slot(1, 93, 4));
    reward->m_TalismanData->setTalismanCrystalData(slot(2, 7, 6));
    auto save = io2::RewardSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
    reward->copyToSaveData(*save);
    EXPECT_EQ(save->getShieldTimeSeconds(), 90);
    EXPECT_EQ(save->m_Talisman->getRecipeId(), 11);
    ASSERT_EQ(save->m_Talisman->m_TalismanCrystals->length(), 2);
    // Index 1 is the second slot, made with type 2 and attack 6.
    const auto savedSlot = save->m_Talisman->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(1);
    EXPECT_EQ(savedSlot->getType(), 2);
    EXPECT_EQ(savedSlot->getPercentPower(), 80);
    EXPECT_EQ(savedSlot->m_Crystal->getAttack(), 6);

    // Reads the record back into a new reward, so a field lost in either direction fails below.
    const auto restored = RewardTag::newCopyFromSaveData(*save);
    ASSERT_TRUE(restored->m_TalismanData);
    EXPECT_EQ(restored->m_TalismanData->m_RecipeId, 11);
    const auto& slots = restored->m_TalismanData->m_CrystalSlots;
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->items().size(), 2u);
    const auto first = slots->items()[0].as<TalismanCrystalDataVO>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Type, 1);
    EXPECT_TRUE(first->m_IsUnlocked);
    EXPECT_EQ(first->m_ElementLock, 93);
    EXPECT_EQ(first->m_TypeModifiers, 2u);
    // The first slot was made with attack 4, hence defense 5.
    EXPECT_EQ(first->m_CrystalData->m_Defense, 5);
    ASSERT_TRUE(restored->m_ShieldTime);
    EXPECT_EQ(restored->m_ShieldTime->getTotalSeconds(), 90);

    // Fewer slots later: the record drops the surplus.
    reward->m_TalismanData->m_CrystalSlots->items() = {rt::Value(slot(4, 0, 1))};
    // Writes into the record that already holds two slots. The list must shrink to the one slot of
    // type 4 and not keep old entries behind it.
    reward->copyToSaveData(*save);
    ASSERT_EQ(save->m_Talisman->m_TalismanCrystals->length(), 1);
    EXPECT_EQ(save->m_Talisman->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(0)->getType(), 4);

    auto plain = io2::RewardSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
    // A record with no shield time restores to a null pointer, not to a length of zero seconds, so
    // callers must check for null.
    EXPECT_FALSE(RewardTag::newCopyFromSaveData(*plain)->m_ShieldTime);
}

TEST_F(RewardTagTest, RecipeTalismanAndEggPicturesOrNothing) {
    // The fixture does not cover the definitions or the recipe icons, so they are reset here and
    // again at the end.
    engine::Defs::current().reset();
    engine::TalismanRecipeIcons::install(std::make_shared<RewardTagFakeRecipeIcons>());
    auto recipe = std::make_shared<engine::TalismanRecipeTag>();
    // Recipe 3 has rarity 3, the rarity both fakes know. Id 4 is never registered and serves as
    // the unknown recipe.
    recipe->id = 3;
    recipe->m_Rarity = 3;
    managers::TalismanManager::state().recipeHash[3] = recipe;
    // The reward's own id stays 0, so the recipe can only come from the talisman data: recipe 3
    // gives rarity 3, which gives "loot/talisman_rare.png".
    const auto talismanOf = [](int32_t recipeId) {
        auto reward = rewardTagOf(RewardTag::kRewardTypeTalisman, 0);
        reward->m_TalismanData = std::make_shared<game::tracked::TalismanDataVO>();
        reward->m_TalismanData->setRecipeId(recipeId);
        return reward;
    };
    // Spawn type 0 takes the picture from the monster's loot. Type 1 uses the generic egg image,
    // even with monster 21, which does have loot.
    const auto eggOf = [](int32_t spawnType, int32_t monsterId) {
        auto reward = rewardTagOf(RewardTag::kRewardTypeEgg, 0);
        reward->m_SpawnInfoVO =
            rewardTagRecord({{"m_SpawnType", rt::Value(spawnType)}, {"m_MonsterId", rt::Value(monsterId)}});
        return reward;
    };
    using Icon = std::optional<std::string>;
    // Each row pairs a reward with its expected path; an empty optional means no picture. The
    // shield row uses id 3 to show that a known recipe id has no effect on another type.
    const struct {
        const char* what;
        std::shared_ptr<RewardTag> reward;
        Icon icon;
    } cases[] = {
        {"recipe", rewardTagOf(RewardTag::kRewardTypeRecipe, 3), Icon("loot/recipe_rare.png")},
        {"unknown recipe", rewardTagOf(RewardTag::kRewardTypeRecipe, 4), std::nullopt},
        {"talisman", talismanOf(3), Icon("loot/talisman_rare.png")},
        {"talisman of an unknown recipe", talismanOf(4), std::nullopt},
        // Without a talisman the id names the recipe.
        {"talisman by recipe", rewardTagOf(RewardTag::kRewardTypeTalisman, 3), Icon("loot/recipe_rare.png")},
        {"talisman by unknown recipe", rewardTagOf(RewardTag::kRewardTypeTalisman, 4), std::nullopt},
        {"egg of a monster", eggOf(0, 21), Icon("loot/gem.png")},
        {"egg without loot", eggOf(0, 22), std::nullopt},
        {"egg of an element", eggOf(1, 21), managers::UIManager::getImageFilename("collectible_egg", 0)},
        {"shield", rewardTagOf(RewardTag::kRewardTypeShield, 3), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reward->getIconPath(), c.icon) << c.what;
    // Unlike unknown loot and tiles, unknown recipes and eggs without loot give no picture without
    // logging an error.
    EXPECT_TRUE(m_Errors.empty());
    engine::TalismanRecipeIcons::install(nullptr);
    engine::Defs::current().reset();
}
