// The bundled gameplay tips: the start-up step reads and localises them, and
// the loading screen's pick finds its category.
#ifdef VEX_HAVE_STANDIN // the content compiler comes with the stand-in's tests
#include "managers/DataTableFixture.h"
#include "engine/app/LocalizationManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Log.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using managers::TipsManager;

class TipsContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::LocalizationManager::reset();
        TipsManager::reset();
        vex::test::loadContentTable();
        rt::Log::setLevel(rt::LogLevel::Warning);
        managers::LocalizationManager::init();
    }
    void TearDown() override {
        TipsManager::reset();
        managers::LocalizationManager::reset();
        DataTableTest::TearDown();
    }
};

TEST_F(TipsContentTest, TheBundledTipsLoadLocalisedWithTheirCategories) {
    TipsManager::init();
    ASSERT_TRUE(TipsManager::inited());
    ASSERT_FALSE(TipsManager::tips().empty());
    std::set<uint32_t> categories;
    for (const auto& tip : TipsManager::tips()) {
        ASSERT_TRUE(tip);
        categories.insert(tip->m_Category);
        // Localised: a text, no longer its tag.
        EXPECT_EQ(tip->getTipText().find("tip_text_"), std::string::npos) << tip->name;
        EXPECT_EQ(tip->title.find("tip_title_"), std::string::npos) << tip->name;
    }
    EXPECT_EQ(categories, (std::set<uint32_t>{1, 2, 8, 9}));
    const auto loading = TipsManager::getTipFromCategory(TipsManager::kCategoryLoadingScreens, false);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->m_Category, TipsManager::kCategoryLoadingScreens);
}

} // namespace
#endif
