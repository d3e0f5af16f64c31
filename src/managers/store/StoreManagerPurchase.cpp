/*
 * Takes a store purchase from the player's request to the granted reward. startPurchaseAsync
 * checks conditions, limit and price, then picks one of three paths: the platform store for an
 * item without a game price, a placement on the playfield for a single tile, or an immediate buy
 * for the rest. The game-currency paths test the costs again right before paying, then grant and
 * end in finalizePurchase; the real-money path joins them there only after the server accepts the
 * receipt. Shared state carries what must survive between callbacks: the tile being placed, the
 * pending real-money flag and the price query. Star-gem top-ups and fuel refills pay directly and
 * skip finalizePurchase.
 */
#include "managers/store/StoreManager.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/display/Stage.h"
#include "managers/assets/ModelManager.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManagerState.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/platform/AppStoreExtension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace managers {

using store_detail::state;

namespace {

using engine::vo::CostVO;

constexpr std::string_view kStorePurchaseLog = "StoreManager";
constexpr std::string_view kStorePurchaseLunarReason = "finish lunar purchase with star gems";
constexpr std::string_view kStorePurchaseDustReason = "finish dust purchase with star gems";
constexpr std::string_view kStorePurchaseFuelReason = "bought fuel from battle";
// A bought regular promotion leaves its slot: it started three hours ago and
// the next one comes three to five days on.
constexpr int64_t kStorePurchaseRegularStartBack = 10800;
constexpr int32_t kStorePurchaseRegularDaysMin = 3;
constexpr int32_t kStorePurchaseRegularDaysMax = 5;
constexpr int64_t kStorePurchaseDaySeconds = 86400;
constexpr double kStorePurchasePanTime = 1.5;

// An empty callback is allowed, since the decoration repeat in onValidBuyComplete passes none.
void storePurchaseCall(const StoreManager::PurchaseCallback& callback, const StoreManager::ItemPtr& item,
                       int32_t result) {
    if (callback)
        callback(item, result);
}

// The server time in whole seconds, never below 0.
int64_t storePurchaseNow() {
    const double now = TimeManager::getServerTime();
    // NaN and the infinities must be caught before the cast below, because converting them to an
    // integer is undefined.
    if (!std::isfinite(now) || now <= 0)
        return 0;
    // Capping at 4294967295 keeps the result within an unsigned 32-bit stamp and leaves ample room
    // for adding days in 64 bits.
    return static_cast<int64_t>(std::min(now, static_cast<double>(std::numeric_limits<uint32_t>::max())));
}

// Clamps instead of wrapping: -100 becomes 0 and 4294967296 becomes 4294967295.
uint32_t storePurchaseStamp(int64_t seconds) {
    return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<uint32_t>::max()));
}

// The signed counterpart, used for an item's last purchase time. It tops out at 2147483647, so
// 3000000000 is stored as 2147483647 and not as a negative number.
int32_t storePurchaseStampInt(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

// Describes the purchase to the paying code. The quantity is fixed at 1 because each call pays for
// one item; buyRemainingFromStargems passes the id -1 when no item is involved.
rt::ObjectPtr storePurchaseInfo(int32_t itemId) {
    auto info = rt::Object::create();
    info->set("item_id", rt::Value(itemId));
    info->set("item_quantity", rt::Value(1));
    return info;
}

// Null entries in the list are skipped, and an empty list gives false. One star-gem cost among
// several is enough for buyOtherAsync to save at once.
bool storePurchaseHasStarGems(const StoreManager::CostList& costs) {
    return std::any_of(costs.begin(), costs.end(),
                       [](const auto& cost) { return cost && cost->m_Type == CostVO::kCostTypeCurrency2; });
}

// Guards buyTile and buyExpansion, which grant only the first reward. An item without rewards
// gives false.
bool storePurchaseFirstRewardIs(const vo::StoreItemVO& item, int32_t type) {
    const auto reward = item.firstReward();
    return reward && reward->m_Type == type;
}

// A tile to place: not a promotion, one reward, and that a tile.
bool storePurchaseIsTileToPlace(const vo::StoreItemVO& item) {
    if (item.m_IsPromotion)
        return false;
    const auto rewards = item.rewards();
    // The size test comes first, so front() is not reached on an empty list. Two tiles, or a tile
    // with a bonus, count as an ordinary purchase and go to buyOtherAsync.
    return rewards.size() == 1 && rewards.front()->m_Type == engine::RewardTag::kRewardTypeTile;
}

// A value that is not an object becomes null, and onValidBuyCallback refuses a null position.
std::shared_ptr<engine::IsoVec> storePurchaseIso(const rt::Value& value) {
    return value.isObject() ? value.as<engine::IsoVec>() : nullptr;
}

std::shared_ptr<engine::GameObj> storePurchaseObj(const rt::Value& value) {
    return engine::PlayfieldObjRef::unwrap(value);
}

} // namespace

