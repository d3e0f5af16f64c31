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

// The platform's store of real-money items. The installed extension (the
// Linux one until install is called) is the one the game uses; answers
// arrive through the callback on the main thread, never inside purchase().
// A receipt proves nothing by itself: only the game server's acceptance of
// it grants anything.
class AppStoreExtension {
public:
    using Callback = std::function<void(const AppStorePurchase& result)>;

    static AppStoreExtension& shared();
    // Installs an extension (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<AppStoreExtension> install(std::shared_ptr<AppStoreExtension> extension);

    virtual ~AppStoreExtension();

    virtual bool isSupported() const = 0;
    virtual void purchase(std::string_view productId, Callback callback) = 0;
};

// Linux has no app store and no money moves here: its form is the stand-in
// store, a POST of "phpSessId", "sessionKey", "projectId" and "productId"
// to the game server's "store/purchase", answered {"success": true,
// "receipt"} or {"success": false, "error"}. The game supplies the server
// and session fields; without them every purchase fails.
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

    static void setSessionSource(SessionSource source);

    bool isSupported() const override { return true; }
    void purchase(std::string_view productId, Callback callback) override;

    // The answer of a reply body (outside input: anything malformed fails).
    static AppStorePurchase parseReply(std::string_view body);
};

} // namespace rt
