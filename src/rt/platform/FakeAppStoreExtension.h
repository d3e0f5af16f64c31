#pragma once

#include "rt/platform/AppStoreExtension.h"

#include <map>
#include <string>
#include <vector>

namespace rt {

// A scriptable platform store for tests: every purchase is written to
// `calls` ("purchase <productId>") and answered with `answer` at once, or,
// with `deferred` set, held until deliver() answers the oldest one. A price
// query is written as "products <id>,<id>" and answered at once with the
// asked products that `prices` lists.
class FakeAppStoreExtension : public AppStoreExtension {
public:
    bool isSupported() const override { return supported; }
    void purchase(std::string_view productId, Callback callback) override;
    void requestProducts(const std::vector<std::string>& productIds, ProductsCallback callback) override;

    // Answers the oldest held purchase with `answer`; false when none is held.
    bool deliver();
    size_t heldCount() const { return m_Held.size(); }

    bool supported = true;
    bool deferred = false;
    AppStorePurchase answer{AppStorePurchase::Status::Ok, "fake-receipt", {}};
    std::vector<std::string> calls;
    std::map<std::string, std::string> prices;

private:
    std::vector<Callback> m_Held;
};

} // namespace rt
