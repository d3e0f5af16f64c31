#pragma once

#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace game::tracked {
class GameplayTipDataVO;
}

namespace managers {

namespace vo {
class GameplayTipVO;
}

// The gameplay tips of the data file ("TipsManager.tips"): a random tip of a
// category for the loading and end-of-battle screens, and per player which
// tips are unlocked and viewed (the player's tip table). All members are
// static; the class is described so the HUD can bind it as "tipmanager" and
// reach its statics. The game arms the unlock conditions once a player loads.
class TipsManager : public rt::EventDispatcher {
    RT_DECLARE_CLASS(TipsManager)
public:
    using TipPtr = std::shared_ptr<vo::GameplayTipVO>;
    using TipRecord = std::shared_ptr<game::tracked::GameplayTipDataVO>;
    using TipTable = std::vector<TipRecord>;

    static constexpr const char* kDataKeyTips = "TipsManager.tips";

    static constexpr uint32_t kCategoryAll = 0;
    static constexpr uint32_t kCategoryGeneral = 1;
    static constexpr uint32_t kCategoryCombat = 2;
    static constexpr uint32_t kCategoryAdvancedCombat = 3;
    static constexpr uint32_t kCategoryExploring = 4;
    static constexpr uint32_t kCategoryHomeworld = 5;
    static constexpr uint32_t kCategoryFriends = 6;
    static constexpr uint32_t kCategoryMenus = 7;
    static constexpr uint32_t kCategoryLoadingScreens = 8;
    static constexpr uint32_t kCategoryFirstTime = 9;
    static constexpr uint32_t kCategoryAllianceChallenge = 10;
    static constexpr uint32_t kCategoryTournament = 11;
    static constexpr uint32_t kCategoryTrial = 12;
    // The condition service's "complete" progress.
    static constexpr int32_t kConditionProgressComplete = 3;

    TipsManager() = delete;

    // ---- life cycle (the start-up step "TipsManager", after "GlobalDataManager") ----
    static void registerClassAliases();
    static void init();
    static bool inited() { return s_Inited; }
    // Back to the state at process start (tests).
    static void reset();
    // Replaces the catalogue (tests, tools).
    static void setTips(std::vector<TipPtr> tips);
    static const std::vector<TipPtr>& tips() { return s_Tips; }

    // ---- per player ----
    // Arms the unlock conditions of every locked tip (tips without conditions unlock at once).
    static void startListening(TipTable& table);
    // The condition callback: unlocks the tip for the local player once its conditions are complete.
    static void tipProgress(int32_t id, int32_t progress);
    static void unlockTip(TipTable& table, int32_t id);
    static const TipRecord& getGameplayTipData(TipTable& table, int32_t id);
    static int32_t tipsCompleted(const TipTable& table);
    // The most recently unlocked tip not yet viewed, or null.
    static TipPtr getMostRecentTip(const TipTable& table);

    // ---- the catalogue ----
    static TipPtr getGameplayTip(int32_t id);
    static bool isLoadingScreenCategory(uint32_t category);
    // A random tip of the category (0: all but the loading-screen ones); with
    // `unlockedOnly`, only tips the local player has unlocked. Null when none.
    static TipPtr getTipFromCategory(uint32_t category, bool unlockedOnly);
    static TipPtr getTipFromCategoryAll() { return getTipFromCategory(kCategoryAll, true); }
    static TipPtr getTipFromCategoryGeneral() { return getTipFromCategory(kCategoryGeneral, true); }
    static TipPtr getTipFromCategoryCombat() { return getTipFromCategory(kCategoryCombat, true); }
    static TipPtr getTipFromCategoryAdvancedCombat() {
        return getTipFromCategory(kCategoryAdvancedCombat, true);
    }
    static TipPtr getTipFromCategoryExploring() { return getTipFromCategory(kCategoryExploring, true); }
    static TipPtr getTipFromCategoryHomeworld() { return getTipFromCategory(kCategoryHomeworld, true); }
    static TipPtr getTipFromCategoryFriends() { return getTipFromCategory(kCategoryFriends, true); }
    static TipPtr getTipFromCategoryMenus() { return getTipFromCategory(kCategoryMenus, true); }
    static TipPtr getTipFromCategoryLoadingScreens() {
        return getTipFromCategory(kCategoryLoadingScreens, true);
    }
    static TipPtr getTipFromCategoryAllianceChallenge() {
        return getTipFromCategory(kCategoryAllianceChallenge, true);
    }
    static TipPtr getTipFromCategoryTournament() { return getTipFromCategory(kCategoryTournament, true); }
    static TipPtr getTipFromCategoryTrial() { return getTipFromCategory(kCategoryTrial, true); }
    static int32_t getNumTipsByCategory(uint32_t category);
    static TipPtr getTipByCategoryAndIndex(uint32_t category, uint32_t index);

private:
    static void loadLocal();
    static void localizeTags();

    static inline std::vector<TipPtr> s_Tips;
    static inline bool s_Inited = false;
};

// What the tips need of the condition service (EventManager): arming and
// disarming a tip's unlock conditions. The service calls
// TipsManager::tipProgress when they progress. The default logs.
class TipsConditions {
public:
    static TipsConditions& get();
    static std::shared_ptr<TipsConditions> install(std::shared_ptr<TipsConditions> conditions);
    virtual ~TipsConditions();

    virtual void addConditionListener(int32_t tipId, const rt::Value& triggers);
    virtual void removeConditionListener(int32_t tipId);
};

} // namespace managers
