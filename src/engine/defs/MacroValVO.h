#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/Value.h"

#include <vector>

namespace game {

// One named tuning value: a small table of doubles addressed by row and
// column (a plain number is row 0, column 0). In the data file `valArr` is
// an Array of vectors of doubles.
class MacroValVO : public engine::DefsTag {
    RT_DECLARE_CLASS(MacroValVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.MacroValVO";

    using Rows = std::vector<std::vector<double>>;

    MacroValVO();

    // The rows as doubles, read from valArr once (the values are read-only
    // after loading) so that a lookup is no walk over runtime values.
    const Rows& rows() const;

    rt::Value valArr;

private:
    mutable Rows m_Rows;
    mutable bool m_RowsRead = false;
};

} // namespace game
