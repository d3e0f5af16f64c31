#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class CrmActionVO;
}

namespace game {

class SettingsEvents;

namespace vo {
class DemoTagVO;
class PatchTagVO;
} // namespace vo

// As a record, one settings group: game-wide defaults (party size, aura,
// tutorial start, daily reset hour, loot and tip scalings...). As a manager,
// every group of the data file with the one in force ("main"), the demo
// presets, the CRM action records and the data patches that run at each
// level load.
class Settings : public rt::Object {
    RT_DECLARE_CLASS(Settings)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.Settings";
    static constexpr std::string_view kCatalogueName = "Settings";

    static inline std::string CRM_ACTION_TYPE_GIVE_LOOT = "give loot";
    static inline std::string CRM_ACTION_TYPE_GIVE_PET = "give pet";
    static inline std::string CRM_ACTION_TYPE_SET_BATTLE_RANKING = "set battle ranking";
    static inline std::string kCrmActionTypeAddGameVar = "add game var";
    static inline std::string CRM_ACTION_TYPE_TELEPORT_HOME = "teleport home";
    static inline std::string CRM_ACTION_TYPE_STOP_ALL_TRAINING = "stop all training";
    static inline std::string kCrmActionTypeFinishTutorial = "finish tutorial";
    static inline std::string kCrmReasonTypeRedemption = "redemption";

    using DemoTagPtr = std::shared_ptr<vo::DemoTagVO>;
    using PatchTagPtr = std::shared_ptr<vo::PatchTagVO>;
    using CrmActionPtr = std::shared_ptr<managers::vo::CrmActionVO>;
    using SettingsPtr = std::shared_ptr<Settings>;

    // ---- the manager -------------------------------------------------------------------
    static void registerClassAliases();
    // The start-up step "Settings", after "GlobalDataManager".
    static void registerStartupStep();
    static void init();
    static bool inited();

    // By a name (any case) or an id (a number or its text); an unknown one is
    // reported and the group in force stays.
    static void changeSettings(const rt::Value& nameOrID);
    // The group in force; before loading, one with the defaults.
    static const SettingsPtr& settings();
    static DemoTagPtr getTagByID(int32_t id);
    // By id or lower-case name (the argument is not lowered).
    static CrmActionPtr getCrmTag(const rt::Value& nameOrID);

    // At each level load: carries out the patches whose conditions hold and
    // arms the others. A patch acts at most once per session.
    static void applyPatches();
    static void applyAdHocPatches() {}

    static const std::vector<DemoTagPtr>& demoTags();
    // The patches not yet carried out this session.
    static const std::vector<PatchTagPtr>& patchTags();
    static const std::vector<CrmActionPtr>& crmTags();
    static const std::vector<SettingsPtr>& allSettingsGroups();

    // The event system and the session as the patches see them; returns the
    // previous one. Null restores the default.
    static std::shared_ptr<SettingsEvents> setEvents(std::shared_ptr<SettingsEvents> events);

    // ---- the record --------------------------------------------------------------------
    double getPetValueMultiplier() const { return _petValueMultiplier; }
    void setPetValueMultiplier(double value) { _petValueMultiplier = value; }

    std::string name;
    int32_t id = 0;
    int32_t demoID = 0;
    int32_t demoRestartFlag = 0;
    int32_t initialMaxPetsInParty = 6;
    int32_t baseMaxAura = 150;
    int32_t tutorialLevelID = -1;
    int32_t tutorialSectorID = -1;
    int32_t dailyBonusResetHour = 6;
    int32_t baseMaxPets = 0;
    double defaultLootCurrencyScaling = 1.4;
    double defaultLootXpScaling = 1.5;
    double monsterLootCurrencyScaling = 2.5;
    double monsterLootXpScaling = 1.0;
    double gameplayTipsRewardBase = 20;
    double gameplayTipsRewardScaling = 1.5;
    double featuredItemCooldown = 24;
    double _petValueMultiplier = 200;
    // Pet names that give the lunar collect bursts a face: the first as
    // written, the second as written or in lower case.
    std::string lunarFaceName1 = "Moonbeam";
    std::string lunarFaceName2 = "Sir Lunalot";

private:
    static void loadLocal();
    static void loadFinalize();
    static PatchTagPtr getPatchTag(const rt::Value& nameOrID);
    static void patchCallback(const rt::Value& event, int32_t patchID, int32_t progress,
                              const rt::Value& data);
    static void removePatch(const PatchTagPtr& patch);
};

} // namespace game
