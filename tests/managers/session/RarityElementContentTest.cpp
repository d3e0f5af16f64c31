// The bundled rarities and elements: the catalogues start from them without
// an error, and every reference between them resolves.

#ifdef VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/LunarPerLevelVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <string>
#include <vector>

using managers::ElementManager;
using managers::MonsterRarityManager;

// Loads the bundled table anew for each test. The table comes before the inits that start from it,
// and the two catalogues come last.
class RarityElementContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        MonsterRarityManager::init();
        ElementManager::init();
    }
    void TearDown() override {
        // The definitions are shared by the whole process, so they are cleared here and do not
        // carry over into the next test.
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }
};

TEST_F(RarityElementContentTest, RaritiesAreCompleteAndReferToEachOther) {
    EXPECT_EQ(MonsterRarityManager::getAllIdsInOrder(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MonsterRarityManager::getDefaultRarityName(), "Common");
    // Carried from one rarity to the next, so the comparison at the end of the loop relies on the
    // ids coming in ascending order.
    int32_t lastOpeningLevel = 0;
    for (const int32_t id : MonsterRarityManager::getAllIdsInOrder()) {
        const auto rarity = MonsterRarityManager::getRarity(id);
        EXPECT_GT(rarity->m_SellPrice, 0) << id;
        EXPECT_GT(rarity->m_LevelCostLunarBase, 0) << id;
        EXPECT_GT(rarity->m_LevelCostLunarExpPerLevel, 1) << id;
        // Together with the next line this keeps the slot range ordered and within 3: minimum <=
        // maximum <= 3.
        EXPECT_LE(rarity->m_MinTalismanCrystalSlots, rarity->m_MaxTalismanCrystalSlots) << id;
        EXPECT_LE(rarity->m_MaxTalismanCrystalSlots, 3) << id;
        EXPECT_GT(rarity->m_OnlyGate, 0) << id;
        // The sum has to stay below 1, so that something of the whole is left after both gates;
        // 0.5 and 0.5 would already fail.
        EXPECT_LT(rarity->m_FirstGate + rarity->m_SecondGate, 1) << id;
        // An assertion that ends the test, since the following lines dereference both pointers.
        ASSERT_TRUE(rarity->m_BreedingTime && rarity->m_IncubationTime) << id;
        EXPECT_GT(rarity->m_BreedingTime->getTotalSeconds(), 0) << id;
        EXPECT_GT(rarity->m_IncubationTime->getTotalSeconds(), 0) << id;
        ASSERT_TRUE(rarity->m_LunarProductionPerHourPerLevel) << id;
        EXPECT_FALSE(rarity->m_LunarProductionPerHourPerLevel->items().empty()) << id;
        // Offspring tables name rarities of the catalogue.
        for (const auto& table :
             {rarity->m_OffspringRarityWeightsAtMinLevel, rarity->m_OffspringRarityWeightsAtMaxLevel}) {
            // The member names of the table are rarity ids as text, so each is wrapped in a value
            // for the lookup. A failure prints the rarity and the key that did not resolve.
            for (const auto& entry : table->dynamicMembers())
                EXPECT_TRUE(MonsterRarityManager::getRarity(rt::Value(entry.first)))
                    << id << " " << entry.first;
        }
        EXPECT_TRUE(rarity->getOffspringRarityWeightsAtLevel(1, 100)) << id;
        // Rarer rarities open for breeding at later player levels.
        EXPECT_TRUE(rarity->canBreed()) << id;
        // Finds the lowest player level with a breeding cap above 0, counting up from 1. The loop
        // has no upper limit, so it relies on each rarity opening at some level.
        int32_t opening = 1;
        while (rarity->getBreedingCapAtPlayerLevel(opening) <= 0)
            ++opening;
        // Two rarities may open at the same level; a rarer one must just not open earlier than the
        // one before it.
        EXPECT_GE(opening, lastOpeningLevel) << id;
        lastOpeningLevel = opening;
    }
    EXPECT_EQ(MonsterRarityManager::getHighestRarityByPlayerLevel(1)->m_Id, 1);
}

TEST_F(RarityElementContentTest, SixElementsInACycleAndTheTwoSpecialOnes) {
    std::vector<std::string> names;
    for (const int32_t id : ElementManager::getAllIds(true))
        names.push_back(ElementManager::idToName(id));
    // The names are expected in alphabetical order, and comparing whole lists also catches a
    // missing or an additional element.
    EXPECT_EQ(names,
              (std::vector<std::string>{"aquatic", "flame", "flora", "lightning", "snow", "terra", "wild"}));
    ASSERT_TRUE(ElementManager::getElementById(ElementManager::kRandomElementId));
    // The random element has to be the last entry of the catalogue.
    EXPECT_EQ(ElementManager::elements().back()->m_Id, ElementManager::kRandomElementId);

    for (const int32_t id : ElementManager::getAllIds()) {
        // Each beats one and loses to one, and its opposite is neither.
        const int32_t beaten = ElementManager::getWeakOpponentId(id);
        const int32_t beater = ElementManager::getStrongOpponentId(id);
        // The attacker is the first argument: against the element it beats the multiplier is
        // strong, against the one that beats it weak. The beaten element attacking back is
        // therefore a weak attack.
        EXPECT_EQ(ElementManager::getElementMultiplier(id, beaten), ElementManager::kDamageStrong) << id;
        EXPECT_EQ(ElementManager::getElementMultiplier(id, beater), ElementManager::kDamageWeak) << id;
        EXPECT_TRUE(ElementManager::isWeakAttack(beaten, id)) << id;
        // Found by trying all elements; the last match is kept, and the checks below need a real
        // one.
        int32_t opposite = 0;
        for (const int32_t other : ElementManager::getAllIds()) {
            if (ElementManager::isComplementary(id, other))
                opposite = other;
        }
        EXPECT_TRUE(ElementManager::elementCompare(id, ElementManager::kElementCompareNeutral, opposite))
            << id;
        // The relation has to hold in both directions.
        EXPECT_TRUE(ElementManager::isComplementary(opposite, id)) << id;
    }
}

TEST_F(RarityElementContentTest, TheTuningValuesTheFormulasReadArePresent) {
    // Only the presence of each tag is checked here, so tuning a value does not break the test.
    for (const char* name : {"battleSpeedAdjust", "beastXpMultiplier", "beastXpBase",
                             "autoTuneBeastLevelMaxAdj", "autoTuneBeastLevelMinDelta"})
        EXPECT_TRUE(game::Macro::getTagByName(name)) << name;
    // The content was loaded in SetUp, so this looks back at messages logged there.
    EXPECT_EQ(countLog("unusable"), 0);
}

#endif
