// Rune prices: a rune's price is its rarity's; a batch costs the average
// price times the count raised to "RunePricePowerModifier".

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "managers/DataTableFixture.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using game::Macro;

namespace {

// Runes 101 (rarity 1), 102 (rarity 3) and 103 (rarity 9, which no catalogue has).
class MacroRunesLookups final : public engine::RewardTagLookups {
public:
    // Gives null for an unlisted id, which the price lookup turns into a ReferenceError, while 103
    // gives a valid rune whose rarity cannot be found.
    std::shared_ptr<engine::LootTag> getLootTagById(int32_t id) override {
        const std::map<int32_t, int32_t> rarities = {{101, 1}, {102, 3}, {103, 9}};
        const auto found = rarities.find(id);
        if (found == rarities.end())
            return nullptr;
        auto rune = std::make_shared<engine::LootTag>();
        rune->id = id;
        rune->invenType = "rune";
        rune->m_ItemRarityId = found->second;
        return rune;
    }
};

} // namespace

// Swaps in the rune lookups for one test and puts the former ones back, because the installed
// lookups are shared by the whole process.
class MacroRunesTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        // The aliases must be known before load() passes typed records through the data table, so
        // that they come back as their classes.
        managers::RegisterClassAliases::registerClassAliases();
        m_Previous = engine::RewardTagLookups::install(std::make_shared<MacroRunesLookups>());
    }
    void TearDown() override {
        engine::RewardTagLookups::install(m_Previous);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Builds the two tables a batch price depends on, the rarity prices and the exponent, and
    // publishes them as one data table. Both init calls come after loadDataTable because they read
    // from it.
    void load(double modifier) {
        auto rarities = rt::VectorObject::create(managers::vo::MonsterRarityTagVO::kAlias);
        for (const auto& [id, name, price] : {std::tuple{1, "common", 20}, std::tuple{3, "rare", 60}}) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = id;
            rarity->m_Name = name;
            rarity->m_RunePrice = price;
            rarities->push(rt::Value(rarity));
        }
        auto power = std::make_shared<game::MacroValVO>();
        power->id = 1;
        power->name = std::string(Macro::kRunePricePowerModifier);
        // Macro values are a list of rows, so even a single number needs a row of one column
        // inside an array of one row.
        power->valArr = rt::Value(rt::Array::create({rt::Value(rt::Vector<double>::create({modifier}))}));
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey, rt::Value(rarities));
        table->set(Macro::kDataKey, rt::Value(rt::Array::create({rt::Value(power)})));
        loadDataTable(table);
        Macro::init();
        managers::MonsterRarityManager::init();
    }

    std::shared_ptr<engine::RewardTagLookups> m_Previous;
};

TEST_F(MacroRunesTest, ARuneCostsItsRaritysPrice) {
    load(1);
    EXPECT_EQ(Macro::runeToStarGems(101), 20);
    EXPECT_EQ(Macro::runeToStarGems(102), 60);
    // A rune with an unknown rarity is free, whereas an unknown rune is an error; the two cases
    // must stay apart.
    EXPECT_EQ(Macro::runeToStarGems(103), 0);
    EXPECT_THROW(Macro::runeToStarGems(999), rt::ReferenceError);
}

TEST_F(MacroRunesTest, ABatchCostsTheAveragePriceTimesTheCountRaisedToTheModifier) {
    // With modifier 1 the count cancels out and the plain sum remains: 2 * 20 + 60 = 100. An empty
    // batch must give 0 although it has no average. The results 89.6 and 63.5 become 90 and 64, so
    // prices are rounded, not cut off.
    const struct {
        double modifier;
        std::map<int32_t, double> runes;
        int32_t price;
    } cases[] = {
        {0.9, {}, 0},
        {1, {{101, 2}, {102, 1}}, 100},
        // 100 / 3 * 3^0.9 = 89.6
        {0.9, {{101, 2}, {102, 1}}, 90},
        // A fraction of a rune adds to the sum, not to the count: 110 / 3 * 3^0.5 = 63.5.
        {0.5, {{101, 2.5}, {102, 1}}, 64},
        {0.9, {{103, 4}}, 0},
    };
    for (const auto& c : cases) {
        // Each case needs its own exponent, so the definitions of the previous case are dropped
        // before loading again.
        engine::Defs::current().reset();
        load(c.modifier);
        EXPECT_EQ(Macro::totalRunesToStarGems(c.runes), c.price) << c.modifier << " over " << c.runes.size();
    }
}
