#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
}

namespace managers::vo {

// A named interface image and its files (variants of one image, by index).
class UIImageAssetVO : public rt::Object {
    RT_DECLARE_CLASS(UIImageAssetVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.UIImageAssetVO";

    int32_t m_Id = 0;
    // The lookup key.
    std::string m_Name;
    // Vector.<FilenameTagVO>; null when the record has none.
    std::shared_ptr<rt::VectorObject> m_Filenames;
};

} // namespace managers::vo
