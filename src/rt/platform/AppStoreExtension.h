#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The answer of one platform-store purchase.
struct AppStorePurchase {
    enum class Status { Ok, Cancelled, Failed };
    Status status = Status::Failed;
    // Ok: the store's receipt, for the game server to accept or refuse.
    std::string receipt;
    // Failed: the store's reason.
    std::string error;
};

// One product's price as the platform's store shows it to this player
// (its own currency and format, e.g. "$0.99").
struct AppStoreProduct {
    std::string productId;
    std::string price;
};

// The platform's store of real-money items. The installed extension (the
// Linux one until install is called) is the one the game uses; answers
// arrive through the callback on the main thread, never inside purchase().
// A receipt proves nothing by itself: only the game server's acceptance of
// it grants anything.
class AppStoreExtension {
public:
    using Callback = std::function<void(const AppStorePurchase& result)>;
    // The products the store sells among those asked, in no given order;
    // empty when it answers nothing.
    using ProductsCallback = std::function<void(const std::vector<AppStoreProduct>& products)>;

    static AppStoreExtension& shared();
    // Installs an extension (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<AppStoreExtension> install(std::shared_ptr<AppStoreExtension> extension);

    virtual ~AppStoreExtension();

    virtual bool isSupported() const = 0;
    virtual void purchase(std::string_view productId, Callback callback) = 0;
    // Asks the store for the prices of the products; the answer arrives as purchase()'s does.
    virtual void requestProducts(const std::vector<std::string>& productIds, ProductsCallback callback) = 0;
};

// Linux has no app store and no money moves here: its form is the stand-in
// store, a POST of "phpSessId", "sessionKey", "projectId" and "productId"
// to the game server's "store/purchase", answered {"success": true,
// "receipt"} or {"success": false, "error"}. The game supplies the server
// and session fields; without them every purchase fails. Prices are a POST
// of "projectId" and "productIds" (comma-separated) to "store/products",
// answered {"success": true, "products": [{"productId", "price"}, ...]}.
class LinuxAppStoreExtension : public AppStoreExtension {
public:
    struct Session {
        // The server's base URL, ending in "/".
        std::string baseUrl;
        std::string phpSessId;
        std::string sessionKey;
        std::string projectId;
    };
    using SessionSource = std::function<Session()>;

    static constexpr std::string_view kPurchasePath = "store/purchase";
    static constexpr std::string_view kProductsPath = "store/products";
    // A price longer than this is not a price: the product is left out.
    static constexpr size_t kMaxPriceLength = 32;

    static void setSessionSource(SessionSource source);

    bool isSupported() const override { return true; }
    void purchase(std::string_view productId, Callback callback) override;
    void requestProducts(const std::vector<std::string>& productIds, ProductsCallback callback) override;

    // The answer of a reply body (outside input: anything malformed fails).
    static AppStorePurchase parseReply(std::string_view body);
    // The products of a prices reply that were asked for, each once, with a
    // non-empty price of at most kMaxPriceLength bytes; malformed: none.
    static std::vector<AppStoreProduct> parseProductsReply(std::string_view body,
                                                           const std::vector<std::string>& asked);
};

} // namespace rt
