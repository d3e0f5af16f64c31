#include "standin/StoreServices.h"

#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/FormFields.h"
#include "standin/PlayerTable.h"
#include "standin/SecureRandom.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/ServiceResult.h"
#include "standin/Statement.h"

#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

namespace standin {

namespace {

constexpr const char* kStoreServicesLog = "StoreServices";
constexpr const char* kStoreReceiptRefused = "store_receipt_refused";
// 128 random bits.
constexpr size_t kStoreReceiptBytes = 16;
// A receipt is exactly that many lower-case hexadecimal digits.
constexpr size_t kStoreReceiptLength = kStoreReceiptBytes * 2;

// A store item id: a positive whole number of the client's 32-bit ints.
std::optional<int64_t> storeItemIdText(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

bool storeIsReceiptText(std::string_view text) {
    if (text.size() != kStoreReceiptLength)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// The product's price in cents; none when it is not listed.
std::optional<int64_t> storeProductCents(Database& database, int64_t itemId) {
    Statement row = database.query("SELECT cents FROM store_products WHERE item_id = ?", itemId);
    if (!row.step())
        return std::nullopt;
    return row.columnInt(0);
}

std::string storeIssueReceipt(Database& database, int64_t playerId, int64_t itemId, int64_t cents,
                              int64_t now) {
    const std::string receipt = SecureRandom::hexToken(kStoreReceiptBytes);
    database
        .query(
            "INSERT INTO store_receipts (receipt, player_id, item_id, cents, issued) VALUES (?, ?, ?, ?, ?)",
            receipt, playerId, itemId, cents, now)
        .run();
    return receipt;
}

rt::Value storeRefused() {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(false));
    reply->set("errorMsg", rt::Value(kStoreReceiptRefused));
    return rt::Value(reply);
}

rt::Value storeAccepted(int64_t itemId, int64_t totalCents, int64_t redeemed) {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("storeItemId", rt::Value(static_cast<double>(itemId)));
    reply->set("usdBought", rt::Value(static_cast<double>(totalCents) / 100.0));
    reply->set("lastTransactionSts", rt::Value(static_cast<double>(redeemed)));
    return rt::Value(reply);
}

ServiceResult verifyStoreReceipt(ServiceContext& context, const rt::Array& params) {
    const rt::Value param = params.length() > 0 ? params.at(0) : rt::Value::null();
    const std::string receipt = param.isString() ? param.toString() : std::string();
    if (!storeIsReceiptText(receipt)) {
        rt::Log::info(kStoreServicesLog,
                      "a malformed receipt refused for player " + std::to_string(context.playerId));
        return storeRefused();
    }
    Statement row = context.database.query(
        "SELECT player_id, item_id, cents, redeemed, answer_cents FROM store_receipts WHERE receipt = ?",
        receipt);
    if (!row.step()) {
        rt::Log::info(kStoreServicesLog,
                      "an unknown receipt refused for player " + std::to_string(context.playerId));
        return storeRefused();
    }
    const int64_t owner = row.columnInt(0);
    const int64_t itemId = row.columnInt(1);
    const int64_t cents = row.columnInt(2);
    const bool used = !row.isNull(3);
    if (owner != context.playerId) {
        rt::Log::info(kStoreServicesLog,
                      "another player's receipt refused for player " + std::to_string(context.playerId));
        return storeRefused();
    }
    if (used) {
        // The owner asking again (a re-send after a lost reply) gets the
        // first answer again; nothing is counted twice.
        if (row.isNull(4)) {
            rt::Log::info(kStoreServicesLog, "a used receipt without its answer refused for player " +
                                                 std::to_string(context.playerId));
            return storeRefused();
        }
        rt::Log::info(kStoreServicesLog,
                      "a redeemed receipt answered again for player " + std::to_string(context.playerId));
        return storeAccepted(itemId, row.columnInt(4), row.columnInt(3));
    }
    context.database
        .query("INSERT INTO store_totals (player_id, cents) VALUES (?, ?) "
               "ON CONFLICT (player_id) DO UPDATE SET cents = cents + excluded.cents",
               context.playerId, cents)
        .run();
    Statement total =
        context.database.query("SELECT cents FROM store_totals WHERE player_id = ?", context.playerId);
    const int64_t totalCents = total.step() ? total.columnInt(0) : cents;
    // Redeemed once, with its answer, in the batch's own database transaction.
    context.database
        .query("UPDATE store_receipts SET redeemed = ?, answer_cents = ? WHERE receipt = ? AND "
               "redeemed IS NULL",
               context.serverTime, totalCents, receipt)
        .run();
    if (context.database.changes() != 1)
        throw DatabaseError("the receipt " + receipt + " changed under its redemption");
    return storeAccepted(itemId, totalCents, context.serverTime);
}

// A file made before receipts kept their answer gains the column; its
// redeemed receipts stay refused, as they were.
void upgradeStoreReceipts(Database& database) {
    Statement info = database.query("PRAGMA table_info(store_receipts)");
    while (info.step()) {
        if (info.columnText(1) == "answer_cents")
            return;
    }
    database.execute("ALTER TABLE store_receipts ADD COLUMN answer_cents INTEGER");
}

} // namespace

void registerStoreServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS store_products (
            item_id INTEGER PRIMARY KEY,
            cents INTEGER NOT NULL
        );
        CREATE TABLE IF NOT EXISTS store_receipts (
            receipt TEXT PRIMARY KEY,
            player_id INTEGER NOT NULL,
            item_id INTEGER NOT NULL,
            cents INTEGER NOT NULL,
            issued INTEGER NOT NULL,
            redeemed INTEGER,
            answer_cents INTEGER
        );
        CREATE TABLE IF NOT EXISTS store_totals (
            player_id INTEGER PRIMARY KEY,
            cents INTEGER NOT NULL
        ))sql");
    services.addUpgrade(upgradeStoreReceipts);
    services.add("verifyStoreReceipt", verifyStoreReceipt);
}

