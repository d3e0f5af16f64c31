#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace gpu2d::events {
class EventDispatcher;
}
namespace rt {
class EventDispatcher;
}

namespace managers {

namespace vo {
struct ReferralRewardTag;
}

// What the global chat and the referrals ask of the game above them: the
// main player (its events, mute list, level, tutorials and referral fields)
// and the dialog factory. The default logs and answers as a game without a
// player or windows; the game installs the real answers.
class SocialServices {
public:
    static SocialServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<SocialServices> install(std::shared_ptr<SocialServices> services);

    virtual ~SocialServices();

    // ---- the main player ----
    virtual bool playerDataLoaded();
    // The main player, whose events ("kEventFinishTutorial", "EVENT_LEVELED_UP")
    // the managers listen to and on which the chat announces new messages.
    virtual std::shared_ptr<gpu2d::events::EventDispatcher> playerDispatcher();
    virtual bool isPlayerMuted(int32_t playerId);
    virtual int32_t playerLevel();
    virtual bool tutorialComplete(int32_t tutorialId);
    virtual bool getReferralWindowOpen();
    virtual void setReferralWindowOpen();
    virtual bool getWasReferred();
    virtual int32_t getReferringPlayerId();
    virtual void setReferringPlayerId(int32_t playerId);
    // The rewards become gifts in the player's saved record.
    virtual void addReferringReward(const vo::ReferralRewardTag& tag, int32_t referredPlayerId);
    virtual void addReferredReward(const vo::ReferralRewardTag& tag);

    // ---- windows ----
    // The information dialog, which dispatches "kEventTypeClose" when it
    // closes; null when none opened.
    virtual std::shared_ptr<rt::EventDispatcher> infoDialog(std::string_view title, std::string_view text);
    virtual void enterReferralCodeDialog();
    virtual void startLoading(std::string_view key);
    virtual void doneLoading(std::string_view key);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
