#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine::vo {

// The art of one evolution stage in one skin.
class MonsterSkinEvoVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterSkinEvoVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.MonsterSkinEvoVO";

    // Of FilenameTagVO: the stage's animations.
    std::shared_ptr<rt::VectorObject> m_Filenames;
    // Of FilenameTagVO: 0 the portrait, 1 the full-body picture.
    std::shared_ptr<rt::VectorObject> m_HudFilenames;
};

} // namespace engine::vo
