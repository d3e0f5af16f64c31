/*
 * Turns the loosely typed `valArr` into a table of doubles on the first call of rows() and serves
 * that copy from then on.
 */
#include "engine/defs/MacroValVO.h"

#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace game {

RT_DEFINE_CLASS(MacroValVO, "com.vexmoor.managers.vo", engine::DefsTag,
                [](auto& c) { c.field("valArr", &MacroValVO::valArr); })

namespace {

std::vector<double> macroRowNumbers(const rt::Value& row) {
    // A typed vector is copied whole; other lists are converted item by item. Anything else yields
    // an empty row, which keeps the later rows at their index.
    if (const auto doubles = row.as<rt::Vector<double>>())
        return doubles->items();
    std::vector<double> numbers;
    const std::vector<rt::Value>* items = nullptr;
    if (const auto array = row.as<rt::Array>())
        items = &array->items();
    else if (const auto values = row.as<rt::VectorObject>())
        items = &values->items();
    if (items) {
        for (const rt::Value& item : *items)
            numbers.push_back(item.toNumber());
    }
    return numbers;
}

} // namespace

MacroValVO::MacroValVO() : valArr(rt::Array::create()) {}

const MacroValVO::Rows& MacroValVO::rows() const {
    if (m_RowsRead)
        return m_Rows;
    // A separate flag, because an empty table is a valid result and should not be read again.
    m_RowsRead = true;
    const std::vector<rt::Value>* items = nullptr;
    if (const auto array = valArr.as<rt::Array>())
        items = &array->items();
    else if (const auto values = valArr.as<rt::VectorObject>())
        items = &values->items();
    if (items) {
        for (const rt::Value& row : *items)
            m_Rows.push_back(macroRowNumbers(row));
    }
    return m_Rows;
}

} // namespace game
