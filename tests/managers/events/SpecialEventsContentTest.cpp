// The bundled special events and the gift texts, read as the managers read them.
#if VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/loot/LootManager.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using managers::SpecialEventsManager;

// Checks the bundled content through the managers that serve it at run time. The fixture loads the
// content table first and then starts the text, tuning, loot and event managers, which take their
// definitions from it. The test walks the event definitions by id and follows their text keys and
// loot ids into the other managers. Teardown resets the shared state so that the next test starts
// from an empty set.
class SpecialEventsContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::LootManager::init();
        SpecialEventsManager::init();
    }
    void TearDown() override {
        SpecialEventsManager::reset();
        managers::LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }
};

TEST_F(SpecialEventsContentTest, EveryCategoryIsDefinedNamedAndItsLootExists) {
    ASSERT_TRUE(SpecialEventsManager::inited());
    std::set<int32_t> categories;
    bool lunarBonus = false;
    bool runeBonus = false;
    for (int32_t id = 1; id <= 7; ++id) {
        // The assertion stops the test at a gap in the ids 1 to 7, because the tag is dereferenced
        // right after it.
        const auto tag = SpecialEventsManager::getTag(id);
        ASSERT_TRUE(tag) << id;
        categories.insert(tag->m_Category);
        // Name and description are text keys; a key that comes back unchanged counts as having no
        // text.
        for (const std::string& text : {tag->name, tag->m_Description})
            EXPECT_NE(managers::LocalizationManager::msg(text), text) << "no English for " << text;
        if (tag->m_Category == SpecialEventsManager::kEventBonusRewardGiveaway) {
            // The two lunar ids are accepted by number alone, with no loot row needed; another
            // bonus loot must resolve to a row of inventory type "rune".
            const bool lunar = tag->m_LootId == managers::LootManager::kLootIdLunarMultiple ||
                               tag->m_LootId == managers::LootManager::kLootIdLunarSingle;
            const auto loot = managers::LootManager::getTagById(tag->m_LootId);
            lunarBonus = lunarBonus || lunar;
            runeBonus = runeBonus || (loot && loot->invenType == "rune");
            EXPECT_TRUE(lunar || (loot && loot->invenType == "rune")) << id;
        }
        // NaN fails this comparison too, so a definition without a number is caught along with 0
        // and negatives.
        if (tag->m_Category == SpecialEventsManager::kEventMacroModification)
            EXPECT_GT(tag->m_Value, 0) << id;
    }
    // Comparing whole sets catches a missing category as well as one outside 0 to 4.
    EXPECT_EQ(categories, (std::set<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(lunarBonus);
    EXPECT_TRUE(runeBonus);
    for (const char* text :
         {"give_gift_limit_reached_title", "give_gift_limit_reached_info", "give_gift_same_person_title",
          "give_gift_same_person_info", "give_gift_general_error_info"})
        EXPECT_NE(managers::LocalizationManager::msg(text), text);
}

#endif
