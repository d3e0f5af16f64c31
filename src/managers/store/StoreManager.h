#pragma once

#include "rt/events/Delegate.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObj;
class IsoVec;
class RewardTag;
class Tile;
namespace vo {
class CostVO;
}
} // namespace engine
namespace gpu2d::events {
class Event;
class EventDispatcher;
} // namespace gpu2d::events
namespace io2 {
class StoreItemSaveData;
}
namespace rt {
class Event;
class EventDispatcher;
} // namespace rt

namespace managers {

namespace vo {
class StoreItemVO;
class StoreTabVO;
} // namespace vo

// The store: the catalogue of tabs and items restored from the data file,
// its lookups and the values its views show (StoreManager.cpp); every price
// in the game, checked and paid for the main player, and the star-gem price
// of time (StoreManagerCosts.cpp); buying, with tile placement, the
// star-gem top-ups and real-money items through the platform store
// (StoreManagerPurchase.cpp); the unlock status of each listed item,
// kept in the player's saved records (StoreManagerStatus.cpp). Static;
// reset() empties it (tests).
//
// The main player is reached through EventPlayer; the VIP promotion dialog,
// which belongs to the game, through s_OpenVipPromotionDialog.
class StoreManager {
public:
    using ItemPtr = std::shared_ptr<vo::StoreItemVO>;
    using TabPtr = std::shared_ptr<vo::StoreTabVO>;
    using CostPtr = std::shared_ptr<engine::vo::CostVO>;
    using CostList = std::vector<CostPtr>;
    // rt::EventListener and gpu2d::events::EventListener.
    using RtListener = rt::Delegate<void(rt::Event&)>;
    using Gpu2DListener = rt::Delegate<void(gpu2d::events::Event&)>;

    static constexpr std::string_view kTabBuildings = "buildings";
    static constexpr std::string_view kTabChallenge = "challenge store";
    static constexpr std::string_view kTabEggs = "eggs";
    static constexpr std::string_view kStoreTypeMain = "Main";
    static constexpr std::string_view kStoreTypeChallenge = "Challenge";
    static constexpr std::string_view kVipPromotionChange = "vip promotion change";

    // ---- purchase results ----
    static constexpr int32_t kStartPurchaseResultSuccess = 0;
    static constexpr int32_t kStartPurchaseResultInsufficientFunds = 1;
    static constexpr int32_t kStartPurchaseResultMaxTilesPerIsland = 2;
    // The player owns as many of the item's tile as its limit allows: nothing is paid.
    static constexpr int32_t kStartPurchaseResultAtLimit = 3;
    // A real-money purchase is still on its way: the next waits for it.
    static constexpr int32_t kStartPurchaseResultBusy = 4;
    // Called with the item and a result; optional everywhere.
    using PurchaseCallback = std::function<void(const ItemPtr& item, int32_t result)>;
    static constexpr std::string_view kStorePurchaseReason = "store purchase";
    static constexpr std::string_view kVerifyStoreReceipt = "verifyStoreReceipt";
    static constexpr std::string_view kEventUsdBought = "kEventUsdBought";
    // Dispatched on the runtime's dispatcher when the platform store's prices arrive.
    static constexpr std::string_view kEventPriceChanged = "priceChanged";

    // ---- unlock statuses ----
    static constexpr int32_t kStatusNotLive = -1;
    static constexpr int32_t kStatusNone = 0;
    static constexpr int32_t kStatusLocked = 1;
    static constexpr int32_t kStatusUnlockedButUnseen = 2;
    static constexpr int32_t kStatusUnlocked = 3;

    StoreManager() = delete;

    // ---- life cycle (StoreManager.cpp) ----
    // Its rows of the alias table.
    static void registerClassAliases();
    // Makes the dispatchers, loads, finalises and localises the catalogue.
    static void init();
    // The start-up step's completion test: init is synchronous.
    static bool inited0() { return true; }
    // True once the catalogue is finalised.
    static bool inited();
    // Everything back to before init (tests).
    static void reset();
    // A real-money purchase started and not yet answered (store and server).
    static bool isPlatformPurchasePending();
    // Asks the platform store for the prices of the items it sells (those
    // with no price in game currencies); "priceChanged" goes out when they arrive.
    static void requestPlatformPrices();
    // That item's price in the platform store; empty while unknown.
    static std::string platformPrice(int32_t itemId);

    // Opens the VIP promotion dialog (the game sets it; unset, a log line).
    static inline std::function<void()> s_OpenVipPromotionDialog;

