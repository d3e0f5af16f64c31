#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "managers/events/vo/FeaturedTagVO.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace managers {

// The featured items of the data file ("FeaturedManager.allTags"): which
// of them are current for the player (inside their time window, unlock
// conditions complete), an order with the seen ones last, and the player's
// seen set (the player's featuredTable, not saved: nothing is seen after a
// start). getTag finds the items of the player's A/B group only, by id or
// name; the current items come from every item. Static; reset() empties it.
class FeaturedManager : public engine::DefsCatalogue<FeaturedManager, vo::FeaturedTagVO> {
public:
    static constexpr std::string_view kCatalogueName = "FeaturedManager";
    static constexpr std::string_view kDataKey = "FeaturedManager.allTags";

    static constexpr std::string_view FEATURE_TYPE_GAMEPLAY_FEATURE = "gameplay feature";
    static constexpr std::string_view FEATURE_TYPE_NEW_STORE_ITEMS = "new store items";
    static constexpr std::string_view FEATURE_TYPE_TOURNAMENT = "tournament";
    static constexpr std::string_view FEATURE_TYPE_NEW_AVATAR_GEAR = "new avatar gear";
    static constexpr std::string_view FEATURE_TYPE_NEW_PET = "new pet";
    static constexpr std::string_view GAMEPLAY_FEATURE_ALLIANCES = "alliances";
    static constexpr std::string_view GAMEPLAY_FEATURE_BEAST_ARMOR = "beast armor";
    static constexpr std::string_view GAMEPLAY_FEATURE_BEAST_EGGS = "beast eggs";
    static constexpr std::string_view GAMEPLAY_FEATURE_FRIEND_CHALLENGES = "friend challenges";
    static constexpr std::string_view GAMEPLAY_FEATURE_GEM_AND_METAL = "gem and metal types";
    static constexpr std::string_view GAMEPLAY_FEATURE_MOONS = "moons";

    using List = std::vector<RecordPtr>;

    FeaturedManager() = delete;

    static void reset();

    // Every item, current or not, in data order.
    static List allTags();
    static List getCurrentFeatured();
    // Unseen items first in their order, then the seen ones in the order met.
    static void orderFeatured(List& list);
    static bool isViewed(int32_t id);
    // Once per id.
    static void markViewed(int32_t id);
    static void clearViewed(int32_t id);
    static void clearAllViewed();
    // Every current item seen (true when none is current).
    static bool viewedAll();
};

} // namespace managers
