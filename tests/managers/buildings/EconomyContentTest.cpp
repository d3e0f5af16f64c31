// The bundled building catalogue, item rows and breed rules load, and every
// level a building can leave is priced.

#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/objects/ModelServices.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;

class EconomyContent : public ::testing::Test {
protected:
    void SetUp() override {
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        // The catalogue's start caches the pet figures' art in the model cache.
        m_PreviousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        BM::reset();
        BM::init();
        managers::BreedingManager::init();
    }
    void TearDown() override {
        BM::reset();
        managers::BreedingManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::ModelServices::install(std::move(m_PreviousModels));
    }

    std::shared_ptr<engine::ModelServices> m_PreviousModels;
};

TEST_F(EconomyContent, TheBundledBuildingsItemsAndRulesLoad) {
    std::set<std::string> types;
    for (const auto& tag : BM::getAllTags())
        types.insert(tag->type);
    EXPECT_EQ(types.size(), 13u) << "one building of every type";
    ASSERT_TRUE(BM::getTag(5));
    EXPECT_EQ(BM::getTag(5)->type, "cosmic forge");
    EXPECT_EQ(BM::getTag(36)->type, "space ship");
    EXPECT_EQ(BM::getTag(412)->type, "comm tower");
    std::vector<int32_t> labItems;
    for (const auto& tag : BM::getAllTags()) {
        if (tag->type != "laboratory")
            continue;
        for (const auto& item : tag->items.as<rt::VectorObject>()->itemsAs<managers::vo::BuildingItemVO>()) {
            labItems.push_back(item->getItemId());
            EXPECT_EQ(item->getUpgradeCount(), 3);
        }
    }
    EXPECT_EQ(labItems, (std::vector<int32_t>{1001, 1002, 1003}));
    EXPECT_EQ(managers::BreedingManager::allBreedRules().size(), 2u);
}

// A level's record holds the price and time of the upgrade that leaves it
// (the upgrade job reads the record of the level it starts from): every level
// below the last costs something and takes time, and the last, which leads
// nowhere, carries neither.
TEST_F(EconomyContent, EveryLevelABuildingCanLeaveHasAPriceAndATime) {
    int32_t priced = 0;
    for (const auto& tag : BM::getAllTags()) {
        const auto upgrades = tag->upgrades.as<rt::VectorObject>();
        ASSERT_TRUE(upgrades) << tag->name;
        const auto last = static_cast<int32_t>(upgrades->items().size()) - 1;
        for (int32_t level = 0; level <= last; ++level) {
            SCOPED_TRACE(tag->name + " record " + std::to_string(level));
            const auto costs = BM::upgradeCost(tag, nullptr, level);
            const auto time = BM::upgradeTime(tag, nullptr, level);
            if (level == last) {
                EXPECT_TRUE(!costs || costs->empty());
                EXPECT_FALSE(time);
                continue;
            }
            ASSERT_TRUE(costs && !costs->empty());
            for (const auto& cost : *costs)
                EXPECT_GT(cost->value(), 0) << "cost type " << cost->m_Type;
            ASSERT_TRUE(time);
            EXPECT_GT(time->getTotalSeconds(), 0);
            ++priced;
        }
    }
    EXPECT_GT(priced, 0);
}

} // namespace

#endif