    // ---- catalogue (StoreManager.cpp): null when nothing matches ----
    // Copies of the lists (null entries left out), in data-file order.
    static std::vector<TabPtr> tabs();
    static std::vector<ItemPtr> items();
    // The id of the (last) tab linked "challenge store"; 0 without one.
    static int32_t challengeStoreId();
    // Only the items the player's A/B configuration sees.
    static ItemPtr getItemById(int32_t id);
    static TabPtr getStoreTabByID(int32_t id);
    // The first item (variants included) whose first reward is that tile.
    static ItemPtr getStoreItemFromTileId(int32_t tileId);
    static ItemPtr getStoreItemFromTile(const engine::Tile& tile);
    // Promotions that are not regular, in catalogue order; empty when none.
    static std::vector<ItemPtr> getPromotionStoreItems();
    static std::vector<int32_t> getRegularPromotionStoreItemIds();
    static ItemPtr getBuyDustItem();
    static ItemPtr getBuyLunarItem();
    static ItemPtr getBuyStarGemsItem();
    static ItemPtr getBuyFuelRefillItem();
    static ItemPtr getBuyGiftUpgradeItem();
    static ItemPtr getStoreEggFromRarityAndElement(int32_t rarity, int32_t element);
    // The items listed in the sub-tabs of the egg tabs, in order.
    static std::vector<ItemPtr> eggItems();

    // Purchase conditions (by tiles owned) and unlock conditions (the first
    // tier not yet complete) of an item.
    static rt::Value getItemConditions(const vo::StoreItemVO& item);
    static rt::Value getItemMaximumConditions(const vo::StoreItemVO& item);

    // ---- events and the VIP flag (StoreManager.cpp) ----
    // Listeners of the runtime's dispatcher, held weakly as it holds them.
    static void addEventListener(std::string_view type, const RtListener& listener);
    static void removeEventListener(std::string_view type, const RtListener& listener);
    static void addGpu2DEventListener(std::string_view type, const Gpu2DListener& listener);
    static void removeGpu2DEventListener(std::string_view type, const Gpu2DListener& listener);
    static std::shared_ptr<rt::EventDispatcher> eventDispatcher();
    static std::shared_ptr<gpu2d::events::EventDispatcher> gpu2dEventDispatcher();
    static bool getVipPromotionUnderway();
    // On a change only: true opens the VIP dialog; then "vip promotion change" goes out.
    static void setVipPromotionUnderway(bool value);

    // ---- prices and payment (StoreManagerCosts.cpp) ----
    // The item's current price: a promotion's base price, else the last
    // complete discount, a tile item's tier, a building upgrade's price, the
    // base price, a fill's star-gem price.
    static CostList getItemCosts(const vo::StoreItemVO& item);
    static CostList getFillItemCosts(const vo::StoreItemVO& item);
    // How much of the cost the player covers, 0 to its amount.
    static int32_t getCurrentCostStatus(const engine::vo::CostVO& cost);
    static bool hasCost(const engine::vo::CostVO& cost);
    // Whether the player can pay every cost of the price after perks (star
    // gems too, whatever comes with them). An empty price is free.
    static bool hasCosts(const CostList& costs, bool displayModal = false, int32_t specificCount = 0);
    // Called for the first cost the player cannot cover; shows nothing.
    static void buyMoreWindow(const engine::vo::CostVO& cost, int32_t specificCount);
    static int32_t getCostByType(const CostList& costs, uint32_t type);
    static int32_t getCostRemainingValueNeeded(const engine::vo::CostVO& cost);
    // Pays the whole price after perks, unchecked: callers check with hasCosts.
    static void payCosts(const CostList& costs, std::string_view reason,
                         const rt::Value& sourceInfo = rt::Value::null());
    // Pays one cost as it is, with the experience spending gives.
    static void payCost(const engine::vo::CostVO& cost, std::string_view reason,
                        const rt::Value& sourceInfo = rt::Value::null());
    // The star-gem price of finishing a wait at once; never below 1.
    static CostPtr timeToCost(int32_t seconds);
    static int32_t getCurrency2Value(const vo::StoreItemVO& item);
    // The costs of a stored list (Vector.<CostVO>), null entries left out.
    static CostList costList(const rt::Value& costs);

