/*
 * Turns the macro XML into named tables of doubles and answers reads from them, scaled by a
 * multiplier kept per name. parseXML builds the records, puts them in GlobalData and runs the load
 * steps, while onTagEntered indexes one record by name and id. getVal reads that index, and
 * adjustMultiplier updates both the multiplier map and the copy held in the index, so the two stay
 * in step. Failed lookups are logged and give 0. Data can also call a fixed set of formulas by
 * name.
 */
#include "engine/defs/Macro.h"

#include "engine/defs/GlobalData.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <pugixml.hpp>

#include <string>

namespace game {

namespace {

constexpr std::string_view kMacroLogChannel = "Macro";

void macroError(const std::string& message) {
    rt::Log::error(kMacroLogChannel, message);
}

} // namespace

// ---- loading ----------------------------------------------------------------------------------

void Macro::registerStartupStep() {
    DefsCatalogue::registerStartupStep("Macro", {"GlobalDataManager", "ABTestManager"});
}

// Two records that share a name lead to the same entry, so getValByID on the older id also answers
// from the newer record.
void Macro::onTagEntered(const RecordPtr& tag) {
    State& current = state();
    current.idsToNames[tag->id] = tag->name;
    // Later records of a name replace earlier ones; multipliers set before
    // stay with the name.
    ValEntry& entry = current.valIndex[tag->name];
    entry.tag = tag;
    entry.multiplier = getMultiplier(tag->name);
    tag->rows();
}

void Macro::parseXML(const pugi::xml_node& xmlData) {
    if (!xmlData) {
        macroError("Macro xml is missing.");
        // Marked as loaded even without data; getVal then reports each name it does not hold and
        // returns 0.
        state().inited = true;
        return;
    }
    // A whole document stands for its root element.
    const pugi::xml_node root = xmlData.type() == pugi::node_document ? xmlData.first_child() : xmlData;
    auto allTags = rt::Array::create();
    for (const pugi::xml_node var : root.children("var")) {
        const int32_t id = engine::Utils::parseXmlNode(var, "id", rt::Value("")).toInt32();
        if (id == 0)
            continue;
        auto tag = std::make_shared<MacroValVO>();
        tag->id = id;
        // The A/B test fields as the test records spell them in XML.
        tag->m_AbTestId = engine::Utils::parseXmlNode(var, "ab_test_id", rt::Value("")).toInt32();
        tag->m_AbTestGroupId = engine::Utils::parseXmlNode(var, "ab_test_group_id", rt::Value("")).toInt32();
        const std::string type = engine::Utils::parseXmlNode(var, "type", rt::Value("game var")).toString();
        if (type != "game var")
            continue;
        tag->name = engine::Utils::parseXmlNode(var, "name", rt::Value("")).toString();
        auto rows = rt::Array::create();
        for (const pugi::xml_node val : var.children("val")) {
            auto row = rt::Vector<double>::create();
            // Columns are val, val2 and so on up to val100, and the first empty one ends the row:
            // with val 5, no val2 and val3 7, the row is just {5}.
            for (int column = 1; column <= 100; ++column) {
                const std::string childName = column == 1 ? "val" : "val" + std::to_string(column);
                const std::string text =
                    engine::Utils::parseXmlNode(val, childName, rt::Value("")).toString();
                if (text.empty())
                    break;
                row->push(rt::num::toNumber(text));
            }
            // A val element without columns adds no row, so the rows after it move up by one
            // index.
            if (!row->items().empty())
                rows->push(rt::Value(row));
        }
        tag->valArr = rt::Value(rows);
        allTags->push(rt::Value(tag));
    }
    // The load steps below take no argument, so the new records reach them only through GlobalData
    // and have to be stored first.
    engine::GlobalData::set(kDataKey, rt::Value(allTags));
    loadLocal();
    loadFinalize();
    state().inited = true;
}

// ---- values -----------------------------------------------------------------------------------

double Macro::getVal(std::string_view name, int32_t index, int32_t subIndex) {
    const State& current = state();
    const auto found = current.valIndex.find(name);
    if (found == current.valIndex.end()) {
        macroError("Tried to get macro val for unknown var: " + std::string(name));
        return 0;
    }
    const Rows& rows = found->second.tag->rows();
    // A negative row or a column outside the row is reported like a row past
    // the end: a tuning table shorter than the code expects must not stop the game.
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        macroError("Tried to get out of range index " + std::to_string(index) +
                   " from macro value: " + std::string(name));
        return 0;
    }
    const std::vector<double>& row = rows[static_cast<size_t>(index)];
    if (subIndex < 0 || static_cast<size_t>(subIndex) >= row.size()) {
        macroError("Tried to get out of range column " + std::to_string(subIndex) + " of index " +
                   std::to_string(index) + " from macro value: " + std::string(name));
        return 0;
    }
    // One multiplier scales the whole table. With rows {{10, 20}, {30}} and multiplier 1.5, index
    // 0 and subIndex 1 give 20 * 1.5 = 30, while index 1 and subIndex 1 are out of range and give
    // 0.
    return row[static_cast<size_t>(subIndex)] * found->second.multiplier;
}

