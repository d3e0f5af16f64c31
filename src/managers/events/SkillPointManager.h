#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class SkillPointTag;
}
namespace gpu2d::events {
class Event;
}

namespace managers {

// The missions ("skill points"): goals of the data file that unlock when
// their prerequisites hold, complete when their conditions do, and pay their
// rewards when the player collects them. A mission's status lives in the
// player's mission record (SkillPointServices) and only rises; the event hub
// tells the condition listeners registered here when a list completes. Each
// rise is announced on the player (the four mission events), a completion
// opens the mission-complete dialog and reports "achievement_unlocked", and
// the eleven game-centre missions report their progress there.
class SkillPointManager {
public:
    using TagPtr = std::shared_ptr<engine::SkillPointTag>;
    using TagVector = std::vector<TagPtr>;

    // ---- statuses ----
    static constexpr int32_t kStatusNone = 0;
    static constexpr int32_t kStatusLocked = 1;
    static constexpr int32_t kStatusInProgressButNotSeen = 2;
    static constexpr int32_t kStatusInProgressAndSeen = 3;
    static constexpr int32_t kStatusComplete = 4;
    static constexpr int32_t kStatusCollected = 5;

    // ---- hasBeenSeen ----
    static constexpr int32_t kSeenStatusElse = 0;
    static constexpr int32_t kSeenStatusFalse = 1;
    static constexpr int32_t kSeenStatusTrue = 2;

    static constexpr std::string_view kDataKey = "SkillPointManager.s_AllSkillTags";
    static constexpr std::string_view kStatAchievementUnlocked = "achievement_unlocked";
    static constexpr std::string_view kRewardSource = "skill point reward";

    SkillPointManager() = delete;

    // ---- life cycle ----
    static void registerClassAliases();
    // Loads the definitions.
    static void init();
    static bool inited();
    // Every load: each mission evaluated from its record; a later load also
    // opens the dialogs of the complete ones.
    static void onGameLoadComplete();
    // Back to the process's first state, listeners removed (tests and tools).
    static void reset();

    // ---- lookups ----
    static TagPtr getSkillPoint(int32_t id);
    static const TagVector& allSkillTags();
    static int32_t getStatus(int32_t id);
    // False for an undefined id, whose stray record is deleted.
    static bool skillPointExists(int32_t id);

    // ---- predicates (a mission without a record is at 0) ----
    static bool isNone(int32_t id) { return getStatus(id) == kStatusNone; }
    static bool isLocked(int32_t id) { return getStatus(id) <= kStatusLocked; }
    static bool isLockedOrCollected(int32_t id) { return isLocked(id) || isCollected(id); }
    static bool isInProgress(int32_t id);
    static bool isFirstSeen(int32_t id) { return getStatus(id) == kStatusInProgressButNotSeen; }
    static bool isFirstSeenOrComplete(int32_t id);
    static bool isComplete(int32_t id) { return getStatus(id) == kStatusComplete; }
    static bool isCompleted(int32_t id) { return isComplete(id); }
    static bool isCollected(int32_t id) { return getStatus(id) == kStatusCollected; }
    static bool isCompleteOrCollected(int32_t id) { return isComplete(id) || isCollected(id); }
    static int32_t hasBeenSeen(int32_t id);

    // ---- counts ----
    static int32_t getTotalSkillPointCount();
    static int32_t getActiveSkillPointCount();
    static int32_t getCompleteSkillPointCount();
    static int32_t getNewAndCompleteSkillPointCount();

    // ---- lists and orderings ----
    // Statuses 2 to 4, new ones first; nothing when there is none.
    static std::optional<TagVector> getUnlockedSkillPoints();
    static int32_t sortNewTagsFirst(const engine::SkillPointTag& a, const engine::SkillPointTag& b);
    static int32_t sortCompleteTagsFirst(const engine::SkillPointTag& a, const engine::SkillPointTag& b);
    static int32_t sortSkillPointsByName(const engine::SkillPointTag& a, const engine::SkillPointTag& b);

    // ---- status changes ----
    static void updateStatus(int32_t id);
    static void updateAllSkillPoints();
    // Raises only; a record is created only with createIfMissing.
    static void forceSetSkillPointStatus(int32_t id, int32_t status, bool createIfMissing);
    static void setSeenSkillPoint(int32_t id);
    static void collect(int32_t id);
    static void showRewardsDialogForCompleteSkillPoints();
    static void silentlyCollectAllCompleteSkillPoints();

    // ---- the condition listeners' callbacks ----
    static void onPrerequisiteSkillPointProgress(const gpu2d::events::Event* event, int32_t id,
                                                 int32_t progress, const rt::Value& data);
    static void onSkillPointProgress(const gpu2d::events::Event* event, int32_t id, int32_t progress,
                                     const rt::Value& data);

private:
    static void updateNoneStatus(engine::SkillPointTag& mission);
    static void updateLockedStatus(engine::SkillPointTag& mission);
    static void updateInProgressStatus(engine::SkillPointTag& mission);
    static void addProgressListener(const engine::SkillPointTag& mission);
    static void addPrerequisiteListener(const engine::SkillPointTag& mission);
    static void dispatch(std::string_view type, int32_t id);
    static void openCompleteDialog(const TagPtr& mission);

    struct State {
        TagVector s_AllSkillTags;
        std::unordered_map<int32_t, TagPtr> s_AllSkillTagsHash;
        bool s_Inited = false;
        bool s_onGameLoadCompleteCalled = false;
        bool s_DispatchedEventOnLoad = false;
        // The missions whose complete dialog this load has opened (one per
        // mission and load).
        std::vector<int32_t> dialogsThisLoad;
        bool inLoad = false;
    };
    static State& state();
};

} // namespace managers
