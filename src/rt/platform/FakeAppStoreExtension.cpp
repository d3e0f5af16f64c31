#include "rt/platform/FakeAppStoreExtension.h"

#include <utility>

namespace rt {

void FakeAppStoreExtension::purchase(std::string_view productId, Callback callback) {
    calls.push_back("purchase " + std::string(productId));
    if (deferred) {
        m_Held.push_back(std::move(callback));
        return;
    }
    if (callback)
        callback(answer);
}

bool FakeAppStoreExtension::deliver() {
    if (m_Held.empty())
        return false;
    Callback callback = std::move(m_Held.front());
    m_Held.erase(m_Held.begin());
    if (callback)
        callback(answer);
    return true;
}

} // namespace rt
