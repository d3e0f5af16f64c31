/*
 * Registers a loot collection's fields and builds the text that says what trading it in yields.
 * Experience and the two currencies are stored as doubles in the sv_ fields, and the getters
 * convert them to int32_t on each read. getRewardText goes through those getters and asks the
 * current RewardTagLookups for the item behind each reward id.
 */
#include "engine/defs/loot/LootCollectionTag.h"

#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

namespace engine {

RT_DEFINE_CLASS(LootCollectionTag, "com.vexmoor.engine", GameObjTag, [](auto& c) {
    c.field("items", &LootCollectionTag::items);
    c.field("monsters", &LootCollectionTag::monsters);
    c.field("dropType", &LootCollectionTag::dropType);
    c.field("dropMonsterType", &LootCollectionTag::dropMonsterType);
    c.field("dropEnvironmentType", &LootCollectionTag::dropEnvironmentType);
    c.field("rewardItems", &LootCollectionTag::rewardItems);
    c.field("sv_xp", &LootCollectionTag::sv_xp);
    c.field("sv_currency", &LootCollectionTag::sv_currency);
    c.field("sv_currency2", &LootCollectionTag::sv_currency2);
    c.accessorOf("sv_xp", "xp", &LootCollectionTag::getXp, &LootCollectionTag::setXp);
    c.accessorOf("sv_currency", "currency", &LootCollectionTag::getCurrency, &LootCollectionTag::setCurrency);
    c.accessorOf("sv_currency2", "currency2", &LootCollectionTag::getCurrency2,
                 &LootCollectionTag::setCurrency2);
})

void LootCollectionTag::registerClassAliases() {
    DefsCatalogueSupport::registerClassAliases(kCatalogueName);
}

LootCollectionTag::LootCollectionTag()
    : items(rt::Array::create()), monsters(rt::Array::create()), rewardItems(rt::Vector<int32_t>::create()) {}

// The base constructor alone receives params; the three containers are made after it has run, so
// they start empty whatever params holds.
LootCollectionTag::LootCollectionTag(const rt::Value& params)
    : GameObjTag(params), items(rt::Array::create()), monsters(rt::Array::create()),
      rewardItems(rt::Vector<int32_t>::create()) {}

int32_t LootCollectionTag::getXp() const {
    return rt::num::toInt32(sv_xp);
}

int32_t LootCollectionTag::getCurrency() const {
    return rt::num::toInt32(sv_currency);
}

int32_t LootCollectionTag::getCurrency2() const {
    return rt::num::toInt32(sv_currency2);
}

// With items named Gem and Wood, 50 xp, no currencies, and labels that localize to themselves,
// this gives "Trade in for: GemWood50xp".
std::string LootCollectionTag::getRewardText() const {
    std::string text = DefsCatalogueSupport::localize("Trade in for: ");
    std::vector<int32_t> ids;
    // The ids may sit in an int vector, as the constructors make it, or in a plain Array of
    // values; anything else leaves the list empty, and only the amounts follow the label.
    if (const auto vector = rewardItems.as<rt::Vector<int32_t>>()) {
        ids = vector->items();
    } else if (const auto array = rewardItems.as<rt::Array>()) {
        for (const rt::Value& id : array->items())
            ids.push_back(id.toInt32());
    }
    for (const int32_t id : ids) {
        const auto item = RewardTagLookups::current().getLootTagById(id);
        if (!item) {
            rt::Log::error("LootCollectionTag", "collection " + std::to_string(this->id) +
                                                    " names unknown loot item " + std::to_string(id));
            // An id without a loot item is logged and left out; the remaining items are still
            // listed.
            continue;
        }
        text += item->name;
    }
    if (getXp() != 0)
        text += std::to_string(getXp()) + DefsCatalogueSupport::localize("xp");
    if (getCurrency() != 0)
        text += std::to_string(getCurrency()) + DefsCatalogueSupport::localize("currency");
    if (getCurrency2() != 0)
        text += std::to_string(getCurrency2()) + DefsCatalogueSupport::localize("currency2");
    return text;
}

} // namespace engine
