#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine {

// A skin of beasts: the art of each evolution stage, in the order of the
// beast's stages.
class MonsterSkinTag : public rt::Object {
    RT_DECLARE_CLASS(MonsterSkinTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.MonsterSkinTag";

    int32_t m_Id = 0;
    // Of MonsterSkinEvoVO.
    std::shared_ptr<rt::VectorObject> m_Evos;
};

} // namespace engine
