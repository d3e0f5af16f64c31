#pragma once

#include "rt/lang/Value.h"
#include "utils/vo/RollElemVO.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

namespace utils {

namespace vo {
class RollDataVO;
} // namespace vo

// Picks one entry out of several by weighted chance. The entries become a
// cumulative distribution sorted from the most to the least likely, so the
// rarest sit at the top of [0, 1); draws come from the unseeded uniform
// source (MathUtils::random) and are not reproducible.
//
// Options of the drawing operations (a dynamic record or null):
// "rarityMultiplier" skews single draws toward the rare end, "countMultiplier"
// scales the number of draws; both default to 1.
class RollTable {
public:
    static constexpr int32_t ROLL_TYPE_LINEAR = 0;
    static constexpr int32_t ROLL_TYPE_TAPER = 1;
    static constexpr int32_t ROLL_TYPE_EXPLICIT = 2;
    static constexpr int32_t ROLL_TYPE_ADDITIVE = 3;

    // A uniform source in [0, 1): a seeded generator's draw, for callers whose
    // result must repeat. Empty means the unseeded source.
    using RandomSource = std::function<double()>;

    void addElem(int32_t index, double rarity, double chance = 0);
    // Room for that many entries: a caller that knows its count adds them
    // without the list growing on the way.
    void reserve(size_t count) { m_Table.reserve(count); }
    int32_t length() const { return static_cast<int32_t>(m_Table.size()); }
    // Derives missing chances, sorts by chance and sets the thresholds.
    void buildTable();
    // One draw from `source` (else the unseeded source): the index of the
    // entry whose band holds it; 0 for an empty table, which draws nothing.
    int32_t roll(const rt::Value& options = rt::Value::null(), const RandomSource& source = {});
    std::vector<int32_t> multiRoll(const vo::RollDataVO& rollData,
                                   const rt::Value& options = rt::Value::null());

    // The entries in their current order (building reorders them).
    const std::vector<vo::RollElemVO>& getTable() const { return m_Table; }
    // The stored threshold of the first entry with that index; NaN when none.
    double getIndexChanceThresh(int32_t index) const;
    bool hasIndexChance(int32_t index) const;
    // The rarity multiplier from which every draw lands above `thresh`.
    static double minThreshToRarityMultiplier(double thresh);

    static std::shared_ptr<vo::RollDataVO> parseRollData(const pugi::xml_node& xml);

private:
    double getRandomRollNumber(const rt::Value& options, const RandomSource& source = {}) const;
    int32_t getNumRolls(const vo::RollDataVO& rollData, const rt::Value& options) const;

    bool m_TableIsBuilt = false;
    // Held by value: a table of thousands of rows is one allocation.
    std::vector<vo::RollElemVO> m_Table;
};

} // namespace utils
