#pragma once

#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/DefsCatalogue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Rand;
}

namespace managers {

// The catalogue of elements and the rules between them: an attack on an
// element the attacker is strong against deals double damage, on one it is
// weak against half. Positions and indices count in display order: names
// ascending, the random element last.
//
// Arguments named idOrName take an element id or a stored element name.
class ElementManager : public engine::DefsCatalogue<ElementManager, vo::ElementVO> {
public:
    static constexpr std::string_view kCatalogueName = "ElementManager";
    static constexpr std::string_view kDataKey = "ElementManager.s_Elements";
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;

    static constexpr int32_t kElementIdNone = -1;
    static constexpr std::string_view kElementNameNone = "none";
    static constexpr double kDamageStrong = 2;
    static constexpr double kDamageNormal = 1;
    static constexpr double kDamageWeak = 0.5;
    // Comparison codes of elementCompare.
    static constexpr int32_t kElementCompareNone = 0;
    static constexpr int32_t kElementCompareStrong = 1;
    static constexpr int32_t kElementCompareWeak = 2;
    static constexpr int32_t kElementCompareSame = 3;
    static constexpr int32_t kElementCompareNeutral = 4;
    static constexpr int32_t kElementCompareComplementary = 5;
    // Matches every element in the crystal, talisman and building-job rules.
    static constexpr int32_t kWildCardElementId = 408;
    // Stands for an element drawn when something is granted.
    static constexpr int32_t kRandomElementId = 93;

    struct State : engine::DefsState<vo::ElementVO> {
        // s_Elements in display order.
        std::vector<RecordPtr> sorted;
        // Element by id, for the per-attack rules.
        std::unordered_map<int32_t, RecordPtr> byId;
    };

    ElementManager() = delete;

    // Whether the data file held at least one element.
    static bool tagsLoaded() { return !state().sorted.empty(); }
    // Every element in display order.
    static const std::vector<RecordPtr>& elements() { return state().sorted; }

    // ---- lookups ----
    // Null for an unknown id or name.
    static RecordPtr getElement(const rt::Value& idOrName);
    static RecordPtr getElementById(int32_t id);
    // kElementNameNone for an unknown id.
    static std::string idToName(int32_t id);
    // kElementIdNone for an unknown name.
    static int32_t nameToId(std::string_view name);
    // 1-based place in display order; 0 when unknown.
    static int32_t getIndex(const rt::Value& idOrName);
    // 0-based place in display order; -1 when unknown.
    static int32_t getPositionOfElement(const rt::Value& idOrName);
    // The element at a 1-based place; null outside 1 to the count.
    static RecordPtr getElementByIndex(int32_t index);
    // Ids in display order, never the random element, the wild card only on request.
    static std::vector<int32_t> getAllIds(bool withWildCard = false);

    // ---- rules ----
    // kDamageStrong, kDamageWeak or kDamageNormal (also for an unknown
    // attacker); the strong list is read first.
    static double getElementMultiplier(int32_t attack, int32_t defense);
    // Throw rt::Error for an unknown attacking element.
    static bool isStrongAttack(int32_t attackId, int32_t defenseId);
    static bool isWeakAttack(int32_t attackId, int32_t defenseId);
    // Whether defenseId is three first-strong steps from attackId: the
    // element opposite in a cycle of six.
    static bool isComplementary(int32_t attackId, int32_t defenseId);
    // An element that attackId is weak against (it beats attackId), drawn
    // uniformly from `source`, else from the general source; -1 when there
    // is none. Throws rt::Error for an unknown element.
    static int32_t getStrongOpponentId(int32_t attackId, engine::Rand* source = nullptr);
    // An element that attackId is strong against; as getStrongOpponentId otherwise.
    static int32_t getWeakOpponentId(int32_t attackId, engine::Rand* source = nullptr);
    // One of the comparison codes; false for kElementCompareNone and unknown codes.
    static bool elementCompare(int32_t elementOne, int32_t compare, int32_t elementTwo);

    // ---- life cycle hooks ----
    // Elements by id and stored name, then the display order.
    static void loadFinalize();
    static void localizeTags() {}
};

} // namespace managers