double Macro::getValByID(int32_t id, int32_t index, int32_t subIndex) {
    const auto& names = state().idsToNames;
    const auto found = names.find(id);
    // An unknown id ends in the unknown-var report naming "null".
    return getVal(found == names.end() ? std::string_view("null") : std::string_view(found->second), index,
                  subIndex);
}

// A stored 0 reads as 1, the same as no entry, which matches adjustMultiplier starting again from
// 1 when it finds 0.
double Macro::getMultiplier(std::string_view name) {
    const auto& multipliers = state().macroMultiplier;
    const auto found = multipliers.find(std::string(name));
    if (found == multipliers.end() || found->second == 0)
        return 1;
    return found->second;
}

// Factors build up as a product: 1.5 and then 2 give 3, and a later 1/3 brings it back to about 1.
// The entry is then erased, so rounding leftovers do not stay.
void Macro::adjustMultiplier(int32_t macroId, double multiplier) {
    State& current = state();
    const auto name = current.idsToNames.find(macroId);
    const std::string key = name == current.idsToNames.end() ? std::string() : name->second;
    // The lookup creates a missing entry as 0, which the next step turns into the neutral factor 1
    // before multiplying.
    double& entry = current.macroMultiplier[key];
    if (entry == 0)
        entry = 1;
    entry *= multiplier;
    if (entry > 1 - kDelta && entry < 1 + kDelta)
        current.macroMultiplier.erase(key);
    // getVal reads the copy in valIndex, so without this refresh the new factor would not show. It
    // comes after the erase, so a dropped multiplier reads as exactly 1.
    const auto value = current.valIndex.find(key);
    if (value != current.valIndex.end())
        value->second.multiplier = getMultiplier(key);
}

namespace {

rt::Value macroRowsValue(const Macro::Rows& rows) {
    auto array = rt::Array::create();
    for (const std::vector<double>& row : rows)
        array->push(rt::Value(rt::Vector<double>::create(row)));
    return rt::Value(array);
}

// A plain function pointer is enough because the lambdas capture nothing. Each one wraps its
// result in an rt::Value, which gives formulas with different return types one signature.
struct MacroFunc {
    std::string_view name;
    rt::Value (*call)();
};

// The formulas that take no arguments, which data may name; nothing else is
// callable by name.
constexpr MacroFunc kMacroFuncs[] = {
    {"currencyPayoutPerLevelUp", [] { return rt::Value(Macro::currencyPayoutPerLevelUp()); }},
    {"glowbugTreeGlowbugPayout", [] { return rt::Value(Macro::glowbugTreeGlowbugPayout()); }},
    {"glowbugTreeCurrencyPayout", [] { return rt::Value(Macro::glowbugTreeCurrencyPayout()); }},
    {"getGlowbugDropChance", [] { return rt::Value(Macro::getGlowbugDropChance()); }},
    {"getStargemGiftValues", [] { return macroRowsValue(Macro::getStargemGiftValues()); }},
    {"getLunarGiftValues", [] { return macroRowsValue(Macro::getLunarGiftValues()); }},
    {"getGiftRandomChances", [] { return macroRowsValue(Macro::getGiftRandomChances()); }},
};

} // namespace

// The name must match a table entry exactly, including case.
rt::Value Macro::getFuncVal(std::string_view funcName) {
    for (const MacroFunc& func : kMacroFuncs) {
        if (func.name == funcName)
            return func.call();
    }
    macroError("Tried to call unknown macro function: " + std::string(funcName));
    return rt::Value(0);
}

// The names keep the table's order, and the views point at string literals, so they stay valid
// after the return.
std::vector<std::string_view> Macro::funcNames() {
    std::vector<std::string_view> names;
    for (const MacroFunc& func : kMacroFuncs)
        names.push_back(func.name);
    return names;
}

} // namespace game
