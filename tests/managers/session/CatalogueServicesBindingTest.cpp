// The managers answer the catalogues' start-up once bindEngineServices has
// installed their CatalogueServices: steps go to the InitManager, records
// through the A/B tests, alias rows to the class-alias table. (The campaign's
// planets are looked up in CampaignManagerTest.)

#include "engine/app/Globals.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/InitManager.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Swaps the engine's services for the managers' own around each test and undoes the static state
// the test leaves behind, so the tests can run in any order within one process.
class CatalogueServicesBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing null hands back the services that were in place. They are kept so that
        // TearDown can install them again.
        m_Previous = engine::CatalogueServices::install(nullptr);
        managers::bindEngineServices();
    }
    void TearDown() override {
        engine::CatalogueServices::install(m_Previous);
        managers::InitManager::reset();
        managers::ABTestManager::reset();
        game::Globals::m_AbTestId = 0;
        game::Globals::m_AbTestGroupId = 0;
    }

    std::shared_ptr<engine::CatalogueServices> m_Previous;
};

std::shared_ptr<engine::CampaignPlanetTag> bindingTestRecord(int32_t id, int32_t testId, int32_t groupId) {
    auto tag = std::make_shared<engine::CampaignPlanetTag>();
    tag->id = id;
    tag->name = "record_" + std::to_string(id) + "_" + std::to_string(groupId);
    tag->m_AbTestId = testId;
    tag->m_AbTestGroupId = groupId;
    return tag;
}

} // namespace

TEST_F(CatalogueServicesBindingTest, TheManagersAnswerTheCataloguesStartUp) {
    // Clears steps left by earlier tests, so the pending list below reflects this registration.
    managers::InitManager::reset();
    engine::DefsCatalogueSupport::registerStep(
        "SampleTags", [] {}, [] { return false; }, {"GlobalDataManager"});
    const auto pending = managers::InitManager::pendingSteps();
    EXPECT_NE(std::find(pending.begin(), pending.end(), "SampleTags"), pending.end());

    // The player is in group 1 of test 2: that variant is seen, group 2's is not.
    game::Globals::m_AbTestId = 2;
    game::Globals::m_AbTestGroupId = 1;
    // The three records share one hash, and the lookup finds nothing for any id, so the results
    // below differ just by test and group.
    const auto hash = rt::Dictionary::create();
    const auto find = [](int32_t) -> rt::ObjectPtr { return nullptr; };
    // Test 0 and group 0 put a record outside any test, so it is accepted although the player is
    // in test 2.
    EXPECT_TRUE(
        engine::DefsCatalogueSupport::finalizeTag(bindingTestRecord(1, 0, 0), hash, rt::Value::null(), find));
    EXPECT_TRUE(
        engine::DefsCatalogueSupport::finalizeTag(bindingTestRecord(2, 2, 1), hash, rt::Value::null(), find));
    EXPECT_FALSE(
        engine::DefsCatalogueSupport::finalizeTag(bindingTestRecord(3, 2, 2), hash, rt::Value::null(), find));

    // Only the named catalogue's rows.
    auto& registry = rt::ClassRegistry::instance();
    // The alias table is shared by the whole process. A TileTag alias left from elsewhere would
    // make the null check below fail.
    registry.clearAliases();
    engine::DefsCatalogueSupport::registerClassAliases("CampaignManager");
    EXPECT_EQ(rt::getClassByAlias("com.vexmoor.engine.CampaignPlanetTag"),
              &engine::CampaignPlanetTag::staticClassInfo());
    EXPECT_EQ(rt::getClassByAlias("com.vexmoor.engine.TileTag"), nullptr);
    // Proves that the alias text is right: the null just above came from asking for another
    // catalogue's rows, not from a misspelt alias.
    engine::TileTag::registerClassAliases();
    EXPECT_EQ(rt::getClassByAlias("com.vexmoor.engine.TileTag"), &engine::TileTag::staticClassInfo());
}
