/*
 * Plays the store from scripted fields: a request is logged in `calls`, then answered from
 * `answer` or `prices`. A deferred purchase parks its callback in m_Held until deliver() takes it.
 */
#include "rt/platform/FakeAppStoreExtension.h"

#include <utility>

namespace rt {

void FakeAppStoreExtension::purchase(std::string_view productId, Callback callback) {
    calls.push_back("purchase " + std::string(productId));
    if (deferred) {
        // Only the callback is kept, so the purchase gets whatever `answer` holds when deliver()
        // runs.
        m_Held.push_back(std::move(callback));
        return;
    }
    if (callback)
        callback(answer);
}

void FakeAppStoreExtension::requestProducts(const std::vector<std::string>& productIds,
                                            ProductsCallback callback) {
    std::string call = "products ";
    std::vector<AppStoreProduct> products;
    for (size_t index = 0; index < productIds.size(); ++index) {
        call += (index ? "," : "") + productIds[index];
        if (const auto found = prices.find(productIds[index]); found != prices.end())
            products.push_back({found->first, found->second});
    }
    calls.push_back(call);
    if (callback)
        callback(products);
}

bool FakeAppStoreExtension::deliver() {
    if (m_Held.empty())
        return false;
    // The callback leaves the queue before it runs, so it may itself call purchase() or deliver().
    Callback callback = std::move(m_Held.front());
    m_Held.erase(m_Held.begin());
    if (callback)
        callback(answer);
    return true;
}

} // namespace rt
