/*
 * Registers a loot item's fields by name and answers two questions about it: which file is its
 * icon and what its localized name is. The icon comes from the first record in filenames, the name
 * from passing nameTag to the catalogue's localization.
 */
#include "engine/defs/loot/LootTag.h"

#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace engine {

RT_DEFINE_CLASS(LootTag, "com.vexmoor.engine", GameObjTag, [](auto& c) {
    c.field("type", &LootTag::type);
    c.field("invenType", &LootTag::invenType);
    c.field("_invenCap", &LootTag::_invenCap);
    c.field("crystalElementId", &LootTag::crystalElementId);
    c.field("eggRarityTypeId", &LootTag::eggRarityTypeId);
    c.field("eggElementId", &LootTag::eggElementId);
    c.field("eggBreeding", &LootTag::eggBreeding);
    c.field("nameTag", &LootTag::nameTag);
    c.field("develName", &LootTag::develName);
    c.field("scale", &LootTag::scale);
    c.field("filenames", &LootTag::filenames);
    c.field("gameVar", &LootTag::gameVar);
    c.field("value", &LootTag::value);
    c.field("value2", &LootTag::value2);
    c.field("rangeMin", &LootTag::rangeMin);
    c.field("rangeMax", &LootTag::rangeMax);
    c.field("shareable", &LootTag::shareable);
    c.field("stealable", &LootTag::stealable);
    c.field("sharedVia", &LootTag::sharedVia);
    c.field("pickupSound", &LootTag::pickupSound);
    c.field("description", &LootTag::description);
    c.field("descTag", &LootTag::descTag);
    c.field("m_ItemRarityId", &LootTag::m_ItemRarityId);
    c.field("m_ItemElementId", &LootTag::m_ItemElementId);
    c.field("m_RecipeId", &LootTag::m_RecipeId);
    c.field("battleUpgradeInfo", &LootTag::battleUpgradeInfo);
    c.accessorOf("_invenCap", "invenCap", &LootTag::getInvenCap, &LootTag::setInvenCap);
    c.reader("getFilename", &LootTag::getFilename);
})

void LootTag::registerClassAliases() {
    DefsCatalogueSupport::registerClassAliases(kCatalogueName);
}

// filenames starts as an empty Array, so getFilename gives "" until records are put in.
LootTag::LootTag() : filenames(rt::Array::create()) {}

LootTag::LootTag(const rt::Value& params) : GameObjTag(params), filenames(rt::Array::create()) {}

std::string LootTag::getFilename() const {
    // Borrowed, not copied: it points at the list inside filenames. It stays null when filenames
    // holds neither an Array nor a vector, for example when it is null.
    const std::vector<rt::Value>* items = nullptr;
    if (const auto array = filenames.as<rt::Array>())
        items = &array->items();
    else if (const auto vector = filenames.as<rt::VectorObject>())
        items = &vector->items();
    if (!items || items->empty())
        return {};
    // A first entry of another class fails the cast and gives "" as well; later entries are not
    // tried.
    const auto first = items->front().as<vo::FilenameTagVO>();
    return first ? first->getFilename() : std::string();
}

// Looks the text up on each call, so nothing localized is kept in the tag.
std::string LootTag::localizedName() const {
    return DefsCatalogueSupport::localize(nameTag);
}

} // namespace engine
