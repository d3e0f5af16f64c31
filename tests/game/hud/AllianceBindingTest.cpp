// The alliance bindings of start-up, on the bundled content: the stored
// membership the session start reports answers the player's, the HUD's and
// the event hub's questions, and founding asks the tuned cost.

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/events/EventServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "rt/lang/Array.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::AllianceManager;

// Keeps the text of each info dialog in the order shown and ignores the first argument, so a test
// can read what the player would have been told.
class AllianceBindingDialogs final : public managers::AllianceServices {
public:
    void allianceInfoDialog(std::string_view, std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// Runs the bindings that installGameServices makes, so the tests ask the same service objects as
// the game does.
class AllianceBindingTest : public vex::test::DataTableTest {
protected:
    // The old definitions are cleared before the content table is loaded, and the scope exists
    // before the services are installed, so that it spans the whole installation.
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
    }
    void TearDown() override {
        // Undone in reverse: the alliance state goes while the services are still installed, then
        // the scope, then the definitions.
        AllianceManager::reset();
        m_Services.reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

// One call to setAllianceMembership must change the answers of three separate services. The first
// argument is the alliance id; the second decides whether challenges can be managed: 4 may not, 1
// may.
TEST_F(AllianceBindingTest, AStoredMembershipAnswersEveryQuestionAtStart) {
    EXPECT_FALSE(game::hud::HudServices::get().isInAlliance());
    managers::SessionServices::get().setAllianceMembership(12, 4);
    EXPECT_EQ(game::PlayerServices::get().playerAllianceId(), 12);
    EXPECT_TRUE(game::hud::HudServices::get().isInAlliance());
    EXPECT_TRUE(managers::EventServices::get().isInAlliance());
    EXPECT_FALSE(game::hud::HudServices::get().canManageChallenges());
    managers::SessionServices::get().setAllianceMembership(12, 1);
    EXPECT_TRUE(game::hud::HudServices::get().canManageChallenges());
    // The pair -1, -1 means no alliance, so the answer goes back to false after a membership was
    // set.
    managers::SessionServices::get().setAllianceMembership(-1, -1);
    EXPECT_FALSE(managers::EventServices::get().isInAlliance());
}

// Tries to found an alliance that the player can't pay for, and expects one dialog with the price
// and no lock left on the alliance UI.
TEST_F(AllianceBindingTest, FoundingWithoutTheCostNamesTheTunedCost) {
    game::Macro::init();
    const int32_t cost = AllianceManager::allianceStartCostLunar();
    // With a cost of zero there would be nothing the player couldn't afford, and the refusal below
    // would not be tested.
    ASSERT_GT(cost, 0);
    auto dialogs = std::make_shared<AllianceBindingDialogs>();
    // Installed after SetUp has bound the game's own services, so it replaces the alliance dialogs
    // only. The test keeps its own pointer to read the texts.
    managers::AllianceServices::install(dialogs);
    AllianceManager::startAlliance("Wolves", "", 0, 0, 0, 0, 0);
    EXPECT_FALSE(AllianceManager::isAllianceUILocked());
    // The expected text is built from the same message key with the cost as its single parameter,
    // so the test doesn't depend on the wording.
    auto params = rt::Array::create();
    params->push(rt::Value(std::to_string(cost)));
    // A fatal check, because the next one reads the first element.
    ASSERT_EQ(dialogs->texts.size(), 1u);
    EXPECT_EQ(dialogs->texts[0],
              managers::LocalizationManager::msg("alliance_cannot_afford_alliance", rt::Value(params)));
}

} // namespace
