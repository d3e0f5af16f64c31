#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace managers {

// What AllianceManager asks of the game above it: the main player (medals,
// the alliance last seen, buildings, its events), the alliance window and the
// dialog factory's alliance information dialog. The default logs and answers
// as a game without a player or windows; the game installs the real answers.
class AllianceServices {
public:
    static AllianceServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<AllianceServices> install(std::shared_ptr<AllianceServices> services);

    virtual ~AllianceServices();

    // ---- the main player ----
    virtual bool playerDataLoaded();
    virtual int32_t medals();
    virtual int32_t level();
    virtual int32_t lastAllianceId();
    virtual int32_t lastAllianceRank();
    virtual void setLastAlliance(int32_t allianceId, int32_t allianceRank);
    // "comm tower" at upgrade 1 or more.
    virtual bool hasBuildingAtUpgrade(std::string_view type, int32_t upgrade);
    // The first tile of the type has building data with a non-zero upgrade.
    virtual bool firstBuildingUpgraded(std::string_view type);
    // A custom event of the type (value -1) on the main player.
    virtual void dispatchPlayerEvent(std::string_view type);

    // ---- windows ----
    virtual void allianceInfoDialog(std::string_view title, std::string_view text);
    virtual void challengeInfoDialog(std::string_view title, std::string_view text);
    virtual void challengeMapInfoDialog(std::string_view title, std::string_view text);
    virtual bool inChallengeMapMode();
    // The alliance window (-1: the player's own alliance).
    virtual void allianceDialog(int32_t allianceId);
    virtual bool isAllianceDialogOpen();
    virtual void closeAllianceDialog();
    virtual void startLoading(std::string_view key);
    virtual void doneLoading(std::string_view key);
    virtual bool isDebugRuntime();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
