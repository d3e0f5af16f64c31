/*
 * Tests the Settings registry: choosing a settings group, finding CRM and demo records, and
 * applying patches. Records are built as typed objects, sent through AMF 3 by load, and read back
 * after Settings::init, so the cases cover the decoding as well as the lookups. Patches also need
 * the game's conditions, actions and level, which a recording fake supplies through
 * SettingsEvents. Groups, definitions and the installed events are static state, so the fixture
 * resets the definitions and the patch test puts back the events it replaced.
 */
#include "engine/app/Settings.h"

#include "engine/app/SettingsEvents.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/defs/vo/DemoTagVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "managers/DataTableFixture.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using game::Settings;
using game::SettingsEvents;

namespace {

// Conditions are objects with a "done" flag; actions are text labels.
class SettingsFakeEvents : public SettingsEvents {
public:
    // All conditions must be done; an empty list counts as complete.
    bool checkConditionsComplete(const rt::Value& conditions) override {
        for (const rt::Value& condition : conditions.as<rt::Array>()->items()) {
            if (!condition.asObject()->get("done").toBoolean())
                return false;
        }
        return true;
    }
    void clearConditionStatuses(const rt::Value&) override { ++cleared; }
    // Listeners are keyed by callback id, so a second registration with the same id replaces the
    // first.
    void addConditionListener(ConditionCallback callback, int32_t callbackId, const rt::Value&) override {
        listeners[callbackId] = std::move(callback);
    }
    void removeConditionListener(int32_t callbackId) override { listeners.erase(callbackId); }
    // Records each action together with its source, so patch 1 shows up as "now/patch".
    void doGameActions(const rt::Value& actions, std::string_view source) override {
        for (const rt::Value& action : actions.as<rt::Array>()->items())
            done.push_back(action.toString() + "/" + std::string(source));
    }
    int32_t getCurLevel() override { return level; }

    // Plays the part of the game reporting progress. A report for an id without a listener is
    // dropped, so a test may report again after the listener has been removed.
    void report(int32_t callbackId, int32_t progress) {
        const auto listener = listeners.find(callbackId);
        if (listener != listeners.end())
            listener->second(rt::Value::null(), callbackId, progress, rt::Value::null());
    }

    int32_t level = 3;
    int32_t cleared = 0;
    std::vector<std::string> done;
    std::map<int32_t, ConditionCallback> listeners;
};

// Only the id and name are set; the other fields keep the defaults of Settings, which the tests
// rely on.
std::shared_ptr<Settings> settingsGroup(int32_t id, std::string name) {
    auto group = std::make_shared<Settings>();
    group->id = id;
    group->name = std::move(name);
    return group;
}

std::shared_ptr<game::vo::PatchTagVO> settingsPatch(int32_t id, int32_t levelID, bool conditionsHold,
                                                    std::string action) {
    auto patch = std::make_shared<game::vo::PatchTagVO>();
    // The id is also the callback id under which the patch listens, so report(3, ...) reaches
    // patch 3.
    patch->id = id;
    patch->name = "patch" + std::to_string(id);
    // With -1 the patch applies at any level; otherwise it waits until the player's level matches.
    patch->levelID = levelID;
    auto condition = rt::Object::create();
    condition->set("done", rt::Value(conditionsHold));
    patch->conditions = rt::Value(rt::Array::create({rt::Value(condition)}));
    patch->actions = rt::Value(rt::Array::create({rt::Value(std::move(action))}));
    return patch;
}

rt::Value settingsList(std::vector<rt::ObjectPtr> records) {
    auto list = rt::Array::create();
    for (auto& record : records)
        list->push(rt::Value(std::move(record)));
    return rt::Value(list);
}

} // namespace

class SettingsTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        // The aliases have to be registered before anything is loaded, so that AMF 3 records come
        // back as their own classes and not as plain objects.
        Settings::registerClassAliases();
    }
    void TearDown() override {
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Through AMF 3, as the data file delivers them.
    void load(std::map<std::string, rt::Value> keys) {
        auto table = rt::Object::create();
        for (auto& [key, value] : keys)
            table->set(key, value);
        loadDataTable(table);
        Settings::init();
    }
};

TEST_F(SettingsTest, GroupsChangeByNameAnyCaseOrById) {
    auto main = settingsGroup(1, "Main");
    // 99 and 250 differ from the defaults 150 and 200, so the checks below can pass only if the
    // values survived the round trip.
    main->baseMaxAura = 99;
    main->setPetValueMultiplier(250);
    load({{"Settings.allSettingsGroups", settingsList({main, settingsGroup(2, "Test")})}});
    ASSERT_TRUE(Settings::inited());
    // No group was asked for: init selects the one named "main" by itself, ignoring case.
    ASSERT_EQ(Settings::settings()->name, "Main");
    EXPECT_EQ(Settings::settings()->classInfo(), &Settings::staticClassInfo());
    EXPECT_EQ(Settings::settings()->baseMaxAura, 99);
    EXPECT_EQ(Settings::settings()->getPetValueMultiplier(), 250);
    EXPECT_EQ(countLog("Changing settings to Main..."), 1);

    Settings::changeSettings(rt::Value(2));
    EXPECT_EQ(Settings::settings()->name, "Test");
    Settings::changeSettings(rt::Value("main"));
    // The text "2" matches no group name and is taken as an id, so it selects the same group as
    // the number 2.
    Settings::changeSettings(rt::Value("2"));
    EXPECT_EQ(Settings::settings()->name, "Test");
    Settings::changeSettings(rt::Value("MAIN"));
    // An unknown id, an unknown name and an empty name are each logged and leave the current group
    // in place, here the one chosen just before the loop.
    for (const rt::Value& unknown : {rt::Value(3), rt::Value("nowhere"), rt::Value("")}) {
        Settings::changeSettings(unknown);
        EXPECT_EQ(Settings::settings()->name, "Main");
        EXPECT_EQ(logLines.back(),
                  "Settings: Tried to set settings to invalid name or ID: " + unknown.toString());
    }
}

