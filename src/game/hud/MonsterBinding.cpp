#include "game/hud/MonsterBinding.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"

namespace game::hud {

RT_DEFINE_CLASS(MonsterBinding, "com.vexmoor.game.hud", rt::Object, [](rt::ClassBuilder<MonsterBinding>& c) {
    c.reader("petName", &MonsterBinding::petName)
        .reader("level", &MonsterBinding::level)
        .reader("getRarityName", &MonsterBinding::getRarityName)
        .reader("dps", &MonsterBinding::dps)
        .reader("getElementId", &MonsterBinding::getElementId)
        .reader("getIndex", &MonsterBinding::getIndex);
})

MonsterBinding::MonsterBinding(std::shared_ptr<engine::Monster> monster) : m_Monster(std::move(monster)) {}

rt::Value MonsterBinding::of(const std::shared_ptr<engine::Monster>& monster) {
    return monster ? rt::Value(std::make_shared<MonsterBinding>(monster)) : rt::Value::null();
}

std::shared_ptr<engine::Monster> MonsterBinding::monster(const rt::Value& value) {
    const auto carried = value.as<MonsterBinding>();
    return carried ? carried->m_Monster : nullptr;
}

std::shared_ptr<engine::Pet> MonsterBinding::pet(const rt::Value& value) {
    return std::dynamic_pointer_cast<engine::Pet>(monster(value));
}

std::string MonsterBinding::petName() const {
    const auto pet = std::dynamic_pointer_cast<engine::Pet>(m_Monster);
    return pet ? pet->petName() : std::string();
}

int32_t MonsterBinding::level() const {
    return m_Monster ? m_Monster->level() : 0;
}

std::string MonsterBinding::getRarityName() const {
    return m_Monster && m_Monster->tag() ? m_Monster->getRarityName() : std::string();
}

double MonsterBinding::dps() const {
    return m_Monster ? m_Monster->dps() : 0;
}

int32_t MonsterBinding::getElementId() const {
    return m_Monster && m_Monster->tag() ? m_Monster->getElementId() : 0;
}

int32_t MonsterBinding::getIndex() const {
    const auto pet = std::dynamic_pointer_cast<engine::Pet>(m_Monster);
    return pet ? pet->getIndex() : -1;
}

} // namespace game::hud