nlohmann::json storePurchase(Database& database, const FormFields& form, uint32_t projectId, int64_t now) {
    const auto refuse = [](const char* error) {
        return nlohmann::json{{"success", false}, {"error", error}};
    };
    if (form.get("projectId") != std::to_string(projectId))
        return refuse("wrong project");
    const auto player = PlayerTable::findBySession(database, form.get("phpSessId"), form.get("sessionKey"));
    if (!player) {
        rt::Log::info(kStoreServicesLog, "a purchase for an unknown or outdated session refused");
        return refuse("no session");
    }
    const auto itemId = storeItemIdText(form.get("productId"));
    const auto cents = itemId ? storeProductCents(database, *itemId) : std::nullopt;
    if (!cents) {
        rt::Log::info(kStoreServicesLog,
                      "player " + std::to_string(player->id) + " asked for an unlisted product");
        return refuse("no such product");
    }
    const std::string receipt = storeIssueReceipt(database, player->id, *itemId, *cents, now);
    rt::Log::info(kStoreServicesLog, "a receipt for store item " + std::to_string(*itemId) +
                                         " issued to player " + std::to_string(player->id));
    return nlohmann::json{{"success", true}, {"receipt", receipt}};
}

nlohmann::json storeProducts(Database& database, const FormFields& form, uint32_t projectId) {
    if (form.get("projectId") != std::to_string(projectId))
        return nlohmann::json{{"success", false}, {"error", "wrong project"}};
    nlohmann::json products = nlohmann::json::array();
    const std::string ids = form.get("productIds");
    std::string_view rest = ids;
    for (size_t read = 0; !rest.empty() && read < kMaxStoreProductQuery; ++read) {
        const size_t comma = rest.find(',');
        const std::string_view text = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto itemId = storeItemIdText(text);
        const auto cents = itemId ? storeProductCents(database, *itemId) : std::nullopt;
        if (!cents)
            continue;
        std::string fraction = std::to_string(*cents % 100);
        if (fraction.size() < 2)
            fraction.insert(0, "0");
        products.push_back({{"productId", std::to_string(*itemId)},
                            {"price", "$" + std::to_string(*cents / 100) + "." + fraction}});
    }
    return nlohmann::json{{"success", true}, {"products", std::move(products)}};
}

int setAdminStoreProduct(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                         std::ostream& errors) {
    const auto item = adminOptionWhole(options, "item");
    const auto cents = adminOptionWhole(options, "cents");
    if (!item || *item < 1 || *item > std::numeric_limits<int32_t>::max() || !cents || *cents < 1 ||
        *cents > std::numeric_limits<int32_t>::max()) {
        errors << "standin admin: set-product needs --item <store item id> and --cents <price, 1 or more>\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        database
            ->query("INSERT INTO store_products (item_id, cents) VALUES (?, ?) "
                    "ON CONFLICT (item_id) DO UPDATE SET cents = excluded.cents",
                    *item, *cents)
            .run();
        out << "product " << *item << " costs " << *cents << " cents (no money is taken)\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

int issueAdminStoreReceipt(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                           std::ostream& errors, int64_t now) {
    const auto player = adminOptionWhole(options, "player");
    const auto item = adminOptionWhole(options, "item");
    if (!player || *player < 1 || !item || *item < 1) {
        errors << "standin admin: issue-receipt needs --player <id> and --item <store item id>\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        if (!PlayerTable::findById(*database, *player)) {
            errors << "standin admin: no player " << *player << " in " << dbPath << "\n";
            return 1;
        }
        const auto cents = storeProductCents(*database, *item);
        if (!cents) {
            errors << "standin admin: no product " << *item << " in " << dbPath << "\n";
            return 1;
        }
        out << storeIssueReceipt(*database, *player, *item, *cents, now) << "\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace standin
