#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace managers::vo {
class GiftVO;
}

namespace managers {

// Free gifts between friends. The giver's client draws the gift, the server
// stores it and books nothing but what it accepts; the recipient's client
// polls for waiting gifts, keeps as many as its capacity allows, tells the
// server to drop the rest, and has each one confirmed once before granting
// it. The player's own gift state is reached through GiftServices.
class GiftManager {
public:
    using GiftPtr = std::shared_ptr<vo::GiftVO>;
    // The waiting gifts (an array of GiftVO), or null when there are none.
    using GiftsCallback = std::function<void(const rt::ArrayPtr& gifts)>;
    // The server's answer to a claim, or "capped" when it was refused here.
    using ClaimCallback = std::function<void(const std::string& status)>;

    static constexpr uint32_t kFriendSourceFlagGameCenter = 1;
    static constexpr uint32_t kFriendSourceFlagFacebook = 2;
    static constexpr uint32_t kFriendSourceFlagAlliance = 4;
    static constexpr uint32_t kGiftPollPeriodSecs = 300;

    static constexpr std::string_view kQueueThisGift = "queueThisGift";
    static constexpr std::string_view kGetGiftsForPlayerId = "getGiftsForPlayerId";
    static constexpr std::string_view kNullifyGiftsReceived = "nullifyGiftsReceived";
    static constexpr std::string_view kVerifyGiftReceived = "verifyGiftReceived";
    static constexpr std::string_view kStatGiftGive = "giftGive";
    static constexpr std::string_view kSource = "gift";
    static constexpr std::string_view kOkay = "okay";
    static constexpr std::string_view kCapped = "capped";
    static constexpr std::string_view kRefused = "refused";

    GiftManager() = delete;

    // Draws a gift for the friend, queues it and books the friend's slot;
    // false (a dialog says why) when nothing was sent.
    static bool queueGiveGiftToPlayer(int32_t receiverLevel, int32_t recipientId, uint32_t friendSourceFlags);
    // A new gift for a recipient of that level; null when the tables draw none.
    static GiftPtr createRandomGift(int32_t receiverLevel);
    static void getGiftsToClaim(GiftsCallback callback);
    // Has the server confirm the gift, then grants it.
    static void giveThisGift(const GiftPtr& gift, ClaimCallback callback);
    static std::string describeGift(const vo::GiftVO& gift);
    static void unboxGift(const vo::GiftVO& gift);
    static GiftPtr giftInfoFromObject(const rt::Value& object);
    static void onGameLoadComplete();

    // The statistics' name of a friend source.
    static std::string_view friendType(uint32_t friendSourceFlags);
    // The lunar amount for the draw r in [0, 1): the multiple of 100
    // nearest to min + (max - min) * r, a half hundred going up.
    static int32_t lunarQuantity(int32_t minimum, int32_t maximum, double draw);
    // The largest star-gem or lunar gift the catalogue's tables can draw at
    // any level; nothing for other types or without a table.
    static std::optional<int32_t> largestGift(int32_t type);
    // Walks the fetched gifts from the end: keeps waiting gifts up to
    // `capacity`, forgets those of other statuses, and moves the rest (and
    // star gems past the day's cap) to `dropped`.
    static void sortFetchedGifts(std::vector<GiftPtr>& gifts, int32_t capacity, bool stargemsCapped,
                                 std::vector<GiftPtr>& dropped);
    // The nullify request's record of one gift.
    static rt::ObjectPtr giftRecord(const vo::GiftVO& gift);

    static double lastGiftPollTime();
    // Forgets the poll and its timer listener (tests).
    static void reset();

private:
    static void onMinuteTimer(rt::Event& event);
    static int32_t rollGiftRuneId(int32_t level);
    static int32_t rollGiftGameVarQuantity(int32_t level, int32_t type);
};

} // namespace managers