TEST_F(SettingsTest, WithoutAMainGroupTheDefaultsStay) {
    // The only group present is not used as a substitute. The failed search for "main" is logged
    // once and the built-in defaults stay in force.
    load({{"Settings.allSettingsGroups", settingsList({settingsGroup(2, "Test")})}});
    const auto& settings = *Settings::settings();
    EXPECT_EQ(settings.initialMaxPetsInParty, 6);
    EXPECT_EQ(settings.baseMaxAura, 150);
    EXPECT_EQ(settings.tutorialLevelID, -1);
    EXPECT_EQ(settings.dailyBonusResetHour, 6);
    EXPECT_EQ(settings.getPetValueMultiplier(), 200);
    EXPECT_EQ(countLog("Tried to set settings to invalid name or ID: main"), 1);
}

TEST_F(SettingsTest, DemoPresetsAndCrmRecordsAreFound) {
    auto crm = std::make_shared<managers::vo::CrmActionVO>();
    crm->id = 9;
    crm->name = "GiveGems";
    crm->type = Settings::kCrmActionTypeAddGameVar;
    auto demo = std::make_shared<game::vo::DemoTagVO>();
    demo->id = 4;
    auto pet = rt::Object::create();
    pet->set("id", rt::Value(12));
    pet->set("level", rt::Value(30));
    demo->pets = rt::Value(rt::Array::create({rt::Value(pet)}));
    load({{"Settings.crmTags", settingsList({crm})}, {"Settings.demoTags", settingsList({demo})}});
    ASSERT_TRUE(Settings::getCrmTag(rt::Value(9)));
    EXPECT_EQ(Settings::getCrmTag(rt::Value("givegems")), Settings::getCrmTag(rt::Value(9)));
    // Names are stored in lower case and the argument is compared as given, so callers must pass
    // "givegems" even though the record says "GiveGems".
    EXPECT_FALSE(Settings::getCrmTag(rt::Value("GiveGems")));
    ASSERT_TRUE(Settings::getTagByID(4));
    EXPECT_FALSE(Settings::getTagByID(5));
    // The pets travel as plain objects in the record, and getPets turns them into typed entries
    // with id and level.
    const auto pets = Settings::getTagByID(4)->getPets();
    ASSERT_EQ(pets.size(), 1u);
    EXPECT_EQ(pets[0].id, 12);
    EXPECT_EQ(pets[0].level, 30);
}

TEST_F(SettingsTest, PatchesActOncePerSession) {
    auto events = std::make_shared<SettingsFakeEvents>();
    // One patch for each path at level 3: the first can act at once, the second needs level 5, and
    // the third has an open condition.
    load({{"Settings.patchTags",
           settingsList({settingsPatch(1, -1, true, "now"), settingsPatch(2, 5, true, "level five"),
                         settingsPatch(3, -1, false, "later")})}});
    // The events are static and would outlive the test, so the previous ones are kept and put back
    // at the end.
    const auto previous = Settings::setEvents(events);

    Settings::applyPatches();
    EXPECT_EQ(events->done, (std::vector<std::string>{"now/patch"}));
    // Only patch 3 listens. Patch 2 is held back by its level, so no listener is registered for
    // it, and it is looked at again on the next applyPatches.
    EXPECT_EQ(events->listeners.size(), 1u);
    // A patch leaves the list once it has acted, which keeps it from acting twice; patches 2 and 3
    // remain.
    EXPECT_EQ(Settings::patchTags().size(), 2u);

    // Armed: the conditions complete later, and are reported again.
    events->report(3, SettingsEvents::CONDITION_PROGRESS_MAJOR);
    events->report(3, SettingsEvents::CONDITION_PROGRESS_COMPLETE);
    events->report(3, SettingsEvents::CONDITION_PROGRESS_COMPLETE);
    // The MAJOR report does not trigger the patch, and of the two COMPLETE reports only the first
    // does, so "later" is recorded once.
    EXPECT_EQ(events->done, (std::vector<std::string>{"now/patch", "later/patch"}));
    EXPECT_EQ(events->cleared, 1);

    // The level change alone does nothing; the next applyPatches notices it. The second call finds
    // an empty list and adds no action.
    events->level = 5;
    Settings::applyPatches();
    Settings::applyPatches();
    EXPECT_EQ(events->done, (std::vector<std::string>{"now/patch", "later/patch", "level five/patch"}));
    EXPECT_TRUE(Settings::patchTags().empty());
    EXPECT_TRUE(events->listeners.empty());
    Settings::setEvents(previous);
}
