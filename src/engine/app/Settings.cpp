/*
 * Loads the settings groups, demo tags, patches and CRM records from the data catalogue, selects
 * the group in force, and carries out patches once their conditions are met. All of it lives in
 * one state object belonging to the current Defs, so init must have run for that Defs before the
 * lists hold anything. Loading fills the lists first, then the lookup tables, then selects the
 * group "main". Patches run along two paths: applyPatches handles those already due and arms
 * listeners for the rest, and patchCallback finishes an armed patch when its conditions are
 * reported complete.
 */
#include "engine/app/Settings.h"

#include "engine/app/SettingsEvents.h"
#include "engine/defs/Defs.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/vo/CrmActionVO.h"
#include "engine/defs/vo/DemoTagVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"

#include <algorithm>

namespace game {

RT_DEFINE_CLASS(Settings, "com.vexmoor.game", rt::Object, [](auto& c) {
    c.field("name", &Settings::name);
    c.field("id", &Settings::id);
    c.field("demoID", &Settings::demoID);
    c.field("demoRestartFlag", &Settings::demoRestartFlag);
    c.field("initialMaxPetsInParty", &Settings::initialMaxPetsInParty);
    c.field("baseMaxAura", &Settings::baseMaxAura);
    c.field("tutorialLevelID", &Settings::tutorialLevelID);
    c.field("tutorialSectorID", &Settings::tutorialSectorID);
    c.field("dailyBonusResetHour", &Settings::dailyBonusResetHour);
    c.field("baseMaxPets", &Settings::baseMaxPets);
    c.field("defaultLootCurrencyScaling", &Settings::defaultLootCurrencyScaling);
    c.field("defaultLootXpScaling", &Settings::defaultLootXpScaling);
    c.field("monsterLootCurrencyScaling", &Settings::monsterLootCurrencyScaling);
    c.field("monsterLootXpScaling", &Settings::monsterLootXpScaling);
    c.field("gameplayTipsRewardBase", &Settings::gameplayTipsRewardBase);
    c.field("gameplayTipsRewardScaling", &Settings::gameplayTipsRewardScaling);
    c.field("featuredItemCooldown", &Settings::featuredItemCooldown);
    c.field("_petValueMultiplier", &Settings::_petValueMultiplier);
    c.field("lunarFaceName1", &Settings::lunarFaceName1);
    c.field("lunarFaceName2", &Settings::lunarFaceName2);
    // Exposes the value stored in _petValueMultiplier under a second name, with reads and writes
    // going through the getter and setter rather than straight to the member.
    c.accessorOf("_petValueMultiplier", "petValueMultiplier", &Settings::getPetValueMultiplier,
                 &Settings::setPetValueMultiplier);
})

namespace {

constexpr std::string_view kSettingsLogChannel = "Settings";

struct SettingsState : engine::DefsStateBase {
    bool inited = false;
    std::vector<Settings::DemoTagPtr> demoTags;
    std::vector<Settings::PatchTagPtr> patchTags;
    std::vector<Settings::CrmActionPtr> crmTags;
    std::vector<Settings::SettingsPtr> allSettingsGroups;
    std::shared_ptr<rt::Dictionary> patchTagHash = rt::Dictionary::create();
    std::shared_ptr<rt::Dictionary> crmTagHash = rt::Dictionary::create();
    // Starts as a default-constructed group, so settings() yields an object even before loading or
    // when no group matches.
    Settings::SettingsPtr settings = std::make_shared<Settings>();
    std::shared_ptr<SettingsEvents> events = std::make_shared<SettingsEvents>();
};

// Looks the state up through the current Defs on each call, so a reference kept across a change of
// the current Defs still points at the former one's state.
SettingsState& settingsState() {
    return engine::Defs::current().state<Settings, SettingsState>();
}

// The non-null records of a data-file list of T; none when the key holds no such list.
template <typename T> std::vector<std::shared_ptr<T>> settingsList(std::string_view key) {
    std::vector<std::shared_ptr<T>> records;
    const auto list =
        engine::DefsList<T>::of(engine::DefsCatalogueSupport::dataValue(key), key, kSettingsLogChannel);
    // Null entries are dropped here because the loops over these lists dereference each record
    // without a check.
    for (const std::shared_ptr<T>& record : list) {
        if (record)
            records.push_back(record);
    }
    return records;
}

void settingsEnter(rt::Dictionary& hash, const rt::Value& key, const rt::ObjectPtr& record) {
    hash.insert(engine::DefsCatalogueSupport::hashKey(key), rt::Value(record));
}

} // namespace

// ---- start-up ---------------------------------------------------------------------------------

void Settings::registerClassAliases() {
    engine::DefsCatalogueSupport::registerClassAliases(kCatalogueName);
}

void Settings::registerStartupStep() {
    engine::DefsCatalogueSupport::registerStep(
        "Settings", [] { init(); }, [] { return inited(); }, {"GlobalDataManager"});
}

void Settings::init() {
    loadLocal();
    // Set after loading, since inited() is what the start-up step reports as its completion. It
    // becomes true even if the lists came back empty.
    settingsState().inited = true;
}

bool Settings::inited() {
    return settingsState().inited;
}

void Settings::loadLocal() {
    SettingsState& current = settingsState();
    current.demoTags = settingsList<vo::DemoTagVO>("Settings.demoTags");
    current.patchTags = settingsList<vo::PatchTagVO>("Settings.patchTags");
    current.crmTags = settingsList<managers::vo::CrmActionVO>("Settings.crmTags");
    current.allSettingsGroups = settingsList<Settings>("Settings.allSettingsGroups");
    loadFinalize();
}

// Needs the lists already filled. Each patch and CRM record is entered twice, by id and by name,
// so either finds the same object.
void Settings::loadFinalize() {
    SettingsState& current = settingsState();
    for (const PatchTagPtr& patch : current.patchTags) {
        settingsEnter(*current.patchTagHash, rt::Value(patch->id), patch);
        settingsEnter(*current.patchTagHash, rt::Value(patch->name), patch);
    }
    for (const CrmActionPtr& crm : current.crmTags) {
        settingsEnter(*current.crmTagHash, rt::Value(crm->id), crm);
        // A record named "Welcome" is entered as "welcome".
        settingsEnter(*current.crmTagHash, rt::Value(rt::asciiLowerCase(crm->name)), crm);
    }
    // Without a group of that name this logs an error and the group in force stays as it was.
    changeSettings(rt::Value("main"));
}

// ---- groups, presets, CRM records -------------------------------------------------------------

void Settings::changeSettings(const rt::Value& nameOrID) {
    SettingsState& current = settingsState();
    SettingsPtr found;
    // A value accepted as numeric is compared with ids only, so a group whose name is a plain
    // number can't be selected by that name.
    if (engine::Utils::isNumeric(nameOrID)) {
        const int32_t wanted = rt::num::toInt32(rt::num::parseInt(nameOrID.toString()));
        for (const SettingsPtr& group : current.allSettingsGroups) {
            if (group->id == wanted) {
                found = group;
                break;
            }
        }
    } else {
        const std::string wanted =
            rt::asciiLowerCase(nameOrID.isNullish() ? std::string() : nameOrID.toString());
        for (const SettingsPtr& group : current.allSettingsGroups) {
            if (rt::asciiLowerCase(group->name) == wanted) {
                found = group;
                break;
            }
        }
    }
    if (!found) {
        rt::Log::error(kSettingsLogChannel,
                       "Tried to set settings to invalid name or ID: " + nameOrID.toString());
        return;
    }
    rt::Log::info(kSettingsLogChannel, "Changing settings to " + found->name + "...");
    current.settings = found;
}

// The reference is to the slot itself, so it shows the new group after changeSettings; copy the
// pointer to hold on to one group.
const Settings::SettingsPtr& Settings::settings() {
    return settingsState().settings;
}

// Searches the list directly, as demo tags have no lookup table; null when no tag has the id.
Settings::DemoTagPtr Settings::getTagByID(int32_t id) {
    for (const DemoTagPtr& demo : settingsState().demoTags) {
        if (demo->id == id)
            return demo;
    }
    return nullptr;
}

Settings::CrmActionPtr Settings::getCrmTag(const rt::Value& nameOrID) {
    return engine::DefsCatalogueSupport::lookup(*settingsState().crmTagHash, nameOrID)
        .as<managers::vo::CrmActionVO>();
}

Settings::PatchTagPtr Settings::getPatchTag(const rt::Value& nameOrID) {
    return engine::DefsCatalogueSupport::lookup(*settingsState().patchTagHash, nameOrID).as<vo::PatchTagVO>();
}

const std::vector<Settings::DemoTagPtr>& Settings::demoTags() {
    return settingsState().demoTags;
}

// Holds just the patches not yet carried out. Running a patch erases from this vector, so
// iterators into it don't survive applyPatches or patchCallback.
const std::vector<Settings::PatchTagPtr>& Settings::patchTags() {
    return settingsState().patchTags;
}

const std::vector<Settings::CrmActionPtr>& Settings::crmTags() {
    return settingsState().crmTags;
}

const std::vector<Settings::SettingsPtr>& Settings::allSettingsGroups() {
    return settingsState().allSettingsGroups;
}

// Swaps the event hooks and hands back the former ones so the caller can restore them. Passing
// null installs a fresh default object, which keeps the slot non-null for the patch code.
std::shared_ptr<SettingsEvents> Settings::setEvents(std::shared_ptr<SettingsEvents> events) {
    auto& slot = settingsState().events;
    auto previous = std::move(slot);
    slot = events ? std::move(events) : std::make_shared<SettingsEvents>();
    return previous;
}

// ---- patches ----------------------------------------------------------------------------------

void Settings::applyPatches() {
    applyAdHocPatches();
    SettingsState& current = settingsState();
    // Holding a pointer of its own keeps this object alive for the whole loop, even if an action
    // replaces the hooks through setEvents.
    const std::shared_ptr<SettingsEvents> events = current.events;
    size_t index = 0;
    while (index < current.patchTags.size()) {
        const PatchTagPtr patch = current.patchTags[index];
        // Dropping the old listener first means a repeated call, such as after a level change,
        // doesn't leave a patch armed from the earlier pass.
        events->removeConditionListener(patch->id);
        // A patch for another level waits, unarmed, for a load of its level.
        if (patch->levelID != -1 && patch->levelID != events->getCurLevel()) {
            ++index;
            continue;
        }
        if (events->checkConditionsComplete(patch->conditions)) {
            events->doGameActions(patch->actions, "patch");
            current.patchTags.erase(current.patchTags.begin() + static_cast<std::ptrdiff_t>(index));
            // The index stays put because the erase moved the next patch into this place: with A,
            // B, C and B done at index 1, C is now at index 1.
            continue;
        }
        events->addConditionListener(&Settings::patchCallback, patch->id, patch->conditions);
        ++index;
    }
}

void Settings::patchCallback(const rt::Value&, int32_t patchID, int32_t progress, const rt::Value&) {
    // The table still holds patches that were carried out, so finding one here doesn't mean it is
    // pending; the list search below decides that.
    const PatchTagPtr patch = getPatchTag(rt::Value(patchID));
    if (!patch || progress != SettingsEvents::CONDITION_PROGRESS_COMPLETE)
        return;
    SettingsState& current = settingsState();
    // Carried out already this session: a later report of the same
    // conditions must not repeat the actions.
    if (std::find(current.patchTags.begin(), current.patchTags.end(), patch) == current.patchTags.end())
        return;
    const std::shared_ptr<SettingsEvents> events = current.events;
    events->clearConditionStatuses(patch->conditions);
    events->doGameActions(patch->actions, "patch");
    removePatch(patch);
    events->removeConditionListener(patch->id);
}

// Takes the patch off the pending list but leaves its table entries, so getPatchTag still finds
// it. A patch not in the list changes nothing. Pass a pointer held outside the vector, since the
// elements shift while being compared with it.
void Settings::removePatch(const PatchTagPtr& patch) {
    auto& patches = settingsState().patchTags;
    patches.erase(std::remove(patches.begin(), patches.end(), patch), patches.end());
}

} // namespace game
