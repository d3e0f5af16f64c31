#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One walker of the object audit (Utils::traceObjectBegin): the object being
// walked, where the walk resumes, and the walker of the member or child being
// visited. Only Utils reads and writes its fields.
class AuditContinuationVO : public rt::Object {
    RT_DECLARE_CLASS(AuditContinuationVO)

public:
    // Depth: 0 for the root walker.
    int32_t indentLevel = 0;
    // Position after the last GPU display child visited; -1 before the first.
    int32_t displayObjectChild = -1;
    // The object's own size plus the sizes of its finished child walkers.
    int32_t size = 0;
    // Shared by the whole audit: object → text written in place of walking it.
    rt::DictionaryPtr objectCache;
    rt::Value obj;
    // The sorted member names followed by "ENDMARKER"; unset before the first step.
    std::optional<std::vector<std::string>> keyNames;
    // Prefix of every line of this walker, after the level.
    std::string indent;
    // The member at which the walk resumes; empty to start from the first.
    std::string currentChild;
    // The walker below owns nothing above it: the parent link is weak.
    std::shared_ptr<AuditContinuationVO> childContinuationVO;
    std::weak_ptr<AuditContinuationVO> parentContinuationVO;
    std::function<void(const std::string& line)> writeLine;
};

} // namespace engine
