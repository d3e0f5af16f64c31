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

// The HUD value of one creature. A Monster (or Pet) is no runtime object,
// so the art's bound texts ("pet$petName") and the widgets that read "pet"
// go through this value: its class description declares the readers the
// art binds, and monster()/pet() hand the creature back.
//
// There is one value per creature while any binding holds it, so two
// bindings of one creature compare equal (strictly, as the same object) and
// the redraw table keys a creature's rows once. The value holds its
// creature; the table of values holds the values weakly.
class MonsterBinding : public rt::Object {
    RT_DECLARE_CLASS(MonsterBinding)
public:
    // Made by of() only; public for std::make_shared.
    explicit MonsterBinding(std::shared_ptr<engine::Monster> monster);
    ~MonsterBinding() override;
    MonsterBinding(const MonsterBinding&) = delete;
    MonsterBinding& operator=(const MonsterBinding&) = delete;

    // The creature's value (the same object while one is referenced); null for null.
    static rt::Value of(const std::shared_ptr<engine::Monster>& monster);
    // The creature a value stands for; null for any other value.
    static std::shared_ptr<engine::Monster> monster(const rt::Value& value);
    // The same when the creature is a Pet; null otherwise.
    static std::shared_ptr<engine::Pet> pet(const rt::Value& value);
    // How many creatures have a live value (tests).
    static std::size_t liveCount();

    const std::shared_ptr<engine::Monster>& creature() const { return m_Monster; }
    // Both stand for one creature.
    bool operator==(const MonsterBinding& other) const { return m_Monster == other.m_Monster; }

    // ---- the readers the art binds ----
    // A pet's own name; other creatures go by their stage's name, then their species'.
    std::string petName() const;
    int32_t level() const;
    std::string getRarityName() const;
    // The species (a MonsterTag).
    rt::Value tag() const;
    double dps() const;
    int32_t getElementId() const;
    // A pet's number in its owner's collection; -1 for other creatures.
    int32_t getIndex() const;
    // A pet's lunar production; 0 for other creatures.
    int32_t lunarProductionPerHour() const;
    int32_t lunarProductionBoostPerHour() const;
    // The evolution stage.
    int32_t evolution() const;
    int32_t echelon() const;
    // The pet card's: the four stats, "<name> Lv. <level>", the points of a
    // level, and a pet's training and evolution prices (0 for other creatures).
    double attack() const;
    double defense() const;
    double speed() const;
    double maxHealth() const;
    std::string petNameAndLevel() const;
    int32_t trainingXpPerLevel() const;
    int32_t calcTrainingCost() const;
    int32_t calcEvolutionCost() const;
    // The lunar a sale of a pet yields (0 for other creatures).
    int32_t calcSellValue() const;

private:
    std::shared_ptr<engine::Monster> m_Monster;
    const engine::Pet* m_Pet = nullptr;
};

} // namespace game::hud
