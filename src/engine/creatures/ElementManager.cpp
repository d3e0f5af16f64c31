/*
 * Indexes the loaded element records and answers lookups and combat rules from those indexes.
 * loadFinalize() has to run first: it fills the tag hash for ids and names, the id map behind the
 * per-attack rules, and the sorted list behind positions and indices. A record's strong and weak
 * lists hold the ids of defending elements, so the damage rules are membership tests and the
 * opponent draws pick an entry from one of these lists.
 */
#include "engine/creatures/ElementManager.h"

#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "rt/lang/Error.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace managers {

namespace {

using ElementPtr = ElementManager::RecordPtr;

bool elementListHolds(const std::shared_ptr<rt::Vector<int32_t>>& list, int32_t id) {
    // A missing list holds nothing, so an element without strong or weak data deals normal damage.
    return list && std::find(list->items().begin(), list->items().end(), id) != list->items().end();
}

const vo::ElementVO& elementKnownAttacker(int32_t attackId) {
    const ElementPtr element = ElementManager::getElementById(attackId);
    if (!element)
        throw rt::Error("ElementManager: unknown element " + std::to_string(attackId));
    // The reference stays valid after the local pointer goes, because the byId map keeps the
    // record alive until it is cleared for a new load.
    return *element;
}

// The first element `id` is strong against; -1 when unknown or none.
int32_t elementFirstStrongId(int32_t id) {
    const ElementPtr element = ElementManager::getElementById(id);
    if (!element || !element->m_Strong || element->m_Strong->items().empty())
        return ElementManager::kElementIdNone;
    return element->m_Strong->items().front();
}

// An entry of `list` drawn uniformly; -1 for an empty list (nothing drawn).
int32_t elementDrawFrom(const std::shared_ptr<rt::Vector<int32_t>>& list, engine::Rand* source) {
    if (!list || list->items().empty())
        return ElementManager::kElementIdNone;
    // The highest valid index: three entries give 2. The empty list was turned away above, so this
    // is never negative.
    const int32_t last = static_cast<int32_t>(list->items().size()) - 1;
    const int32_t index =
        source ? source->randInRangeInt(0, last) : engine::MathUtils::randInRangeInt(0, last);
    return list->items()[static_cast<size_t>(index)];
}

} // namespace

// ---- life cycle -------------------------------------------------------------

void ElementManager::loadFinalize() {
    auto& current = state();
    // Both indexes are rebuilt from nothing, so a second run does not list an element twice.
    current.sorted.clear();
    current.byId.clear();
    for (const RecordPtr& element : current.tags) {
        if (!element)
            continue;
        current.tagHash->insert(rt::Value(element->m_Id), rt::Value(element));
        if (!element->m_Name.empty())
            current.tagHash->insert(engine::DefsCatalogueSupport::hashKey(rt::Value(element->m_Name)),
                                    rt::Value(element));
        // When two records share an id, the map keeps the later one while the sorted list still
        // holds both.
        current.byId[element->m_Id] = element;
        current.sorted.push_back(element);
    }
    // Names ascending by code unit, the random element after all others.
    std::stable_sort(current.sorted.begin(), current.sorted.end(),
                     [](const RecordPtr& x, const RecordPtr& y) {
                         const bool xRandom = x->m_Id == kRandomElementId;
                         const bool yRandom = y->m_Id == kRandomElementId;
                         // Once either side is the random element, names are not compared. With
                         // random on both sides the result is false, which keeps the ordering
                         // strict as std::stable_sort requires.
                         if (xRandom || yRandom)
                             return !xRandom && yRandom;
                         return rt::compareUtf16(x->m_Name, y->m_Name) < 0;
                     });
}

// ---- lookups ----------------------------------------------------------------

ElementManager::RecordPtr ElementManager::getElement(const rt::Value& idOrName) {
    return getTag(idOrName);
}

