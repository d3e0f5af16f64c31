#include "engine/records/AuditContinuationVO.h"

namespace engine {

// Registered so that the audit recognises (and passes over) its own walkers.
RT_DEFINE_CLASS(AuditContinuationVO, "com.vexmoor.managers.vo", rt::Object,
                [](rt::ClassBuilder<AuditContinuationVO>& c) {
                    c.field("indentLevel", &AuditContinuationVO::indentLevel)
                        .field("displayObjectChild", &AuditContinuationVO::displayObjectChild)
                        .field("size", &AuditContinuationVO::size)
                        .field("obj", &AuditContinuationVO::obj)
                        .field("indent", &AuditContinuationVO::indent)
                        .field("currentChild", &AuditContinuationVO::currentChild);
                })

} // namespace engine
