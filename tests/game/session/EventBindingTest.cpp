// The condition users below the event hub, bound at start-up on the bundled
// content: each answer comes from EventManager (the defaults answer
// otherwise).

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Settings.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/SkillPointProgress.h"
#include "engine/defs/Defs.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/GameplayTipDataVO.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventBindings.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::EventManager;
using managers::vo::GameConditionVO;

// Asks the installed services about lists of conditions and compares the answers with the state of
// a fake player. eventBindingList() builds the typed vector that the services take, one
// GameConditionVO for each pair of type and count. The fixture installs the game's services first
// and then puts the fake in as EventPlayer, so EventManager reads its level and listens on its
// dispatcher. Tests that dispatch an event first complete the hub's loading, because that is the
// step that subscribes it.
rt::Value eventBindingList(std::vector<std::pair<std::string_view, double>> conditions) {
    auto vector = rt::VectorObject::create(GameConditionVO::kAlias);
    for (const auto& [type, count] : conditions) {
        auto condition = std::make_shared<GameConditionVO>();
        condition->m_Type = type;
        condition->m_Count = count;
        vector->items().emplace_back(condition);
    }
    return rt::Value(vector);
}

// The patches' conditions as bound, with the actions recorded and the home
// level loaded.
class EventBindingSettingsEvents final : public managers::EventSettingsEvents {
public:
    void doGameActions(const rt::Value& actions, std::string_view source) override {
        // The raw pointer serves as an identity to compare with a patch's own actions object; it
        // is not dereferenced. Actions that are not an object are recorded as null, so the number
        // of calls stays right.
        acted.push_back(actions.isObject() ? actions.asObject().get() : nullptr);
        sources.emplace_back(source);
    }
    int32_t getCurLevel() override { return 244; }
    std::vector<const void*> acted;
    std::vector<std::string> sources;
};

// Lends the tips a table that the test can read too. The member is mutable because
// gameplayTipTable() is const but returns a pointer through which the table may be changed.
class EventBindingFacts final : public managers::LocalPlayerFacts {
public:
    std::vector<std::shared_ptr<game::tracked::GameplayTipDataVO>>* gameplayTipTable() const override {
        return &m_Table;
    }
    mutable managers::TipsManager::TipTable m_Table;
};

class EventBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        EventManager::reset();
        vex::test::loadContentTable();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::DefsStartupSteps::prepare();
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        // This comes after installGameServices() so that the fake replaces whatever player that
        // call installed. The previous one is kept and put back in TearDown.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
    }
    void TearDown() override {
        // The hub is reset while the fake player, whose dispatcher it may be subscribed to, is
        // still installed.
        EventManager::reset();
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::TipsManager::reset();
        managers::LocalPlayerFacts::install(nullptr);
        m_Services.reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    void dispatch(std::string_view type) {
        game::CustomEvent event{std::string(type), rt::Value(-1)};
        m_Player->m_Dispatcher->dispatchEvent(event);
    }

    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(EventBindingTest, LoadCompletionSubscribesTheHub) {
    game::GameServices::get().managerGameLoadComplete("EventManager");
    // The count is exact, so adding an event to the hub or dropping one changes this number.
    EXPECT_EQ(EventManager::eventStrings().size(), 44u);
}

TEST_F(EventBindingTest, APatchActsAtLoadOrOnceItsConditionsHold) {
    game::Settings::init();
    ASSERT_EQ(game::Settings::patchTags().size(), 2u);
    const auto immediate = game::Settings::patchTags()[0];
    const auto levelTwo = game::Settings::patchTags()[1];
    // The total is the sum of the conditions' counts, as 2 + 4 = 6 in the mission test below. A
    // total of 2 therefore fits a patch that waits for level 2.
    ASSERT_EQ(managers::EventManager::getConditionsTotalCount(levelTwo->conditions), 2);
    auto events = std::make_shared<EventBindingSettingsEvents>();
    game::Settings::setEvents(events);
    game::GameServices::get().managerGameLoadComplete("EventManager");
    game::Settings::applyPatches();
    ASSERT_EQ(events->acted.size(), 1u);
    EXPECT_EQ(events->acted[0], immediate->actions.asObject().get());
    EXPECT_EQ(events->sources, (std::vector<std::string>{"patch"}));
    // The event alone is not enough. The fake player is still below level 2, so the hub checks the
    // conditions, finds them unmet and the patch keeps waiting.
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_EQ(events->acted.size(), 1u);
    m_Player->m_Level = 2;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    // The second event at level 2 shows that the patch acts once: the list grows from 1 to 2
    // entries, not to 3.
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    ASSERT_EQ(events->acted.size(), 2u);
    EXPECT_EQ(events->acted[1], levelTwo->actions.asObject().get());
}

TEST_F(EventBindingTest, LevelSwapsAndCustomGatesFollowTheirConditions) {
    const rt::Value unmet = eventBindingList({{EventManager::kConditionPlayerLevel, 2}});
    const rt::Value met = eventBindingList({{EventManager::kConditionPlayerLevel, 1}});
    EXPECT_FALSE(engine::WorldDefsNeighbours::current().checkConditionsComplete(unmet));
    EXPECT_TRUE(engine::WorldDefsNeighbours::current().checkConditionsComplete(met));
    // The reset works on the condition objects inside the list, so `met` itself loses its
    // completed mark. The playfield's question two checks later gets true again, because the level
    // is compared anew and not read from the old mark.
    engine::WorldDefsNeighbours::current().resetConditions(met);
    EXPECT_FALSE(met.as<rt::VectorObject>()->items()[0].as<GameConditionVO>()->m_Status->complete);
    EXPECT_FALSE(engine::PlayfieldServices::get().checkConditionsComplete(unmet));
    EXPECT_TRUE(engine::PlayfieldServices::get().checkConditionsComplete(met));
}

TEST_F(EventBindingTest, ATipsTriggersReportToTheTips) {
    auto facts = std::make_shared<EventBindingFacts>();
    managers::LocalPlayerFacts::install(facts);
    auto tip = std::make_shared<managers::vo::GameplayTipVO>();
    tip->id = 5;
    tip->name = "tip5";
    tip->triggers = eventBindingList({{EventManager::kConditionPlayerLevel, 3}});
    managers::TipsManager::setTips({tip});
    EventManager::onGameLoadComplete();
    // The tips are set and the hub is loaded before the listening starts. Tip 5 then has a locked
    // entry in the table, which the next line reads before any event is sent.
    managers::TipsManager::startListening(facts->m_Table);
    EXPECT_FALSE(managers::TipsManager::getGameplayTipData(facts->m_Table, 5)->unlocked());
    m_Player->m_Level = 3;
    dispatch("EVENT_PLAYER_LEVEL_CHANGE");
    EXPECT_TRUE(managers::TipsManager::getGameplayTipData(facts->m_Table, 5)->unlocked());
}

TEST_F(EventBindingTest, MissionsCountTheirMetPartAndTheStoreReadsThePromotionLevel) {
    m_Player->m_Level = 2;
    const rt::Value mission =
        eventBindingList({{EventManager::kConditionPlayerLevel, 2}, {EventManager::kConditionBattleMedals, 4}});
    // Level 2 of 2 contributes 2 and the medals contribute nothing yet, so 2 of the total of 6 are
    // met. A null list counts as 0.
    EXPECT_EQ(engine::SkillPointProgress::current().getConditionsCount(mission), 2);
    EXPECT_EQ(engine::SkillPointProgress::current().getConditionsTotalCount(mission), 6);
    EXPECT_EQ(engine::SkillPointProgress::current().getConditionsCount(rt::Value::null()), 0);
    const rt::Value offer = eventBindingList({{EventManager::kConditionPlayerLevel, 9},
                                              {EventManager::kConditionPromotionLevel, 12},
                                              {EventManager::kConditionPromotionLevel, 30}});
    // The level condition of 9 is passed over for its type, and of the two promotion conditions
    // the first one wins, so the answer is 12 and not 30.
    EXPECT_EQ(game::PlayerServices::get().getPromotionLevel(offer), 12);
}

} // namespace

#endif
