#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RewardTag;
}
namespace game {
class Player;
}
namespace managers {
class PlayerInfoVO;
namespace vo {
class GiftVO;
}
} // namespace managers

namespace game::hud {

// The friends window's list: the gifts page (the daily bonus, the reward
// gifts and the gifts others sent, all claimed through it) and the friends
// page (the Game Center and Facebook friends merged and sorted by medals).
// What waits to be claimed is class-wide and outlives every window: the
// player model fills it, the gift rows claim through it.
class FriendsScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(FriendsScrollCollection)
public:
    using InfoPtr = std::shared_ptr<managers::PlayerInfoVO>;
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using GiftPtr = std::shared_ptr<managers::vo::GiftVO>;

    static constexpr int32_t kGiftSourcePlayer = 0;
    static constexpr int32_t kGiftSourceDailyBonus = 1;
    static constexpr int32_t kGiftSourceAdmin = 2;
    static constexpr int32_t kGiftSourceSpecialEvent = 3;
    static constexpr int32_t kGiftSourceReferred = 4;
    static constexpr int32_t kGiftSourceReferring = 5;
    // The source text a granted gift carries, by gift source.
    static constexpr std::array<std::string_view, 6> kGiftSourceStatsGainSource = {
        "gift", "daily bonus", "gift", "special event reward", "referred reward", "referring reward"};

    static constexpr int32_t m_YSpacing = 10;
    static constexpr int32_t m_XBuffer = 20;
    static constexpr double kGiftRowsX = 32;
    static constexpr double kScrollEndExtra = 30;

    // The pages, as the friends window names them.
    static constexpr int32_t kStateGifts = 1;
    static constexpr int32_t kStateFriends = 2;
    static constexpr int32_t kStateNews = 3;

    static constexpr const char* kFriendRowSymbol = "FriendPanelMC";
    static constexpr const char* kDailyBonusRowSymbol = "GiftSpecialInboxObjectMC";
    static constexpr const char* kRewardGiftRowSymbol = "GiftSpecialEventInboxObjectMC";
    static constexpr const char* kAdminGiftRowSymbol = "AdminGiftInboxObjectMC";
    static constexpr const char* kGiftRowSymbol = "GiftInboxObjectMC";
    static constexpr const char* kRewardGiftNamePart = "_rg_";

    FriendsScrollCollection(DisplayPtr display, HudElement* parent);
    ~FriendsScrollCollection() override;

    // 1 gifts, 2 friends, 3 news (no rows); the shown page again does nothing.
    void onSwitchFriendsDialogState(int32_t state);
    void createTotalFriendList();
    int32_t getTotalFriendsCount() const { return static_cast<int32_t>(m_AllFriends.size()); }
    // The daily bonus (1 or 0), the reward gifts and the gifts sent.
    static int32_t getTotalGiftCount();

    int32_t friendsDialogState() const { return m_FriendsDialogState; }
    const std::vector<InfoPtr>& allFriends() const { return m_AllFriends; }
    // The shown rows' elements, in layout order (tests, tools).
    std::vector<std::shared_ptr<HudElement>> rowElements() const;

    // ---- what waits to be claimed ----
    // That very gift leaves the gifts sent.
    static void removeThisGift(const GiftPtr& gift);
    // Grants the daily bonus once; nothing while none waits.
    static void claimDailyBonus();
    // Grants the reward gift (a beast is placed first, the gift kept until then); an unknown id does nothing.
    static void claimRewardGift(const std::string& uniqueId);
    static void populateGiftsFromLoad(const rt::ArrayPtr& gifts);
    static void setDailyBonusGift(RewardPtr reward);
    static const RewardPtr& getDailyBonus() { return s_DailyBonus; }
    static int32_t getRewardGiftCount();
    // A second gift of the same id is ignored. Lower sort indexes come first.
    static void addRewardGift(const std::string& uniqueId, int32_t giftSource, RewardPtr reward,
                              const std::string& giverName, int64_t sortIndex);
    // The reward gifts' ids in their present order (tests).
    static std::vector<std::string> rewardGiftIds();
    static const rt::ArrayPtr& giftsToGive() { return s_GiftsToGive; }
    // Back to the state at process start (tests).
    static void reset();

protected:
    void initBehaviour() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;
    void setFinalObjects() override;

private:
    struct RewardGiftVO;

    void onShowFriends();
    void showGiftsToReceive();
    void onGiftsToClaimLoaded(const rt::ArrayPtr& gifts);
    void releaseRows(std::string_view valueName);
    // Places a new instance of the symbol (named, when a name is given) and converts it.
    std::shared_ptr<rt::DisplayObject> addRow(const char* symbol, const std::string& name, double x, double y);
    static void completeClaimRewardGift(const std::string& uniqueId);

    int32_t m_FriendsDialogState = kStateGifts;
    std::vector<InfoPtr> m_AllFriends;
    gpu2d::events::EventListener m_GiveGiftListener;
    std::weak_ptr<Player> m_ListenedPlayer;
    bool m_Listening = false;
    // Outlives the list: a reply after clean-up finds it gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

    // Null until a delivery holds gifts (counts as none).
    static inline rt::ArrayPtr s_GiftsToGive;
    static inline RewardPtr s_DailyBonus;
    static std::unique_ptr<std::vector<RewardGiftVO>>& rewardGifts();
};

} // namespace game::hud
