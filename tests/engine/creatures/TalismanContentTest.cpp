// The bundled talisman content against the catalogues it names: a recipe
// per rarity, each naming a skill, a rarity, a name and a type that exist,
// texts for the names and types, strengths for every rarity, and rune
// prices for every rune.

#ifdef VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanNameTag.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/TalismanDataVO.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

namespace {

using managers::TalismanManager;

} // namespace

class TalismanContentTest : public vex::test::DataTableTest {
protected:
    // Old definitions and texts are cleared before the content table is loaded, and the managers
    // start after it. TalismanManager comes last, after the skills, rarities and texts that its
    // recipes refer to.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        TalismanManager::init();
    }
    void TearDown() override {
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }

    // A lookup without a text gives back the tag itself, so a text that equals its own tag would
    // count as missing too.
    static bool hasText(const std::string& tag) { return managers::LocalizationManager::msg(tag) != tag; }
};

TEST_F(TalismanContentTest, EveryRecipeNamesThingsThatExist) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(TalismanManager::getAllRecipes().empty());
    for (const auto& recipe : TalismanManager::getAllRecipes()) {
        ASSERT_TRUE(recipe);
        SCOPED_TRACE("recipe " + std::to_string(recipe->id));
        // Compares the same object, not equal values. If two recipes shared an id, the lookup
        // could return only one of them and the other would fail here.
        EXPECT_EQ(TalismanManager::getRecipeTag(recipe->id), recipe);
        EXPECT_TRUE(managers::MonsterManager::getSkill(recipe->m_SkillId));
        EXPECT_FALSE(recipe->skillName().empty());
        EXPECT_FALSE(recipe->rarityName().empty());
        EXPECT_GT(recipe->m_RollRarity, 0);
        EXPECT_GT(recipe->getConstructionTimeInSeconds(), 0);
        // The name and type lookups below must not add a log line, so the count is taken just
        // before them and compared after.
        const size_t logged = logLines.size();
        EXPECT_NE(TalismanManager::getLocalizedName(recipe->m_TalismanName), recipe->m_TalismanName);
        EXPECT_NE(TalismanManager::getLocalizedType(recipe->m_TalismanType), recipe->m_TalismanType);
        EXPECT_EQ(logLines.size(), logged);
    }
    EXPECT_TRUE(hasText("recipe_name"));
    for (const auto& name : TalismanManager::state().names)
        EXPECT_TRUE(hasText(name->m_LocName)) << name->m_LocName;
    for (const auto& type : TalismanManager::state().types)
        EXPECT_TRUE(hasText(type->m_LocName)) << type->m_LocName;
}

TEST_F(TalismanContentTest, EveryRarityHasARecipeStrengthsAndMakesTalismans) {
    const std::vector<int32_t> rarityIds = managers::MonsterRarityManager::getAllIdsInOrder();
    ASSERT_EQ(rarityIds.size(), 6u);
    for (const int32_t rarityId : rarityIds) {
        SCOPED_TRACE("rarity " + std::to_string(rarityId));
        const auto recipes = TalismanManager::getRecipeTagsByRarity(rarityId);
        ASSERT_TRUE(recipes);
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(rarityId));
        // The macro's rows follow the order of the rarities and not their ids, so the id has to be
        // turned into its place first.
        const int32_t order = managers::MonsterRarityManager::getRarityOrder(rt::Value(rarityId));
        const auto tag = game::Macro::getTag(rt::Value(game::Macro::kTalismanCrystalRarityPercentPower));
        ASSERT_TRUE(tag);
        // Checked before indexing: a rarity at order 5 needs at least six rows.
        ASSERT_GT(tag->rows().size(), static_cast<size_t>(order));
        const auto& row = tag->rows()[static_cast<size_t>(order)];
        ASSERT_EQ(row.size(), 3u);
        // The first two values form a range, and the lower end may not lie above the upper one.
        EXPECT_LE(row[0], row[1]);
        EXPECT_TRUE(row[2] == 0 || row[2] == 1 || row[2] == 2 || row[2] == 4) << row[2];

        // Takes the first recipe of the rarity, which the id lookup turns into a finished
        // talisman.
        const auto talisman = TalismanManager::createTalismanDataFromRecipe((*recipes)[0]->id, false);
        ASSERT_TRUE(talisman);
        // A talisman without a slot list counts as having 0 slots, which is valid only if the
        // rarity's minimum is 0 as well.
        const int32_t slots =
            talisman->m_CrystalSlots ? static_cast<int32_t>(talisman->m_CrystalSlots->length()) : 0;
        EXPECT_GE(slots, rarity->m_MinTalismanCrystalSlots);
        // The upper limit is the smaller of the rarity's own maximum and the general one, so
        // content that allows more slots is still held to the general limit.
        EXPECT_LE(slots,
                  std::min(rarity->m_MaxTalismanCrystalSlots, TalismanManager::kMaxCrystalsInTalisman));
    }
}

TEST_F(TalismanContentTest, EveryRuneHasAPrice) {
    // Reads the loot definitions straight from the loaded data, since SetUp starts no manager for
    // them.
    const auto runes = engine::DefsList<engine::LootTag>::of(
        engine::DefsCatalogueSupport::dataValue("LootManager.lootTags"), "LootManager.lootTags", "test");
    int32_t runeCount = 0;
    for (const auto& item : runes) {
        if (!item || item->invenType != "rune")
            continue;
        ++runeCount;
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(item->m_ItemRarityId));
        // Stops the test instead of going on, because the price is read through this pointer next.
        ASSERT_TRUE(rarity) << "rune " << item->id;
        EXPECT_GT(rarity->m_RunePrice, 0) << "rune " << item->id;
    }
    // Shows that the loop really met runes. If the type string changed in the content, each item
    // would be skipped and no price checked.
    EXPECT_GT(runeCount, 0);
    EXPECT_GT(game::Macro::getVal(game::Macro::kRunePricePowerModifier), 0);
}

#endif