// Set by startPurchaseAsync when a placement begins and cleared by finishTileBuy when it completes
// or is cancelled.
StoreManager::ItemPtr StoreManager::placingItem() {
    return state().m_TempStoreItem;
}

// ---- the entry -------------------------------------------------------------------------------

void StoreManager::startPurchaseAsync(const ItemPtr& item, PurchaseCallback callback,
                                      const std::shared_ptr<engine::IsoVec>& pos) {
    // A null item ends here without an answer, so a caller that waits for the callback must pass
    // an item.
    if (!item)
        return;
    const CostList costs = item->getCosts();
    // Unmet conditions, a missing tile tag and missing funds share one result code, so the
    // callback cannot tell them apart.
    if (!EventManager::checkConditionsComplete(item->getConditions())) {
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    // Past the item's limit nothing is sold, however it is paid.
    if (item->isAtLimit()) {
        rt::Log::info(kStorePurchaseLog, "store item " + std::to_string(item->id) + " is at its limit of " +
                                             std::to_string(item->m_Limit));
        StorePurchaseServices::get().storeItemLimitDialog(item->m_Limit);
        storePurchaseCall(callback, item, kStartPurchaseResultAtLimit);
        return;
    }
    // An item without a price in game currencies is the platform store's to
    // sell: it is never given away here.
    if (costs.empty()) {
        // The callback is moved away here and must not be used afterwards; buyFromPlatformStore
        // answers it on each of its paths.
        buyFromPlatformStore(item, std::move(callback));
        StorePurchaseServices::get().refreshMainHud();
        return;
    }
    // Tested before any placement starts. The paying methods repeat the test, since the currency
    // may change before the tile is put down.
    if (!hasCosts(costs, true, -1)) {
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    if (storePurchaseIsTileToPlace(*item)) {
        const auto tag = item->getItemTag();
        if (!tag) {
            rt::Log::error(kStorePurchaseLog,
                           "startPurchaseAsync: no tile for store item " + std::to_string(item->id));
            storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
            return;
        }
        if (const auto playfield = engine::Playfield::getInstance()) {
            // Only the per-island maximum refuses the purchase here. Any other status goes on to
            // the placement, where onValidBuyCallback judges each position.
            if (playfield->canBuyTile(*tag) ==
                engine::Playfield::kPlayfieldCanBuyTileStatusMaxTilesPerIsland) {
                storePurchaseCall(callback, item, kStartPurchaseResultMaxTilesPerIsland);
                return;
            }
            // A placement still running ends (its cancel runs) before the new
            // one marks its islands and takes the fields.
            playfield->cancelPlacement();
            playfield->calcValidBuildingPlacementIslands(*tag, nullptr);
            auto& s = state();
            // The playfield's callbacks receive just an object and a position, so they read the
            // item being bought from this field.
            s.m_TempStoreItem = item;
            // The preview uses the tile's own scale times the playfield's. A tile scale of 1.5
            // with an iso scale of 0.5 gives 0.75 on both axes.
            const double scale = tag->scale * engine::Iso::getScale();
            auto params = rt::Object::create();
            params->set("scaleX", rt::Value(scale));
            params->set("scaleY", rt::Value(scale));
            s.m_TempStoreImage = ModelManager::getModel(tag->getFilename(0), "idle0", rt::Value(params));

            rt::Point point;
            // The search for a free spot starts at the given position, which is how the next
            // decoration begins near the last one. Without a position it starts mid-screen: a
            // stage of 1920 by 1080 gives 960, 540.
            if (pos) {
                point = playfield->getScreenCoordsFromIso(*pos);
            } else if (game::Globals::stage) {
                point.setTo(game::Globals::stage->stageWidth() / 2.0,
                            game::Globals::stage->stageHeight() / 2.0);
            }
            const auto start = playfield->nearestValidBuildingPlacement(*tag, rt::num::toInt32(point.x),
                                                                        rt::num::toInt32(point.y));
            // When no valid spot is found, start is null: the view does not move and the placement
            // gets a null startPos.
            if (start)
                playfield->panToIsoPos(*start, kStorePurchasePanTime);
            auto options = rt::Object::create();
            options->set("validateCallback",
                         rt::Value(rt::Function::create(
                             [](const std::vector<rt::Value>& args) {
                                 // Missing arguments are passed on as null instead of being read
                                 // past the end of the list; a null position then counts as
                                 // invalid.
                                 return rt::Value(onValidBuyCallback(
                                     args.empty() ? nullptr : storePurchaseObj(args[0]),
                                     args.size() < 2 ? nullptr : storePurchaseIso(args[1])));
                             },
                             2)));
            options->set("cancelCallback", rt::Value(rt::Function::create(
                                               [](const std::vector<rt::Value>&) {
                                                   // Cancelling has to run the cleanup too, or the
                                                   // preview model, the marked islands and the item in
                                                   // the state would stay behind.
                                                   onValidBuyCancel();
                                                   return rt::Value();
                                               },
                                               0)));
            options->set("xTiles", rt::Value(tag->xTiles));
            options->set("yTiles", rt::Value(tag->yTiles));
            options->set("startPos", start ? rt::Value(start) : rt::Value::null());
            options->set("model", s.m_TempStoreImage
                                      ? rt::Value(std::static_pointer_cast<rt::Object>(s.m_TempStoreImage))
                                      : rt::Value::null());
            auto complete = rt::Function::create(
                [](const std::vector<rt::Value>& args) {
                    onValidBuyComplete(args.empty() ? nullptr : storePurchaseObj(args[0]),
                                       args.size() < 2 ? nullptr : storePurchaseIso(args[1]));
                    return rt::Value();
                },
                2);
            // The item and model must be in the state before this call, because the callbacks
            // handed over here depend on them.
            playfield->startPlacement(complete, rt::Value(options));
        }
        // For a tile, success means the placement has started; it is paid when put down.
        storePurchaseCall(callback, item, kStartPurchaseResultSuccess);
    } else {
        // Promotions come this way even when their only reward is a tile, as
        // storePurchaseIsTileToPlace turns them down. Their rewards are granted at once, without a
        // placement.
        buyOtherAsync(item, std::move(callback));
    }
    StorePurchaseServices::get().refreshMainHud();
}

// ---- placement -------------------------------------------------------------------------------

bool StoreManager::onValidBuyCallback(const std::shared_ptr<engine::GameObj>&,
                                      const std::shared_ptr<engine::IsoVec>& pos) {
    const auto& item = state().m_TempStoreItem;
    const auto tag = item ? item->getItemTag() : nullptr;
    const auto playfield = engine::Playfield::getInstance();
    // With no placement running there is no item and so no tag, and each position is refused.
    if (!tag || !pos || !playfield)
        return false;
    return playfield->validBuildingPlacement(*tag, *pos, nullptr);
}

// Ends a placement in a fixed order: pay and grant, clean up, then perhaps begin the next one.
// Cleaning up after startPurchaseAsync would wipe the state of the new placement.
void StoreManager::onValidBuyComplete(const std::shared_ptr<engine::GameObj>&,
                                      const std::shared_ptr<engine::IsoVec>& pos) {
    // Held by value because finishTileBuy clears the state's pointer, while the item is still
    // needed below for its tag, its limit and the repeat.
    const ItemPtr item = state().m_TempStoreItem;
    if (!item)
        return;
    buyTile(item, pos);
    finishTileBuy();
    const auto tag = item->getItemTag();
    // Decorations are put down one after another until the player cancels,
    // can no longer pay or reaches the item's limit; the repeat answers nobody.
    if (tag && tag->isType(engine::TileTag::ITEM_TYPE_DECOR) && !item->isAtLimit())
        startPurchaseAsync(item, nullptr, pos);
}

// Nothing has been paid when a placement is cancelled, since buyTile charges only on completion.
// There is no refund to make.
void StoreManager::onValidBuyCancel() {
    finishTileBuy();
}

// Shared by completion and cancel. A second call finds no model and skips its cleanup.
void StoreManager::finishTileBuy() {
    auto& s = state();
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->resetValidBuildingPlacementIslands();
    // The model is taken out and both fields are cleared before cleanup() runs, so code reached
    // from it already sees that no placement is active.
    const auto image = std::move(s.m_TempStoreImage);
    s.m_TempStoreImage = nullptr;
    s.m_TempStoreItem = nullptr;
    if (image)
        image->cleanup();
}

// ---- paying and granting ---------------------------------------------------------------------

void StoreManager::buyTile(const ItemPtr& item, const std::shared_ptr<engine::IsoVec>& pos) {
    if (!item || !storePurchaseFirstRewardIs(*item, engine::RewardTag::kRewardTypeTile))
        return;
    const CostList costs = item->getCosts();
    // The player may have spent the currency while placing: then nothing is bought.
    if (!hasCosts(costs, true, -1))
        return;
    // Payment comes before the reward, and both follow a cost test made in this same call, so the
    // item is not granted unpaid.
    payCosts(costs, kStorePurchaseReason, rt::Value(storePurchaseInfo(item->id)));
    auto info = rt::Object::create();
    // The position travels with the reward so that the tile can be put where the player chose;
    // without one an explicit null is passed.
    info->set("pos", pos ? rt::Value(std::static_pointer_cast<rt::Object>(pos)) : rt::Value::null());
    LootManager::giveReward(item->firstReward(), kStorePurchaseReason, info);
    finalizePurchase(*item);
}

// Works like buyTile but without a position. An item whose first reward is not an expansion is
// left alone, with nothing charged.
void StoreManager::buyExpansion(const ItemPtr& item) {
    if (!item || !storePurchaseFirstRewardIs(*item, engine::RewardTag::kRewardTypeExpansion))
        return;
    const CostList costs = item->getCosts();
    if (!hasCosts(costs, true, -1))
        return;
    payCosts(costs, kStorePurchaseReason, rt::Value(storePurchaseInfo(item->id)));
    LootManager::giveReward(item->firstReward(), kStorePurchaseReason, nullptr);
    finalizePurchase(*item);
}

// Despite its name, this pays, grants and answers before it returns. The callback therefore runs
// before the extra save, and anything it changes in the save data beforehand can be part of it.
void StoreManager::buyOtherAsync(const ItemPtr& item, PurchaseCallback callback) {
    const CostList costs = item->getCosts();
    if (!hasCosts(costs, true, -1)) {
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    payCosts(costs, kStorePurchaseReason, rt::Value(storePurchaseInfo(item->id)));
    buyOtherComplete(item);
    storePurchaseCall(callback, item, kStartPurchaseResultSuccess);
    // Star gems are worth a save of their own, sent now.
    if (storePurchaseHasStarGems(costs))
        StorePurchaseServices::get().saveNow();
}

// Grants every reward without charging. The caller must have settled payment first: buyOtherAsync
// by paying the costs, onStoreReceiptVerified through an accepted receipt.
void StoreManager::buyOtherComplete(const ItemPtr& item) {
    if (!item)
        return;
    for (const auto& reward : item->rewards())
        LootManager::giveReward(reward, kStorePurchaseReason, nullptr);
    finalizePurchase(*item);
}

StoreManager::RegularPromotionStamps StoreManager::leavingRegularPromotionStamps(int64_t now) {
    // In 64 bits and never below 0: a server time under three hours would
    // otherwise wrap to a start far in the future.
    const int64_t days =
        engine::MathUtils::randInRangeInt(kStorePurchaseRegularDaysMin, kStorePurchaseRegularDaysMax);
    // With now at 1000000 and 4 days drawn, start is 989200 and next is 1345600. With now at 5000,
    // start is held at 0.
    return {storePurchaseStamp(now - kStorePurchaseRegularStartBack),
            storePurchaseStamp(now + days * kStorePurchaseDaySeconds)};
}

// Must run once for each completed purchase, after the rewards. It stamps the cooldown for any
// item that has one, then does the promotion bookkeeping, which plain items skip.
void StoreManager::finalizePurchase(const vo::StoreItemVO& item) {
    EventPlayer* player = EventPlayer::current();
    auto& services = StorePurchaseServices::get();
    const int64_t now = storePurchaseNow();
    if (item.m_PurchaseCooldown && player) {
        // The record is created if needed, so a first purchase is stamped too. Without a player
        // the cooldown is skipped but the promotion part below still runs.
        if (const auto record = player->addStoreItemData(item.id))
            record->setLastPurchaseTime(storePurchaseStampInt(now));
    }
    if (!item.m_IsPromotion)
        return;
    if (item.m_IsRegularPromotion) {
        // Both stamps derive from the same now and are set before the record lookup, so the
        // regular slot moves on even when the promotion has no save data.
        const auto stamps = leavingRegularPromotionStamps(now);
        services.setRegularStartSts(stamps.start);
        services.setRegularNextSts(stamps.next);
    }
    const auto record = services.getPromotionSaveData(item.id);
    if (!record)
        return;
    record->setPurchased(true);
    // Stores the player's level plus one, for promotions with a level condition only: bought at
    // level 12 it stores 13, and without a player it stores 1.
    if (EventManager::containsPromotionLevelCondition(item.m_Conditions))
        services.setLastPromotionPurchased((player ? player->level() : 0) + 1);
    services.setLastPromotionPurchasedSts(storePurchaseStamp(now));
}

// ---- real-money items ------------------------------------------------------------------------

bool StoreManager::isPlatformPurchasePending() {
    return state().m_PlatformPurchasePending;
}

// Asks the platform store to price the live items that have no cost in game currencies. The answer
// arrives later in the callback, which fills the price map and then announces the change.
void StoreManager::requestPlatformPrices() {
    auto& store = rt::AppStoreExtension::shared();
    if (!store.isSupported())
        return;
    std::vector<std::string> asked;
    for (const auto& item : state().s_Items) {
        if (item && item->m_Live && item->getCosts().empty())
            asked.push_back(std::to_string(item->id));
    }
    if (asked.empty())
        return;
    // Only the token's identity matters, not its value. The state keeps the strong reference and
    // the callback a weak one, so replacing or resetting the token makes an older query's answer
    // expire.
    auto token = std::make_shared<const int>(0);
    state().m_PriceQuery = token;
    std::weak_ptr<const int> weak = token;
    store.requestProducts(asked, [weak, asked](const std::vector<rt::AppStoreProduct>& products) {
        const auto live = weak.lock();
        if (!live || state().m_PriceQuery != live)
            return;
        state().m_PriceQuery.reset();
        // The store's answer is outside input: only the items asked for, with a short price.
        size_t taken = 0;
        for (const auto& product : products) {
            // Caps the accepted entries at the number asked for: with 3 ids asked, repeated
            // products cannot make it take a fourth.
            if (taken == asked.size())
                break;
            if (product.price.empty() || product.price.size() > rt::LinuxAppStoreExtension::kMaxPriceLength ||
                std::find(asked.begin(), asked.end(), product.productId) == asked.end())
                continue;
            // The conversion cannot throw here: the id has just matched one in asked, and each of
            // those was made from a 32-bit number.
            state().m_PlatformPrices[std::stoi(product.productId)] = product.price;
            ++taken;
        }
        rt::Log::info(kStorePurchaseLog, "the platform store priced " + std::to_string(taken) + " of " +
                                             std::to_string(asked.size()) + " items");
        // Sent after the whole map is updated, so a listener that calls platformPrice sees the new
        // prices. It is sent even if no price was taken.
        if (const auto& dispatcher = state().s_EventDispatcher) {
            rt::Event event{std::string(kEventPriceChanged)};
            dispatcher->dispatchEvent(event);
        }
    });
}

// An empty string means that no price is known, either because the query is unanswered or because
// the store did not price the item.
std::string StoreManager::platformPrice(int32_t itemId) {
    const auto& prices = state().m_PlatformPrices;
    const auto found = prices.find(itemId);
    return found == prices.end() ? std::string() : found->second;
}

// Starts a real-money purchase and grants nothing itself. Control goes from the store's answer to
// the server's receipt check and then to onStoreReceiptVerified; each refusal on the way answers
// the callback.
void StoreManager::buyFromPlatformStore(const ItemPtr& item, PurchaseCallback callback) {
    auto& store = rt::AppStoreExtension::shared();
    if (!store.isSupported()) {
        rt::Log::info(kStorePurchaseLog, "no platform store for store item " + std::to_string(item->id));
        StorePurchaseServices::get().storePurchaseFailedDialog();
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    // A second real-money purchase while one is on its way could be charged
    // and answered out of order: it waits for the first.
    if (state().m_PlatformPurchasePending) {
        rt::Log::info(kStorePurchaseLog, "store item " + std::to_string(item->id) +
                                             " waits: another real-money purchase is on its way");
        StorePurchaseServices::get().storePurchaseBusyDialog();
        storePurchaseCall(callback, item, kStartPurchaseResultBusy);
        return;
    }
    // Set before the request goes out, so an answer that arrives during the call is not
    // overwritten afterwards.
    state().m_PlatformPurchasePending = true;
    // Shared because the callback is needed in two nested handlers, the store's and the server's,
    // which run at different times.
    auto shared = std::make_shared<PurchaseCallback>(std::move(callback));
    store.purchase(std::to_string(item->id), [item, shared](const rt::AppStorePurchase& result) {
        // After Ok the flag stays set, since the purchase is not over until the server has
        // answered; onStoreReceiptVerified then clears it.
        if (result.status != rt::AppStorePurchase::Status::Ok)
            state().m_PlatformPurchasePending = false;
        switch (result.status) {
        // The player's own cancel is answered without a dialog, unlike a failure.
        case rt::AppStorePurchase::Status::Cancelled:
            storePurchaseCall(*shared, item, kStartPurchaseResultInsufficientFunds);
            return;
        case rt::AppStorePurchase::Status::Failed:
            rt::Log::info(kStorePurchaseLog, "the platform store refused store item " +
                                                 std::to_string(item->id) + ": " + result.error);
            StorePurchaseServices::get().storePurchaseFailedDialog();
            storePurchaseCall(*shared, item, kStartPurchaseResultInsufficientFunds);
            return;
        case rt::AppStorePurchase::Status::Ok:
            break;
        }
        // Only the server's acceptance of the receipt grants anything.
        StorePurchaseServices::get().verifyStoreReceipt(
            result.receipt,
            [item, shared](const rt::Value& reply) { onStoreReceiptVerified(item, *shared, reply); });
    });
}

// The last step of a real-money purchase: it refuses, finds the receipt already granted, or
// grants, records and saves.
void StoreManager::onStoreReceiptVerified(const ItemPtr& item, const PurchaseCallback& callback,
                                          const rt::Value& reply) {
    // Cleared before any of the exits below, so that a refused receipt does not block later
    // purchases.
    state().m_PlatformPurchasePending = false;
    // The reply is outside input: anything but an accepted receipt for this item refuses.
    const bool accepted = reply.isObject() && reply.get("success").isBoolean() &&
                          reply.get("success").toBoolean() && reply.get("storeItemId").isNumber() &&
                          reply.get("storeItemId").toNumber() == static_cast<double>(item->id);
    // The id must match as well as the success flag: a successful reply for item 42 does not grant
    // item 41.
    if (!accepted) {
        rt::Log::info(kStorePurchaseLog, "the server refused the receipt of store item " +
                                             std::to_string(item->id) + ": " +
                                             reply.get("errorMsg").toString());
        StorePurchaseServices::get().storePurchaseFailedDialog();
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    // The server answers a receipt it redeemed before as the first time (a
    // re-send after a lost reply). Each redemption raises the total: an
    // answer whose total is not above the one recorded was granted already.
    const double usd = reply.get("usdBought").toNumber();
    const double recorded = StorePurchaseServices::get().usdBought();
    // With 9.99 recorded, a reply of 9.99 grants nothing and one of 14.98 goes on. The comparison
    // is negated so that NaN also counts as not higher. With 0 recorded there is nothing to
    // compare with, and the test is passed.
    if (recorded > 0 && !(usd > recorded)) {
        rt::Log::info(kStorePurchaseLog, "the receipt of store item " + std::to_string(item->id) +
                                             " was granted already: nothing more");
        storePurchaseCall(callback, item, kStartPurchaseResultInsufficientFunds);
        return;
    }
    buyOtherComplete(item);
    const double sts = reply.get("lastTransactionSts").toNumber();
    // A total that is not finite or not above 0 is recorded as 0, and a time that is not finite
    // becomes 0. Larger times are capped at 4294967295 before the cast.
    StorePurchaseServices::get().recordStorePurchase(
        std::isfinite(usd) && usd > 0 ? usd : 0,
        storePurchaseStamp(std::isfinite(sts) ? static_cast<int64_t>(std::min(sts, 4294967295.0)) : 0));
    // Saving comes after both the rewards and the new total, so the two are saved together; the
    // duplicate test above depends on that total.
    StorePurchaseServices::get().saveNow();
    storePurchaseCall(callback, item, kStartPurchaseResultSuccess);
}

// ---- star-gem top-ups and fuel ---------------------------------------------------------------

bool StoreManager::buyRemainingFromStargems(int32_t gems, uint32_t costType, int32_t amount,
                                            std::string_view reason, const ItemPtr& item) {
    // Wrapped in a list of one because hasCosts takes a list, while payCost below takes the single
    // cost.
    const CostList price{std::make_shared<CostVO>(CostVO::kCostTypeCurrency2, gems, -1)};
    EventPlayer* player = EventPlayer::current();
    // A missing player is handled like missing gems: the dialog is shown and nothing is charged.
    if (!player || !hasCosts(price, false, -1)) {
        StorePurchaseServices::get().insufficientFundsStargemsDialog(
            LocalizationManager::msg("infodialog_48_info"));
        return false;
    }
    payCost(*price.front(), kStorePurchaseReason, rt::Value(storePurchaseInfo(item ? item->id : -1)));
    // The gems are already paid here. With gems 5 and amount 200, the player loses 5 star gems and
    // gains 200 of the currency named by costType.
    player->adjustGameVarByCostType(costType, amount, reason, rt::Value::null());
    return true;
}

bool StoreManager::buyRemainingLunarFromStargems(int32_t amount, const ItemPtr& item) {
    const EventPlayer* player = EventPlayer::current();
    // The lunar rate depends on the player's level, while the dust rate depends on the amount
    // alone. The level 0 used without a player is never charged, as buyRemainingFromStargems then
    // refuses.
    const int32_t gems = game::Macro::lunarToStarGems(amount, player ? player->level() : 0);
    return buyRemainingFromStargems(gems, CostVO::kCostTypeCurrency, amount, kStorePurchaseLunarReason, item);
}

bool StoreManager::buyRemainingDustFromStargems(int32_t amount, const ItemPtr& item) {
    return buyRemainingFromStargems(game::Macro::dustToStarGems(amount), CostVO::kCostTypeDust, amount,
                                    kStorePurchaseDustReason, item);
}

// More than a query: when the gems do not suffice it opens the dialog, so call it only in answer
// to a player's action.
bool StoreManager::canBuyFuelRefill(double amount) {
    const CostList price{std::make_shared<CostVO>(CostVO::kCostTypeCurrency2,
                                                  game::Macro::fuelToStarGems(rt::num::toInt32(amount)), -1)};
    if (hasCosts(price, false, -1))
        return true;
    StorePurchaseServices::get().insufficientFundsStargemsDialog(
        LocalizationManager::msg("infodialog_48_info"));
    return false;
}

bool StoreManager::buyFuelRefill(double amount) {
    if (!canBuyFuelRefill(amount))
        return false;
    // Computed just as in canBuyFuelRefill, so the price charged is the one tested. A change to
    // one must be made in the other.
    const CostVO cost(CostVO::kCostTypeCurrency2, game::Macro::fuelToStarGems(rt::num::toInt32(amount)), -1);
    payCost(cost, kStorePurchaseFuelReason, rt::Value::null());
    auto& services = StorePurchaseServices::get();
    // Adds to the fuel already there instead of replacing it: 30 plus a refill of 20 sets 50.
    services.setFuel(services.getFuel() + amount);
    return true;
}

} // namespace managers
