#include "utils/RollTable.h"

#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "utils/vo/RollDataVO.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace utils {

namespace {

constexpr std::string_view kRollTableLogChannel = "RollTable";

// The numbers of a list restored from data: an Array or a vector of doubles.
std::vector<double> rollTableNumbers(const rt::Value& list) {
    std::vector<double> numbers;
    if (const auto doubles = list.as<rt::Vector<double>>())
        return doubles->items();
    if (const auto array = list.as<rt::Array>()) {
        for (const rt::Value& item : array->items())
            numbers.push_back(item.toNumber());
    } else if (const auto values = list.as<rt::VectorObject>()) {
        for (const rt::Value& item : values->items())
            numbers.push_back(item.toNumber());
    }
    return numbers;
}

// The chance a position is ranked by; not a number ranks below every chance.
double rollTableRank(const vo::RollElemVO& elem) {
    return std::isnan(elem.chance) ? -std::numeric_limits<double>::infinity() : elem.chance;
}

// Selection sort's result: for each front position j the first position of
// the largest chance in [j, n) is swapped there. Taken one chance at a time,
// largest first: the entries of that chance fill the next slots in the order
// of where they stand when its turn comes (an entry waiting for its turn only
// moves when a slot's entry is swapped out to it), so the whole order costs a
// sort of the chances and one of each chance's positions.
void rollTableSelectionOrder(std::vector<vo::RollElemVO>& table) {
    const size_t count = table.size();
    if (count < 2)
        return;
    struct Ranked {
        double rank;
        uint32_t entry;
    };
    std::vector<Ranked> byRank(count);
    for (size_t entry = 0; entry < count; ++entry)
        byRank[entry] = {rollTableRank(table[entry]), static_cast<uint32_t>(entry)};
    std::sort(byRank.begin(), byRank.end(), [](const Ranked& a, const Ranked& b) {
        return a.rank != b.rank ? a.rank > b.rank : a.entry < b.entry;
    });
    // Where each entry stands now, and which entry stands at each position.
    std::vector<uint32_t> where(count);
    std::vector<uint32_t> at(count);
    for (size_t entry = 0; entry < count; ++entry) {
        where[entry] = static_cast<uint32_t>(entry);
        at[entry] = static_cast<uint32_t>(entry);
    }
    std::vector<uint32_t> positions;
    positions.reserve(count);
    size_t slot = 0;
    for (size_t first = 0; first < count;) {
        size_t last = first + 1;
        while (last < count && byRank[last].rank == byRank[first].rank)
            ++last;
        positions.clear();
        for (size_t index = first; index < last; ++index)
            positions.push_back(where[byRank[index].entry]);
        // Mostly in order already: only entries swapped out of earlier slots moved.
        if (!std::is_sorted(positions.begin(), positions.end()))
            std::sort(positions.begin(), positions.end());
        for (const uint32_t position : positions) {
            if (position != slot) {
                const uint32_t moved = at[position];
                const uint32_t displaced = at[slot];
                at[slot] = moved;
                at[position] = displaced;
                where[moved] = static_cast<uint32_t>(slot);
                where[displaced] = position;
            }
            ++slot;
        }
        first = last;
    }
    // The entries into their positions in place, a cycle at a time (`at`
    // marks a position done by pointing it at itself).
    for (size_t start = 0; start < count; ++start) {
        if (at[start] == start)
            continue;
        const vo::RollElemVO held = table[start];
        size_t position = start;
        while (at[position] != start) {
            const size_t from = at[position];
            table[position] = table[from];
            at[position] = static_cast<uint32_t>(position);
            position = from;
        }
        table[position] = held;
        at[position] = static_cast<uint32_t>(position);
    }
}

double rollTableOption(const rt::Value& options, std::string_view name) {
    return engine::Utils::getObjectVal(options, name, rt::Value(1)).toNumber();
}

} // namespace

void RollTable::addElem(int32_t index, double rarity, double chance) {
    m_Table.emplace_back(index, rarity, chance);
    m_TableIsBuilt = false;
}

void RollTable::buildTable() {
    double sum = 0;
    for (const vo::RollElemVO& elem : m_Table)
        sum += elem.chance;
    if (sum > 100)
        rt::Log::info(kRollTableLogChannel,
                      "WARNING: Roll table had chance sum of " + rt::num::toString(sum));
    if (sum < 100) {
        // The remainder goes to the entries without a chance, inversely to the
        // whole part of their rarity. Summed as 1/d in doubles: a common
        // multiple of the rarities kept in 32 bits wraps, even to 0.
        double total = 0;
        for (vo::RollElemVO& elem : m_Table) {
            elem.numerator = 1;
            elem.denominator = elem.rarity >= 1 ? std::floor(elem.rarity) : 1;
            if (elem.chance == 0)
                total += elem.numerator / elem.denominator;
        }
        for (vo::RollElemVO& elem : m_Table) {
            if (elem.chance == 0)
                elem.chance = (100 - sum) * (elem.numerator / elem.denominator) / total;
        }
    }
    // Largest chance first, in the order a selection sort leaves (each step
    // swaps the first largest of the rest to the front), found in n log n so
    // that a table of thousands of rows sorts at once.
    const size_t count = m_Table.size();
    rollTableSelectionOrder(m_Table);
    double thresh = 1;
    for (size_t position = count; position-- > 1;) {
        thresh -= m_Table[position].chance / 100;
        m_Table[position].chanceThresh = thresh;
    }
    m_TableIsBuilt = true;
}

