#pragma once

// The store's static state, shared by its source files only.

#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Dictionary.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Model;
}
namespace gpu2d::events {
class EventDispatcher;
}
namespace rt {
class EventDispatcher;
}

namespace managers::store_detail {

struct StoreState {
    // Views of the data table's lists (the A/B test manager edits them in place).
    engine::DefsList<vo::StoreTabVO> s_Tabs;
    engine::DefsList<vo::StoreItemVO> s_Items;
    std::shared_ptr<rt::Dictionary> s_TabHash = rt::Dictionary::create();
    std::shared_ptr<rt::Dictionary> s_ItemHash = rt::Dictionary::create();
    int32_t s_ChallengeStoreID = 0;
    bool m_Inited = false;
    bool s_VipPromotion = false;
    bool s_OnGameLoadCompleteCalled = false;
    std::shared_ptr<rt::EventDispatcher> s_EventDispatcher;
    std::shared_ptr<gpu2d::events::EventDispatcher> s_Gpu2DEventDispatcher;
    // The tile item being placed and its model; null while no placement runs.
    std::shared_ptr<vo::StoreItemVO> m_TempStoreItem;
    std::shared_ptr<engine::Model> m_TempStoreImage;
    // One real-money purchase at a time: set from the store's request to the server's answer.
    bool m_PlatformPurchasePending = false;
    // The platform store's prices of the real-money items, by item id, as
    // it shows them; the token of the query on its way (a reset drops it,
    // so a late answer is not taken).
    std::map<int32_t, std::string> m_PlatformPrices;
    std::shared_ptr<const int> m_PriceQuery;
};

StoreState& state();

} // namespace managers::store_detail
