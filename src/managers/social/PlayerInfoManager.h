#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace managers {

class PlayerInfoVO;

// Summaries of other players by id. Every lookup made before a transaction
// batch goes out travels in one "getPlayerInfos" request of that batch (each
// id once); the summaries seen are cached, one shared object per id, up to
// kMaxCachedInfos of them, and count as fresh for kTimeUntilRefresh seconds
// of server time.
class PlayerInfoManager {
public:
    using InfoPtr = std::shared_ptr<PlayerInfoVO>;
    using InfoCallback = std::function<void(const InfoPtr& info)>;
    using InfosCallback = std::function<void(const std::vector<InfoPtr>& infos)>;

    static constexpr std::string_view kGetPlayerInfos = "getPlayerInfos";
    static constexpr double kTimeUntilRefresh = 180.0;
    // Summaries kept at most: every screen's players (chat, members,
    // leaderboards, logs) many times over; past it the least recently filled goes.
    static constexpr size_t kMaxCachedInfos = 5000;

    PlayerInfoManager() = delete;

    // Queues a lookup; the callback receives the summary, or null when the
    // reply had none for the id.
    static void getPlayerInfo(int32_t id, InfoCallback callback);
    // Queues a lookup of several; the callback receives the summaries in the
    // order asked, up to the first id the reply had none for.
    static void getPlayerInfos(std::vector<int32_t> ids, InfosCallback callback);
    // The cached summary when it is fresh (the callback is called at once),
    // else null and a lookup whose reply calls the callback later.
    static InfoPtr getCachedPlayerInfo(int32_t id, const InfoCallback& callback);
    // The cached summary as it is, fresh or not; null when never seen.
    static InfoPtr findCached(int32_t id);

    // One player object of the server into its cached summary; null without
    // a "player_id" of 1 or more.
    static InfoPtr playerInfoFromObject(const rt::Value& object);
    // Each object of the list in order, those without a summary skipped; null
    // for no list or no summary.
    static std::unique_ptr<std::vector<InfoPtr>> playerInfosFromArray(const rt::ArrayPtr& list);

    // From high to low: 1 when a's value is lower, -1 when higher, 0 when equal.
    static int32_t playerInfoSortByMedals(const PlayerInfoVO& a, const PlayerInfoVO& b);
    static int32_t playerInfoSortByLunarJacked(const PlayerInfoVO& a, const PlayerInfoVO& b);

    // Lookups waiting for their batch or their reply (tests).
    static size_t queuedCount();
    // Summaries in the cache (tests).
    static size_t cachedCount();
    // Forgets the cache and every waiting lookup (tests).
    static void reset();

private:
    // The delegate registered with TransactionManager while lookups wait.
    static const rt::Delegate<void()>& hook();
    static void queue(std::vector<int32_t> ids, bool single, InfoCallback singleCallback,
                      InfosCallback multiple);
    static void onPreTransactionHook();
    static void onReply(const rt::ArrayPtr& reply);
};

} // namespace managers
