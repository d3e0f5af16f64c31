#pragma once

// A player for the monster catalogue's rolls and line-ups: a list of pets and
// the default party, given by pet positions.

#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Pet.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vex::test {

class FakeCreaturePlayer : public managers::CreaturePlayer {
public:
    // Every pet stands in the default party, in order.
    explicit FakeCreaturePlayer(std::vector<PetPtr> pets) : m_Pets(std::move(pets)), m_Party(m_Pets) {}
    FakeCreaturePlayer(std::vector<PetPtr> pets, std::vector<PetPtr> party)
        : m_Pets(std::move(pets)), m_Party(std::move(party)) {}

    const std::vector<PetPtr>& pets() const override { return m_Pets; }
    int32_t getNumPetsInParty(int32_t party) const override {
        return party == 0 ? static_cast<int32_t>(m_Party.size()) : 0;
    }
    PetPtr getPartyPetByPartyIndex(int32_t index, int32_t party) const override {
        if (party != 0 || index < 0 || static_cast<size_t>(index) >= m_Party.size())
            return nullptr;
        return m_Party[static_cast<size_t>(index)];
    }

private:
    std::vector<PetPtr> m_Pets;
    std::vector<PetPtr> m_Party;
};

} // namespace vex::test