ElementManager::RecordPtr ElementManager::getElementById(int32_t id) {
    const auto& byId = state().byId;
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

std::string ElementManager::idToName(int32_t id) {
    const RecordPtr element = getElementById(id);
    return element ? element->m_Name : std::string(kElementNameNone);
}

int32_t ElementManager::nameToId(std::string_view name) {
    const RecordPtr element = getTag(rt::Value(name));
    return element ? element->m_Id : kElementIdNone;
}

int32_t ElementManager::getIndex(const rt::Value& idOrName) {
    // The first place, 0, becomes 1 and the -1 of an unknown element becomes 0;
    // getElementByIndex() takes the 1 off again.
    return getPositionOfElement(idOrName) + 1;
}

int32_t ElementManager::getPositionOfElement(const rt::Value& idOrName) {
    const RecordPtr element = getElement(idOrName);
    if (!element)
        return -1;
    const auto& sorted = state().sorted;
    // This compares pointers, so it finds the very record that the lookup returned and not one
    // with an equal id or name.
    const auto found = std::find(sorted.begin(), sorted.end(), element);
    return found == sorted.end() ? -1 : static_cast<int32_t>(found - sorted.begin());
}

ElementManager::RecordPtr ElementManager::getElementByIndex(int32_t index) {
    const auto& sorted = state().sorted;
    // The range is tested while the index is still signed, before the cast to size_t; the 0 that
    // getIndex() gives for an unknown element ends here as null.
    if (index < 1 || index > static_cast<int32_t>(sorted.size()))
        return nullptr;
    return sorted[static_cast<size_t>(index - 1)];
}

std::vector<int32_t> ElementManager::getAllIds(bool withWildCard) {
    std::vector<int32_t> ids;
    for (const RecordPtr& element : state().sorted) {
        if (element->m_Id == kRandomElementId || (element->m_Id == kWildCardElementId && !withWildCard))
            continue;
        ids.push_back(element->m_Id);
    }
    return ids;
}

// ---- rules ------------------------------------------------------------------

double ElementManager::getElementMultiplier(int32_t attack, int32_t defense) {
    const RecordPtr element = getElementById(attack);
    if (element && elementListHolds(element->m_Strong, defense))
        return kDamageStrong;
    if (element && elementListHolds(element->m_Weak, defense))
        return kDamageWeak;
    return kDamageNormal;
}

bool ElementManager::isStrongAttack(int32_t attackId, int32_t defenseId) {
    return elementListHolds(elementKnownAttacker(attackId).m_Strong, defenseId);
}

bool ElementManager::isWeakAttack(int32_t attackId, int32_t defenseId) {
    return elementListHolds(elementKnownAttacker(attackId).m_Weak, defenseId);
}

bool ElementManager::isComplementary(int32_t attackId, int32_t defenseId) {
    // If the first strong entries form the ring 1, 2, 3, 4, 5, 6, attacker 1 steps to 2, 3 and
    // then 4, so 4 is its complement. An unknown id or an empty strong list turns the id into -1,
    // and the remaining steps look up -1.
    int32_t id = attackId;
    for (int step = 0; step < 3; ++step)
        id = elementFirstStrongId(id);
    return defenseId == id;
}

int32_t ElementManager::getStrongOpponentId(int32_t attackId, engine::Rand* source) {
    // The weak list names the elements that take half damage from attackId, and those are its
    // strong opponents; getWeakOpponentId() reads the strong list for the same reason.
    return elementDrawFrom(elementKnownAttacker(attackId).m_Weak, source);
}

int32_t ElementManager::getWeakOpponentId(int32_t attackId, engine::Rand* source) {
    return elementDrawFrom(elementKnownAttacker(attackId).m_Strong, source);
}

bool ElementManager::elementCompare(int32_t elementOne, int32_t compare, int32_t elementTwo) {
    switch (compare) {
    case kElementCompareStrong:
        return isStrongAttack(elementOne, elementTwo);
    case kElementCompareWeak:
        return isWeakAttack(elementOne, elementTwo);
    case kElementCompareSame:
        return elementOne == elementTwo;
    case kElementCompareNeutral:
        // The equality test comes first and ends the expression, so an element compared with
        // itself is not neutral and is not looked up. Two different ids do reach the lookup, which
        // throws when elementOne is unknown.
        return elementOne != elementTwo && !isWeakAttack(elementOne, elementTwo) &&
               !isStrongAttack(elementOne, elementTwo);
    case kElementCompareComplementary:
        return isComplementary(elementOne, elementTwo);
    default:
        return false;
    }
}

} // namespace managers
