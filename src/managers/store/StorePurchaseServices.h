#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace io2 {
class PromotionSaveData;
}
namespace rt {
class Value;
}

namespace managers {

// What the store's buying side asks of the game above it: the main player's
// fuel and promotion stamps, the star-gem shortfall and failed-purchase
// dialogs, the main HUD and the record of a real-money purchase. The
// default logs each question once and answers as a game without a player
// or HUD; the game installs the real answers (StoreBindings.cpp). The two
// server roads (the save sent now, the receipt's verification) default to
// the session's managers.
class StorePurchaseServices {
public:
    static StorePurchaseServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<StorePurchaseServices> install(std::shared_ptr<StorePurchaseServices> services);

    virtual ~StorePurchaseServices();

    // ---- the main player ----
    virtual double getFuel();
    virtual void setFuel(double value);
    // Null without a record (or a player).
    virtual std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t storeItemId);
    virtual void setRegularStartSts(uint32_t sts);
    virtual void setRegularNextSts(uint32_t sts);
    virtual void setLastPromotionPurchased(int32_t level);
    virtual void setLastPromotionPurchasedSts(uint32_t sts);
    // A real-money purchase the server accepted: the player's total in
    // dollars and the server's stamp of it go into the saved records, and
    // "kEventUsdBought" goes out.
    virtual void recordStorePurchase(double usdBought, uint32_t lastTransactionSts);
    // The player's recorded total in dollars (0 without a player).
    virtual double usdBought();

    // ---- the server ----
    // The changed save records and the queued transactions go out now.
    virtual void saveNow();
    // Queues "verifyStoreReceipt" [receipt] and sends it; reply gets the
    // service's answer (null without one).
    using ReceiptReply = std::function<void(const rt::Value& reply)>;
    virtual void verifyStoreReceipt(const std::string& receipt, ReceiptReply reply);

    // ---- dialogs and HUD ----
    virtual void insufficientFundsStargemsDialog(const std::string& text);
    // "store_purchase_failed_title" / "store_purchase_failed_info".
    virtual void storePurchaseFailedDialog();
    // "store_item_limit_title" / "store_item_limit_info" with the limit.
    virtual void storeItemLimitDialog(int32_t limit);
    // "store_purchase_busy_title" / "store_purchase_busy_info".
    virtual void storePurchaseBusyDialog();
    // The main HUD re-checks its promotion offers and redraws itself.
    virtual void refreshMainHud();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace managers