double RollTable::getRandomRollNumber(const rt::Value& options, const RandomSource& source) const {
    const double multiplier = rollTableOption(options, "rarityMultiplier");
    const double draw = source ? source() : engine::MathUtils::random();
    if (multiplier == 1)
        return draw;
    return engine::MathUtils::maxf(1 - (1 - draw) / multiplier,
                                   engine::MathUtils::minf(multiplier / 20, 0.75));
}

int32_t RollTable::roll(const rt::Value& options, const RandomSource& source) {
    if (m_Table.empty())
        return 0;
    if (!m_TableIsBuilt)
        buildTable();
    const double draw = getRandomRollNumber(options, source);
    for (size_t position = m_Table.size(); position-- > 1;) {
        if (m_Table[position].chanceThresh < draw)
            return m_Table[position].index;
    }
    return m_Table[0].index;
}

int32_t RollTable::getNumRolls(const vo::RollDataVO& rollData, const rt::Value& options) const {
    const double countMultiplier = rollTableOption(options, "countMultiplier");
    const int32_t low = rt::num::toInt32(countMultiplier * rollData.min);
    const int32_t high = rt::num::toInt32(countMultiplier * rollData.max);
    switch (rollData.rollType) {
    case ROLL_TYPE_LINEAR:
        return engine::MathUtils::randInRangeInt(low, high);
    case ROLL_TYPE_TAPER: {
        int32_t count = low;
        double chance = rollData.taperFactor;
        while (count < high) {
            if (chance < engine::MathUtils::random())
                break;
            ++count;
            chance *= rollData.taperFactor;
        }
        return count;
    }
    case ROLL_TYPE_EXPLICIT: {
        const std::vector<double> chances = rollTableNumbers(rollData.explicitChances);
        size_t index = 0;
        while (index < chances.size()) {
            if (engine::MathUtils::random() > chances[index])
                break;
            ++index;
        }
        return low + static_cast<int32_t>(index);
    }
    default:
        return 1;
    }
}

std::vector<int32_t> RollTable::multiRoll(const vo::RollDataVO& rollData, const rt::Value& options) {
    std::vector<int32_t> result;
    if (rollData.rollType == ROLL_TYPE_ADDITIVE) {
        // One independent trial per entry, on the chances as given.
        for (const vo::RollElemVO& elem : m_Table) {
            if (getRandomRollNumber(options) < elem.chance / 100)
                result.push_back(elem.index);
        }
        return result;
    }
    const int32_t count = getNumRolls(rollData, options);
    for (int32_t i = 0; i < count; ++i)
        result.push_back(roll(options));
    return result;
}

double RollTable::getIndexChanceThresh(int32_t index) const {
    for (const vo::RollElemVO& elem : m_Table) {
        if (elem.index == index)
            return elem.chanceThresh;
    }
    return rt::num::kNaN;
}

bool RollTable::hasIndexChance(int32_t index) const {
    for (const vo::RollElemVO& elem : m_Table) {
        if (elem.index == index)
            return elem.chance > 0 || elem.rarity > 0;
    }
    return false;
}

double RollTable::minThreshToRarityMultiplier(double thresh) {
    return thresh < 1 ? 1 / (1 - thresh) : std::numeric_limits<double>::max();
}

std::shared_ptr<vo::RollDataVO> RollTable::parseRollData(const pugi::xml_node& xml) {
    using engine::Utils;
    std::vector<std::string> values;
    {
        const std::string text = Utils::parseXmlNode(xml, "roll_values").toString();
        size_t start = 0;
        while (true) {
            const size_t blank = text.find(' ', start);
            values.push_back(
                text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
            if (blank == std::string::npos)
                break;
            start = blank + 1;
        }
    }
    auto rollData = std::make_shared<vo::RollDataVO>();
    rollData->min = Utils::parseXmlNode(xml, "min_spawn", rt::Value(1)).toInt32();
    rollData->max = Utils::parseXmlNode(xml, "max_spawn", rt::Value(1)).toInt32();
    const std::string type = Utils::parseXmlNode(xml, "roll_type", rt::Value("")).toString();
    if (type == "linear") {
        rollData->rollType = ROLL_TYPE_LINEAR;
    } else if (type == "additive") {
        rollData->rollType = ROLL_TYPE_ADDITIVE;
    } else if (type == "taper") {
        rollData->rollType = ROLL_TYPE_TAPER;
        rollData->taperFactor = values.empty() ? 0.5 : rt::Value(values[0]).toNumber() / 100;
    } else if (type == "explicit") {
        rollData->rollType = ROLL_TYPE_EXPLICIT;
        auto chances = rt::Vector<double>::create();
        for (const std::string& word : values)
            chances->push(rt::Value(word).toNumber());
        rollData->explicitChances = rt::Value(chances);
    }
    return rollData;
}

} // namespace utils
