/*
 * Keeps the rarity records tied to a fixed order and answers lookups and comparisons over them.
 * parseXML builds the record list and puts it in the data table; loadFinalize then fills the hash,
 * both order tables and the display texts in the shared state. Order queries first turn an id,
 * name or record into a record, then into a place from 0 to 5, and the neighbour and sorting
 * methods work on that place. Until loadFinalize has run, byOrder holds only nulls, so
 * getDefaultRarityId gives -1 and getAllIdsInOrder throws.
 */
#include "engine/creatures/MonsterRarityManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/GlobalData.h"
#include "engine/util/Utils.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <pugixml.hpp>

#include <algorithm>

namespace managers {

namespace {

using RarityPtr = MonsterRarityManager::RecordPtr;

// An exact, case-sensitive match against the stored tags: "epic" gives 4, "Epic" gives -1.
int32_t rarityOrderOfTag(std::string_view name) {
    const auto& tags = MonsterRarityManager::kRarityTagsInOrder;
    const auto found = std::find(tags.begin(), tags.end(), name);
    return found == tags.end() ? -1 : static_cast<int32_t>(found - tags.begin());
}

// The place of a record in the order: from the tag it was stored under when
// the catalogue holds it, else from its name as a tag or as a display text.
int32_t rarityOrderOfRecord(const vo::MonsterRarityTagVO& rarity) {
    const auto& current = MonsterRarityManager::state();
    // Matched by address, not by content: a copy of a catalogue record is not found here and falls
    // through to its name.
    for (const auto& [record, order] : current.orderOf) {
        if (record == &rarity)
            return order;
    }
    const int32_t byTag = rarityOrderOfTag(rarity.m_Name);
    if (byTag >= 0)
        return byTag;
    // Display texts come last: where two tags share one text, the first in the order wins, so this
    // step alone could not tell them apart.
    const auto& names = current.rarityNamesInOrder;
    const auto found = std::find(names.begin(), names.end(), rarity.m_Name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

// The record named by a value: the record itself, or the one filed under the id or name.
RarityPtr rarityRecordOf(const rt::Value& idOrNameOrRarity) {
    if (auto record = idOrNameOrRarity.as<vo::MonsterRarityTagVO>())
        return record;
    // An object of another type names no rarity and is turned away before it can serve as a lookup
    // key.
    if (idOrNameOrRarity.isObject())
        return nullptr;
    return MonsterRarityManager::getRarity(idOrNameOrRarity);
}

// Turns a failed lookup into an rt::Error, so callers may dereference the result without a null
// check.
RarityPtr rarityKnownRecord(const rt::Value& idOrNameOrRarity) {
    RarityPtr record = rarityRecordOf(idOrNameOrRarity);
    if (!record)
        throw rt::Error("MonsterRarityManager: unknown rarity " + idOrNameOrRarity.toString());
    return record;
}

// Expects an order from 0 to 5, as the array access is unchecked; the callers clamp or loop within
// that range. A place without a record gives -1.
int32_t rarityIdAtOrder(int32_t order) {
    const RarityPtr& rarity = MonsterRarityManager::state().byOrder[static_cast<size_t>(order)];
    return rarity ? rarity->m_Id : -1;
}

} // namespace

// ---- life cycle -------------------------------------------------------------

void MonsterRarityManager::loadFinalize() {
    auto& current = state();
    // Both tables are rebuilt from nothing, so orderOf keeps no address of a record that has left
    // the list.
    current.orderOf.clear();
    current.byOrder = {};
    for (const RecordPtr& rarity : current.tags) {
        if (!rarity)
            continue;
        // The place must be read before the next statement replaces the tag in m_Name with display
        // text. Afterwards the tag search would match only where the text equals the tag.
        const int32_t order = rarityOrderOfTag(rarity->m_Name);
        rarity->m_Name = localize(rarity->m_Name);
        current.tagHash->insert(rt::Value(rarity->m_Id), rt::Value(rarity));
        current.tagHash->insert(engine::DefsCatalogueSupport::hashKey(rt::Value(localize(rarity->m_Name))),
                                rt::Value(rarity));
        // The raw pointer is an identity key and relies on the list to own the record. Order -1 is
        // stored too, so a held record outside the six tags is settled by its address and is not
        // matched by its text.
        current.orderOf.emplace_back(rarity.get(), order);
        // A later record of the same rarity replaces an earlier one, as the lookups do.
        if (order >= 0)
            current.byOrder[static_cast<size_t>(order)] = rarity;
    }
    // Filled from the tag array and not from the records, so all six texts exist even when the
    // data lacks a rarity.
    current.rarityNamesInOrder.clear();
    for (const std::string_view tag : kRarityTagsInOrder)
        current.rarityNamesInOrder.push_back(localize(tag));
}

// ---- lookups ----------------------------------------------------------------

MonsterRarityManager::RecordPtr MonsterRarityManager::getRarity(const rt::Value& idOrName) {
    return getTag(idOrName);
}

std::string MonsterRarityManager::idToName(int32_t id) {
    const RecordPtr rarity = getTagByID(id);
    return rarity ? rarity->m_Name : std::string("none");
}

int32_t MonsterRarityManager::nameToId(std::string_view name) {
    const RecordPtr rarity = getTag(rt::Value(name));
    return rarity ? rarity->m_Id : -1;
}

MonsterRarityManager::RecordPtr MonsterRarityManager::getRarityByNameCaseless(std::string_view name) {
    // Both sides pass through the same two steps, so a tag given as `name` is compared by its
    // display text.
    const std::string wanted = engine::Utils::toLowerCase(localize(name));
    for (const RecordPtr& rarity : tags()) {
        if (rarity && engine::Utils::toLowerCase(localize(rarity->m_Name)) == wanted)
            return rarity;
    }
    return nullptr;
}

std::vector<int32_t> MonsterRarityManager::getAllIds() {
    std::vector<int32_t> ids;
    for (const RecordPtr& rarity : tags()) {
        if (rarity)
            ids.push_back(rarity->m_Id);
    }
    return ids;
}

std::vector<int32_t> MonsterRarityManager::getAllIdsInOrder() {
    std::vector<int32_t> ids;
    for (int32_t order = 0; order < kRarityCount; ++order) {
        // Tested before the id is read, because rarityIdAtOrder would put -1 into the result for
        // an empty place.
        if (!state().byOrder[static_cast<size_t>(order)])
            throw rt::Error("MonsterRarityManager: no rarity " + std::string(kRarityTagsInOrder[order]));
        ids.push_back(rarityIdAtOrder(order));
    }
    return ids;
}

// ---- the order --------------------------------------------------------------

int32_t MonsterRarityManager::getRarityOrder(const rt::Value& idOrNameOrRarity) {
    // The temporary pointer lives to the end of the full expression, so the reference stays valid
    // during the call.
    return rarityOrderOfRecord(*rarityKnownRecord(idOrNameOrRarity));
}

int32_t MonsterRarityManager::getRarityIndex(const rt::Value& idOrNameOrRarity) {
    // Common has index 1, legendary 6, and a rarity outside the order 0, which getRarityByIndex
    // rejects with a RangeError.
    return getRarityOrder(idOrNameOrRarity) + 1;
}

MonsterRarityManager::RecordPtr MonsterRarityManager::getRarityByOrder(int32_t order) {
    if (order < 0 || order >= kRarityCount)
        throw rt::RangeError("MonsterRarityManager: no rarity order " + std::to_string(order));
    return state().byOrder[static_cast<size_t>(order)];
}

int32_t MonsterRarityManager::getRarerId(int32_t rarityId) {
    const int32_t order = getRarityOrder(rt::Value(rarityId));
    // From rare (2) this reads place 3; from legendary, min(6, 5) stays at 5. When the data has no
    // rarity at the target place the result is -1, with no search further along.
    return rarityIdAtOrder(order < 0 ? 0 : std::min(order + 1, kRarityCount - 1));
}

int32_t MonsterRarityManager::getLessRareId(int32_t rarityId) {
    const int32_t order = getRarityOrder(rt::Value(rarityId));
    // Rare (2) leads to place 1. Common gives max(-1, 0) = 0, and order -1 gives max(-2, 0) = 0 as
    // well.
    return rarityIdAtOrder(std::max(order - 1, 0));
}

int32_t MonsterRarityManager::rarityCompare(const rt::Value& rarity, const rt::Value& referenceRarity) {
    // Epic against uncommon gives 4 - 1 = 3. A rarity outside the order counts as -1 and so sorts
    // before common.
    return getRarityOrder(rarity) - getRarityOrder(referenceRarity);
}

MonsterRarityManager::RecordPtr MonsterRarityManager::getHighestRarityByPlayerLevel(int32_t level) {
    std::vector<RecordPtr> sorted;
    for (const RecordPtr& rarity : tags()) {
        if (rarity)
            sorted.push_back(rarity);
    }
    // Records at order -1 come first, and equal orders keep their data-file order. A cap of 0 on
    // the very first record therefore ends the walk with null.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RecordPtr& a, const RecordPtr& b) {
        return rarityOrderOfRecord(*a) < rarityOrderOfRecord(*b);
    });
    RecordPtr previous;
    // The walk ends at the first closed rarity, even if a rarer one is open: caps 3, 2, 0, 1 for
    // common to elite give uncommon.
    for (const RecordPtr& rarity : sorted) {
        // A cap that is not a number does not stop the walk.
        if (rarity->getBreedingCapAtPlayerLevel(level) <= 0)
            return previous;
        previous = rarity;
    }
    return previous;
}

std::string MonsterRarityManager::getDefaultRarityName() {
    const auto& names = state().rarityNamesInOrder;
    // The list is empty before loadFinalize, so the text is then localized on demand.
    return names.empty() ? localize(kRarityTagsInOrder[0]) : names[0];
}

int32_t MonsterRarityManager::getDefaultRarityId() {
    return rarityIdAtOrder(0);
}

// ---- XML source -------------------------------------------------------------

void MonsterRarityManager::parseXML(const pugi::xml_node& xmlData) {
    // A whole document stands for its root element.
    pugi::xml_node root = xmlData;
    if (root.type() == pugi::node_document) {
        // Comments or a declaration may precede the root element, so siblings are walked to the
        // first element. A document without one leaves a null node, which has no children, and no
        // record is added.
        root = root.first_child();
        while (root && root.type() != pugi::node_element)
            root = root.next_sibling();
    }
    // Records already held go in first, so repeated calls add up, and in loadFinalize a later
    // record takes the place of an earlier one with the same tag.
    auto list = rt::VectorObject::create(vo::MonsterRarityTagVO::kAlias);
    for (const RecordPtr& rarity : tags())
        list->push(rt::Value(rarity));
    for (const pugi::xml_node node : root.children("rarity")) {
        if (auto rarity = vo::MonsterRarityTagVO::parseXmlMonsterRarity(node))
            list->push(rt::Value(rarity));
    }
    // The data table and the state get the same list, so tags() shows the new records at once; the
    // hash and the order follow only with loadFinalize.
    engine::GlobalData::set(kDataKey, rt::Value(list));
    state().tags = engine::DefsList<vo::MonsterRarityTagVO>::of(rt::Value(list), kDataKey, kCatalogueName);
}

} // namespace managers