    // ---- buying (StoreManagerPurchase.cpp) ----
    // Buys an item: a tile item starts its placement at pos (null: the
    // stage's middle) and is paid when put down; an item without a price is
    // bought from the platform store and granted once the server accepts
    // its receipt; anything else is paid and granted at once.
    static void startPurchaseAsync(const ItemPtr& item, PurchaseCallback callback,
                                   const std::shared_ptr<engine::IsoVec>& pos = nullptr);
    // Grants every reward of the item, then the bookkeeping.
    static void buyOtherComplete(const ItemPtr& item);
    // Pays for a tile item and grants its tile at pos; nothing when the price
    // can no longer be paid.
    static void buyTile(const ItemPtr& item, const std::shared_ptr<engine::IsoVec>& pos);
    // Pays for a home-world expansion item and grants it; nothing when unaffordable.
    static void buyExpansion(const ItemPtr& item);
    // Buy that much lunar or dust with star gems on behalf of item; false
    // (and the shortfall dialog) when the player cannot pay.
    static bool buyRemainingLunarFromStargems(int32_t amount, const ItemPtr& item);
    static bool buyRemainingDustFromStargems(int32_t amount, const ItemPtr& item);
    // The star-gem price of the amount's whole part; the fuel gained is all of it.
    static bool canBuyFuelRefill(double amount);
    static bool buyFuelRefill(double amount);
    // The regular-promotion stamps of an offer that leaves its slot within
    // the hour: started three hours before now, the next one three to five
    // days on (one unseeded draw). In 64 bits and never below 0.
    struct RegularPromotionStamps {
        uint32_t start = 0;
        uint32_t next = 0;
    };
    static RegularPromotionStamps leavingRegularPromotionStamps(int64_t now);
    // The tile item being placed; null while none.
    static ItemPtr placingItem();

    // ---- unlock statuses (StoreManagerStatus.cpp) ----
    // Once per process: every listed item, then the level-up re-evaluation.
    static void onGameLoadComplete();
    // Makes the records of every listed item and evaluates them.
    static void updateStoreItems();
    static std::shared_ptr<io2::StoreItemSaveData> getData(int32_t id);
    static int32_t getStatus(int32_t id);
    static bool isUnlocked(int32_t id);
    static bool isUnlockedAndUnseen(int32_t id);
    // 2 becomes 3; every other status stays.
    static void setSeenStoreItem(int32_t id);
    // The only writer: a change writes the record, the item and tells the player.
    static void forceSetStoreItemStatus(int32_t id, int32_t status);
    static void updateStoreItemStatus(int32_t id);
    static int32_t getUnlockedAndUnseenCountFromTab(const vo::StoreTabVO& tab);
    // Over the "Main" tabs' records, without evaluating.
    static int32_t getMainStoreItemsUnlockedAndUnseenCount();
    // Marks the egg items of the rarity unlocked but unseen (each sub-tab decided by its first item).
    static void resetEggsOfRarity(int32_t rarity);

private:
    static void buyOtherAsync(const ItemPtr& item, PurchaseCallback callback);
    static void buyFromPlatformStore(const ItemPtr& item, PurchaseCallback callback);
    static void onStoreReceiptVerified(const ItemPtr& item, const PurchaseCallback& callback,
                                       const rt::Value& reply);
    static void finalizePurchase(const vo::StoreItemVO& item);
    static bool onValidBuyCallback(const std::shared_ptr<engine::GameObj>& obj,
                                   const std::shared_ptr<engine::IsoVec>& pos);
    static void onValidBuyComplete(const std::shared_ptr<engine::GameObj>& obj,
                                   const std::shared_ptr<engine::IsoVec>& pos);
    static void onValidBuyCancel();
    static void finishTileBuy();
    static bool buyRemainingFromStargems(int32_t gems, uint32_t costType, int32_t amount,
                                         std::string_view reason, const ItemPtr& item);
    static void loadLocal();
    static void loadFinalize();
    static void localizeTags();
    static void updateNoneStatus(const vo::StoreItemVO& item);
    static void updateLockedStatus(const vo::StoreItemVO& item);
    static void updateUnlockedButUnseenStatus(const vo::StoreItemVO& item);
    static void updateUnlockedStatus(const vo::StoreItemVO& item);
    static void relisten(const vo::StoreItemVO& item, const rt::Value& conditions);
    static void onUnlockedNewStoreItem(const gpu2d::events::Event* event, int32_t id, int32_t progress,
                                       const rt::Value& data);
    static void updateStoreItemsFromTab(const vo::StoreTabVO& tab);
    static void updateStoreTabItems();
    static void updateStoreItemsOnPlayerLevelUp(gpu2d::events::Event& event);
};

} // namespace managers
