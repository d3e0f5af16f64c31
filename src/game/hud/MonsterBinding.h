#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Monster;
class Pet;
} // namespace engine

namespace game::hud {

// The HUD value of one creature: a creature is no runtime object, so the
// bindings carry it in this value, whose readers the art's texts read.
class MonsterBinding : public rt::Object {
    RT_DECLARE_CLASS(MonsterBinding)
public:
    explicit MonsterBinding(std::shared_ptr<engine::Monster> monster = nullptr);
    // The value of a creature; null for none.
    static rt::Value of(const std::shared_ptr<engine::Monster>& monster);
    // The creature a value carries, or null.
    static std::shared_ptr<engine::Monster> monster(const rt::Value& value);
    static std::shared_ptr<engine::Pet> pet(const rt::Value& value);

    std::string petName() const;
    int32_t level() const;
    std::string getRarityName() const;
    double dps() const;
    int32_t getElementId() const;
    int32_t getIndex() const;

private:
    std::shared_ptr<engine::Monster> m_Monster;
};

} // namespace game::hud
