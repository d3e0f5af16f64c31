// The missions and the local notifications as the game installs them, on
// the bundled content: the records are the player's, the hooks and the
// deactivation reach the managers (the defaults do nothing).

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/hud/HudManager.h"
#include "game/player/PlayerFixture.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/events/CustomEvent.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/DDLObject.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudServices.h"
#include "game/player/Player.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/SkillPointSaveData.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/events/LocalNotificationServices.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SkillPointServices.h"
#include "managers/events/vo/NotificationConditionVO.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/session/StatsManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/platform/FakeLocalNotificationExtension.h"
#include "support/BundledContent.h"
#include "support/FakeEventPlayer.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::LocalNotificationManager;
using managers::SkillPointManager;

// Runs the game's own start-up installation of missions and local notifications on the bundled
// content, then checks what reaches the player's records and a fake notification extension. SetUp
// clears the static managers, loads the content table, installs the services and runs the
// definition steps, and creates the main player last, so that player meets loaded definitions. The
// tests then act through GameServices, a player event or a direct condition check, and read back
// saved states, the extension's call log or the answer. Much of this state is static, so TearDown
// has to clear it before another test runs.
class MissionBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        engine::Defs::current().reset();
        managers::EventManager::reset();
        SkillPointManager::reset();
        LocalNotificationManager::reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::DefsStartupSteps::prepare();
        // The texts are loaded before the definition steps run, and the steps run in list order
        // after prepare().
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        // The test keeps its own pointer to the installed fake, so it can read the calls that the
        // notification manager makes through the extension.
        m_Extension = std::make_shared<rt::FakeLocalNotificationExtension>();
        rt::LocalNotificationExtension::install(m_Extension);
        game::Globals::s_DeviceType = 1;
        m_Player = makeMainPlayer();
    }
    void TearDown() override {
        // The player is released first, while the managers and services it was created under still
        // exist.
        m_Player.reset();
        SkillPointManager::reset();
        LocalNotificationManager::reset();
        managers::EventManager::reset();
        rt::LocalNotificationExtension::install(nullptr);
        game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
        game::Globals::s_NewAppVersion = false;
        // The bound game queues its dialogs (rewards, offers) on the shared managers.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        m_Services.reset();
        managers::StatsManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        PlayerFixture::TearDown();
    }

    // Gives -1 when the player has no record for the mission, which keeps "never recorded" apart
    // from a record that is merely in progress.
    int32_t savedState(int32_t id) const {
        const auto record = m_Player->getSkillPointProgress(id);
        return record ? record->getState() : -1;
    }

    std::shared_ptr<rt::FakeLocalNotificationExtension> m_Extension;
    game::Player::PlayerPtr m_Player;

    // Held by pointer so that TearDown can end the scope at a set point: after the dialogs and the
    // HUD are reset, before the texts and the definitions go.
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(MissionBindingTest, TheLoadHookEvaluatesTheBundledMissionsIntoThePlayersRecords) {
    // Mission 304 has to exist in the bundled content, or the locked check further down would say
    // nothing about prerequisites.
    ASSERT_TRUE(SkillPointManager::getSkillPoint(304));
    game::GameServices& services = game::GameServices::get();
    services.managerGameLoadComplete("EventManager");
    services.managerGameLoadComplete("SkillPointManager");
    // No prerequisites, and an empty list: unlocked; a level to reach: no record.
    EXPECT_EQ(savedState(101), SkillPointManager::kStatusInProgressButNotSeen);
    EXPECT_EQ(savedState(102), SkillPointManager::kStatusInProgressButNotSeen);
    EXPECT_EQ(savedState(103), -1);
    // 304 depends on 101, which is in progress at this point but not complete.
    EXPECT_TRUE(SkillPointManager::isLocked(304));

    // The player levels up: the hub's event completes the first two.
    m_Player->setLevel(3);
    // The level is already 3 when the event goes out, so a listener that reads the player and one
    // that reads the event's value see the same number.
    game::CustomEvent levelChange{"EVENT_PLAYER_LEVEL_CHANGE", rt::Value(3)};
    m_Player->dispatchEvent(levelChange);
    EXPECT_EQ(savedState(101), SkillPointManager::kStatusComplete);
    EXPECT_EQ(savedState(102), SkillPointManager::kStatusComplete);
    // 304 waits for 101 to complete, then unlocks through its prerequisite listener.
    EXPECT_EQ(savedState(304), SkillPointManager::kStatusInProgressButNotSeen);
}

