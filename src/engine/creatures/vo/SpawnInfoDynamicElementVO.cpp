/*
 * Registers a rule's numbers under their member names and makes independent copies of a rule.
 */
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(SpawnInfoDynamicElementVO, "com.vexmoor.managers", rt::Object, [](auto& c) {
    c.field("m_ArrayOp", &SpawnInfoDynamicElementVO::m_ArrayOp);
    c.field("m_Op", &SpawnInfoDynamicElementVO::m_Op);
    c.field("m_ValueLocation", &SpawnInfoDynamicElementVO::m_ValueLocation);
    c.field("m_Type", &SpawnInfoDynamicElementVO::m_Type);
    c.field("m_GroupIndex", &SpawnInfoDynamicElementVO::m_GroupIndex);
})

std::shared_ptr<SpawnInfoDynamicElementVO> SpawnInfoDynamicElementVO::clone() const {
    // Each field is a plain number, so the copy shares nothing with this rule. A field added to
    // the class has to be added here as well, or clones keep its default.
    auto copy = std::make_shared<SpawnInfoDynamicElementVO>();
    copy->m_ArrayOp = m_ArrayOp;
    copy->m_Op = m_Op;
    copy->m_ValueLocation = m_ValueLocation;
    copy->m_Type = m_Type;
    copy->m_GroupIndex = m_GroupIndex;
    return copy;
}

} // namespace managers::vo
