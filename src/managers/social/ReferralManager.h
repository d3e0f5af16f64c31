#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace managers {

namespace vo {
struct ReferralRewardTag;
struct ReferralVO;
} // namespace vo

// Referral codes and their rewards: the player's own code, a code the player
// enters once (after tutorial 64), the list of players this one referred,
// refreshed every minute, whose referring rewards are presented one at a time
// and claimed on the server, and the referred player's rewards granted on
// level-ups. The server decides codes and claims; a referring reward is
// granted only by the successful claim's reply. All state is static.
class ReferralManager {
public:
    using TagPtr = std::shared_ptr<vo::ReferralRewardTag>;
    using TagList = std::vector<TagPtr>;
    // (referringPlayerId, referringPlayerName); -1 and "" when refused.
    using ReferralCallback = std::function<void(int32_t playerId, const std::string& playerName)>;

    static constexpr std::string_view kStepName = "ReferralManager";
    static constexpr int32_t kCodeLength = 9;
    static constexpr int32_t kFormattedCodeLength = 11;
    static constexpr std::string_view kCodeSeparator = " ";
    // The tutorial whose completion opens the referral features.
    static constexpr int32_t kReferralTutorialId = 64;
    static constexpr std::string_view kDataKeyReferringTags = "ReferralManager.s_ReferringPlayerRewardTags";
    static constexpr std::string_view kDataKeyReferredTags = "ReferralManager.s_ReferredPlayerRewardTags";
    static constexpr std::string_view kAddReferralLoadingKey = "ReferralManager:addReferral";

    ReferralManager() = delete;

    // ---- life cycle ----
    static void registerClassAliases();
    static void init();
    static bool inited();
    static void onGameLoadComplete();
    static void reset();

    // ---- the player's code and entering one ----
    static std::string getFormattedReferralCode();
    static void addReferral(std::string_view code, ReferralCallback callback);

    // ---- state (tools and tests) ----
    static const std::vector<vo::ReferralVO>& referrals();
    static const TagList& referringRewardTags();
    static const TagList& referredRewardTags();
    static bool requestOutstanding();
    // The referring reward shown and not yet claimed: (referred id, level).
    static std::optional<std::pair<int32_t, int32_t>> presentedReward();

    // The first (referral, tag) pair owed a referring reward, in list and
    // data order; refused (referred id, level) claims are skipped.
    static std::optional<std::pair<size_t, size_t>>
    findReferringReward(const std::vector<vo::ReferralVO>& referrals, const TagList& tags,
                        const std::vector<std::pair<int32_t, int32_t>>& refused = {});

private:
    static void loadLocal();
    static void fetchReferralCode();
    static void onFetchReferralCodeComplete(const rt::ArrayPtr& reply);
    static void onPlayerReadyForReferrals();
    static void onAddReferralComplete(const ReferralCallback& callback, const rt::ArrayPtr& reply);
    static void refreshReferrals();
    static void onGetReferralsComplete(const rt::ArrayPtr& reply);
    static void checkForReferringRewards();
    static void presentReferringReward(const TagPtr& tag, const vo::ReferralVO& referral);
    static void claimReferringReward(const TagPtr& tag, const vo::ReferralVO& referral);
    static void onClaimReferringRewardComplete(const TagPtr& tag, const vo::ReferralVO& referral,
                                               const rt::ArrayPtr& reply);

public:
    // The player's events and the minute tick (listeners; public for the delegates).
    static void onPlayerFinishTutorial(int32_t tutorialId);
    static void onPlayerLeveledUp(int32_t level, bool targetIsPlayer);
    static void onMinuteTimer();
    static void checkForReferredRewardAtLevel(int32_t level);
};

} // namespace managers
