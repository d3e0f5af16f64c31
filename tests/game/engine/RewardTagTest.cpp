/*
 * Checks reward tags from three sides: what a reward says and shows about itself, what a clone
 * takes along, and how its contents survive a trip through a save record. The lookups behind names
 * and icons are replaced by a fake that knows two ids, and the log is redirected so that error
 * messages can be counted. Talisman, crystal and spawn contents are loose name-to-value objects
 * inside a reward but typed records in the save data, so the round trip tests the conversion in
 * both directions. Both replacements are global and are put back after each test.
 */
#include "engine/RewardTag.h"

#include "engine/DDLArray.h"
#include "engine/DDLObject.h"
#include "engine/LootTag.h"
#include "engine/RewardTagLookups.h"
#include "engine/vo/FilenameTagVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/RewardSaveData.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "managers/LocalizationManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

#include <map>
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
        // The file list is a Value around an array of FilenameTagVO, the form in which
        // getIconPath() meets it. Its one entry gives "loot/gem.png" for item 5.
        m_Item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
    }
    // Returns null for an id other than 5, which stands for an id missing from the catalogue.
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t id) override {
        return id == 5 ? m_Item : nullptr;
    }
    // An unknown tile is nullopt rather than an empty string, so a missing tile can be told from
    // one with an empty name.
    std::optional<std::string> getTileFilename(int32_t id) override {
        return id == 8 ? std::optional<std::string>("tiles/tree.png") : std::nullopt;
    }

    std::shared_ptr<engine::LootTag> m_Item;
};

// Builds a reward from the fields these tests vary. The count defaults to 1, for which a
// description carries no "(x…)" suffix.
std::shared_ptr<RewardTag> rewardTagOf(int32_t type, int32_t id, int32_t count = 1,
                                       std::string gameVar = {}) {
    auto reward = std::make_shared<RewardTag>();
    reward->m_Type = type;
    reward->setId(id);
    reward->setCount(count);
    reward->m_GameVar = std::move(gameVar);
    return reward;
}

// Turns a list of names and values into the loose object that a reward keeps for its spawn,
// talisman and crystal contents.
rt::ObjectPtr rewardTagRecord(std::map<std::string, rt::Value> fields) {
    auto record = rt::Object::create();
    for (auto& [name, value] : fields)
        record->set(name, value);
    return record;
}

} // namespace

class RewardTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Previous = engine::RewardTagLookups::install(std::make_shared<RewardTagFakeLookups>());
        // The sink captures this fixture, so TearDown() has to restore the earlier one before the
        // fixture is destroyed. Messages below or above the Error level are not kept.
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
                if (level == rt::LogLevel::Error)
                    m_Errors.emplace_back(message);
            });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        engine::RewardTagLookups::install(m_Previous);
    }

    std::shared_ptr<engine::RewardTagLookups> m_Previous;
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Errors;
};

TEST_F(RewardTagTest, ANewRewardGivesNothing) {
    RewardTag reward;
    EXPECT_EQ(reward.m_Type, 0);
    EXPECT_EQ(reward.getStarReward(), -1);
    EXPECT_EQ(reward.getId(), 0);
    EXPECT_EQ(reward.getValue(), 0);
    EXPECT_EQ(reward.getCount(), 0);
    EXPECT_EQ(reward.getMonsterLevel(), 0);
    EXPECT_FALSE(reward.getMonsterIsSellable());
    // With the value at 1 the building upgrade level still reads 0.
    reward.setValue(1);
    EXPECT_EQ(reward.getBuildingUpgradeLevel(), 0);
    reward.m_GameVar = "currency2";
    // The variable name alone is not enough: the reward must also be of the game variable type, as
    // the next two lines show.
    EXPECT_FALSE(RewardTag::isCurrency2(reward));
    reward.m_Type = RewardTag::kRewardTypeGameVar;
    EXPECT_TRUE(RewardTag::isCurrency2(reward));
}

TEST_F(RewardTagTest, DescribesAndPicturesKnownIdsAndLogsUnknownOnes) {
    // The expected text comes from the same localization call, so the test holds whether or not a
    // translation for the tag is loaded.
    const std::string name = managers::LocalizationManager::msg("loot_item_5_name");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5)->describeReward(), name);
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5, 3)->describeReward(), name + " (x3)");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 5)->getIconPath(), "loot/gem.png");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeTile, 8)->getIconPath(), "tiles/tree.png");
    auto currency = rewardTagOf(RewardTag::kRewardTypeGameVar, 0, 0, "currency");
    // A game variable reward takes its amount from the value and not from the count, which is 0
    // here. 12345 is written with a thousands separator.
    currency->setValue(12345);
    EXPECT_EQ(currency->describeReward(), "12,345 " + managers::LocalizationManager::msg("currency"));
    // Known ids log nothing, so the errors counted at the end come from the unknown ones alone.
    EXPECT_TRUE(m_Errors.empty());

    // Gifts come from the server: an id the catalogues lack must not stop the game.
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 6)->describeReward(), "");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeLoot, 6)->getIconPath(), "");
    EXPECT_EQ(rewardTagOf(RewardTag::kRewardTypeTile, 9)->getIconPath(), "");
    // One error for each failed lookup: the loot description, the loot icon and the tile icon.
    EXPECT_EQ(m_Errors.size(), 3u);
}