TEST_F(MissionBindingTest, InitTheLoadHookAndADeactivationReachTheNotifications) {
    // Set before the init call, whose expected log includes "cancelAll". The flag is static, so
    // TearDown puts it back to false.
    game::Globals::s_NewAppVersion = true;
    game::GameServices& services = game::GameServices::get();
    services.localNotificationInit();
    EXPECT_TRUE(LocalNotificationManager::isEnabled());
    // The whole log is compared, so an extra call or another order fails as well as a missing one.
    EXPECT_EQ(m_Extension->calls, (std::vector<std::string>{"create", "badge 0", "cancelAll"}));
    EXPECT_EQ(LocalNotificationManager::notificationTags().size(), 10u);

    // The shield time has to be there before the load hook runs, because the hook schedules the
    // shield notifications from the player's state at that moment.
    m_Player->addShieldTime(3000);
    // Drops the calls made by the init.
    m_Extension->calls.clear();
    services.managerGameLoadComplete("LocalNotificationManager");
    // ASSERT rather than EXPECT, since the next line indexes the result and must not run on an
    // empty list.
    ASSERT_EQ(m_Extension->scheduledUnder("kShieldEnd").size(), 2u);
    EXPECT_EQ(m_Extension->scheduledUnder("kShieldEnd")[0].title, "Shield fading");
    ASSERT_EQ(m_Extension->scheduledUnder("loginLapse").size(), 1u);
    EXPECT_EQ(m_Extension->scheduledUnder("loginLapse")[0].body, "Your beasts are waiting for you.");

    m_Extension->calls.clear();
    services.localNotificationReschedule();
    // The old notification is cancelled before the new one is scheduled, which is why the count
    // under "loginLapse" stays at 1 instead of growing to 2.
    EXPECT_EQ(m_Extension->calls.front(), "cancel loginLapse");
    EXPECT_EQ(m_Extension->scheduledUnder("loginLapse").size(), 1u);
}

TEST_F(MissionBindingTest, ARarityConditionComparesTheOrdersOfTheTwoRarityIds) {
    using C = managers::vo::NotificationConditionVO;
    // The condition finds its pet through the installed event player, so a fake one with a single
    // rare pet decides the left-hand side.
    auto pets = std::make_shared<vex::test::FakeEventPlayer>();
    auto rare = std::make_shared<engine::MonsterTag>();
    rare->rarityId = 3;
    pets->m_Pets.push_back(std::make_shared<engine::Pet>(rare, 1, rt::Value::null(), 7));
    // install() hands back the event player it replaces; it is kept so that the end of the test
    // can restore it.
    const auto previous = managers::EventPlayer::install(pets);
    auto job = std::make_shared<game::tracked::BuildingAppointmentDataVO>(
        0, io2::AppointmentSaveData::create(std::nullopt, engine::DDLObject::kSaveDataNullParent));
    // Index 0 leads to the pet pushed into m_Pets above.
    job->setParentOnePetIndex(0);
    struct Case {
        // A rarity id, not an order. The pet's own id is 3 while its order is 2, so comparing an
        // id with an order would mix two scales; in the case {3, 2, true} both sides resolve to
        // order 2.
        int32_t rhs;
        uint32_t op;
        bool expected;
    };
    // Rare (order 2) against uncommon, rare, epic, and an id no rarity has.
    for (const Case& c :
         {Case{2, 1, true}, Case{3, 2, true}, Case{5, 3, true}, Case{5, 4, false}, Case{99, 4, false}}) {
        auto condition = std::make_shared<C>();
        condition->m_LhsSource = C::kLhsValueTypePetOne;
        condition->m_LhsProperty = C::kPropertyRarity;
        condition->m_RhsValue = c.rhs;
        condition->m_Op = c.op;
        EXPECT_EQ(LocalNotificationManager::evaluateNotificationCondition(*condition, *job), c.expected)
            << c.rhs << " " << c.op;
    }
    // A failed EXPECT does not leave the test, so the previous event player is put back after a
    // failing case too.
    managers::EventPlayer::install(previous);
}

} // namespace

#endif
