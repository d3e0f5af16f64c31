// The bundled building catalogue, item rows and breed rules load.

#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/objects/ModelServices.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using BM = managers::BuildingManager;

TEST(EconomyContent, TheBundledBuildingsItemsAndRulesLoad) {
    vex::test::loadContentTable();
    managers::LocalizationManager::init();
    // The catalogue's start caches the pet figures' art in the model cache.
    auto previousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
    BM::reset();
    BM::init();
    managers::BreedingManager::init();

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

    BM::reset();
    managers::BreedingManager::reset();
    managers::LocalizationManager::reset();
    engine::Defs::current().reset();
    managers::GlobalDataManager::reset();
    engine::ModelServices::install(std::move(previousModels));
}

} // namespace

#endif