TEST_F(RewardTagTest, ClonesCopyEggContentsButNotTalismans) {
    auto egg = rewardTagOf(RewardTag::kRewardTypeEgg, 0);
    egg->m_SpawnInfoVO = rewardTagRecord({{"m_SpawnType", rt::Value(1)}});
    egg->m_TalismanData = rewardTagRecord({{"m_RecipeId", rt::Value(3)}});
    egg->m_CrystalData = rewardTagRecord({{"m_ElementId", rt::Value(4)}, {"m_Attack", rt::Value(5)}});
    const auto copy = egg->clone();
    ASSERT_TRUE(copy->m_SpawnInfoVO);
    // A different object with the same contents: the clone must not share its spawn info, or a
    // change to one reward would show in the other.
    EXPECT_NE(copy->m_SpawnInfoVO, egg->m_SpawnInfoVO);
    EXPECT_EQ(copy->m_SpawnInfoVO->get("m_SpawnType").toInt32(), 1);
    // The talisman data is left out of a clone although the egg has some, while the crystal data
    // below is copied field by field.
    EXPECT_FALSE(copy->m_TalismanData);
    ASSERT_TRUE(copy->m_CrystalData);
    EXPECT_NE(copy->m_CrystalData, egg->m_CrystalData);
    EXPECT_EQ(copy->m_CrystalData->get("m_ElementId").toInt32(), 4);
    EXPECT_EQ(copy->m_CrystalData->get("m_Attack").toInt32(), 5);
}

TEST_F(RewardTagTest, SaveRecordsCarryTalismanSlotsBothWays) {
    // Makes one slot. The defense is the attack plus 1, so the first slot (attack 4) has defense 5
    // and the second (attack 6) has 7, and a mix-up of fields or slots would show.
    const auto slot = [](int32_t type, int32_t element, int32_t attack) {
        return rt::Value(rewardTagRecord({
            {"m_IsUnlocked", rt::Value(true)},
            {"m_Type", rt::Value(type)},
            {"m_CrystalData", rt::Value(rewardTagRecord({{"m_ElementId", rt::Value(element)},
                                                         {"m_Attack", rt::Value(attack)},
                                                         {"m_Defense", rt::Value(attack + 1)}}))},
            {"m_ElementLock", rt::Value(element)},
            {"m_TypeModifiers", rt::Value(2u)},
            {"m_PercentPower", rt::Value(80)},
        }));
    };
    auto reward = rewardTagOf(RewardTag::kRewardTypeTalisman, 0);
    // 30 seconds and 1 minute, which the save record holds as a single total of 90 seconds.
    reward->m_ShieldTime = std::make_shared<engine::vo::TimeLengthVO>(30, 1);
    reward->m_TalismanData = rewardTagRecord({
        {"m_RecipeId", rt::Value(11)},
        {"m_CrystalSlots", rt::Value(rt::Array::create({slot(1, 93, 4), slot(2, 7, 6)}))},
    });
    auto save = io2::RewardSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
    reward->copyToSaveData(*save);
    EXPECT_EQ(save->getShieldTimeSeconds(), 90);
    EXPECT_EQ(save->m_Talisman->getRecipeId(), 11);
    ASSERT_EQ(save->m_Talisman->m_TalismanCrystals->length(), 2);
    // Entry 1 is the second slot, made with type 2 and attack 6, so this also shows that the slots
    // keep their order.
    const auto savedSlot = save->m_Talisman->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(1);
    EXPECT_EQ(savedSlot->getType(), 2);
    EXPECT_EQ(savedSlot->getPercentPower(), 80);
    EXPECT_EQ(savedSlot->m_Crystal->getAttack(), 6);

    // The way back: the typed records become loose objects again, under the same names that the
    // slots were built with.
    const auto restored = RewardTag::newCopyFromSaveData(*save);
    ASSERT_TRUE(restored->m_TalismanData);
    EXPECT_EQ(restored->m_TalismanData->get("m_RecipeId").toInt32(), 11);
    const auto slots = restored->m_TalismanData->get("m_CrystalSlots").as<rt::Array>();
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->items().size(), 2u);
    const rt::ObjectPtr first = slots->items()[0].asObject();
    EXPECT_EQ(first->get("m_Type").toInt32(), 1);
    EXPECT_TRUE(first->get("m_IsUnlocked").toBoolean());
    EXPECT_EQ(first->get("m_ElementLock").toInt32(), 93);
    // The modifiers go in as an unsigned value and are read back as one, unlike the signed fields
    // around them.
    EXPECT_EQ(first->get("m_TypeModifiers").toUint32(), 2u);
    EXPECT_EQ(first->get("m_CrystalData").asObject()->get("m_Defense").toInt32(), 5);
    ASSERT_TRUE(restored->m_ShieldTime);
    EXPECT_EQ(restored->m_ShieldTime->getTotalSeconds(), 90);

    // Fewer slots later: the record drops the surplus.
    reward->m_TalismanData->set("m_CrystalSlots", rt::Value(rt::Array::create({slot(4, 0, 1)})));
    // Writes into the same record a second time. It held two slots and must end with one, so the
    // first is overwritten with type 4 and the second removed instead of lingering from the
    // earlier save.
    reward->copyToSaveData(*save);
    ASSERT_EQ(save->m_Talisman->m_TalismanCrystals->length(), 1);
    EXPECT_EQ(save->m_Talisman->m_TalismanCrystals->recordAt<io2::TalismanCrystalSaveData>(0)->getType(), 4);

    // A record whose shield time was never set gives a null m_ShieldTime, not a length of zero.
    auto plain = io2::RewardSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent);
    EXPECT_FALSE(RewardTag::newCopyFromSaveData(*plain)->m_ShieldTime);
}
