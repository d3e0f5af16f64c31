#pragma once

#include "standin/AdminCommand.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace standin {

class Database;
class FormFields;
class ServiceRegistry;

// The stand-in store of real-money items. It takes no money: it hands out
// test receipts for listed products and accepts each once. Tables:
// `store_products` (store item id, price in cents), `store_receipts`
// (receipt: 128 random bits as hex, player, item, cents, issued, redeemed:
// the time of its acceptance, null while unused) and `store_totals` (each
// player's accepted cents).
//
// "verifyStoreReceipt" [receipt] answers {"success": true, "storeItemId",
// "usdBought" (the player's total in dollars), "lastTransactionSts" (the
// server time)} once, for a receipt issued to the session's own player; a
// used, unknown or other player's receipt answers {"success": false,
// "errorMsg": "store_receipt_refused"} and changes nothing.
void registerStoreServices(ServiceRegistry& services);

// "store/purchase" (form fields "phpSessId", "sessionKey", "projectId",
// "productId" = the store item id): a receipt for a valid session of the
// project and a listed product, {"success": true, "receipt"}; else
// {"success": false, "error"}.
nlohmann::json storePurchase(Database& database, const FormFields& form, uint32_t projectId, int64_t now);

// "store/products" (form fields "projectId", "productIds" = store item ids
// joined by ","): the listed ones among them with their price in dollars,
// {"success": true, "products": [{"productId", "price": "$4.99"}, ...]};
// else {"success": false, "error"}. At most kMaxStoreProductQuery ids are read.
inline constexpr size_t kMaxStoreProductQuery = 64;
nlohmann::json storeProducts(Database& database, const FormFields& form, uint32_t projectId);

// `standin admin set-product --item <id> --cents <n>` lists (or re-prices)
// a product; `standin admin issue-receipt --player <id> --item <id>` prints
// a receipt for the player as "store/purchase" would issue it. Return 0, 1
// when the file, player or product is missing, 2 on a usage error.
int setAdminStoreProduct(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                         std::ostream& errors);
int issueAdminStoreReceipt(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                           std::ostream& errors, int64_t now);

} // namespace standin
