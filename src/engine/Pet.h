#pragma once

#include "engine/Monster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// A player's own beast: a monster with an owner, a name and the home-world
// jobs it may be busy with. It stands for the player's pet until the
// creature and the player model exist; they grow it without changing these
// members.
class Pet : public Monster {
public:
    Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId = 0);

    int32_t getOwnerId() const { return m_OwnerId; }
    const std::string& petName() const { return m_PetName; }
    void setPetName(std::string name) { m_PetName = std::move(name); }

    // ---- home-world jobs ----
    bool inBreeding() const { return m_InBreeding; }
    bool inFusion() const { return m_InFusion; }
    bool inFusionAsFeeder() const { return m_InFusionAsFeeder; }
    bool inIncubation() const { return m_InIncubation; }
    void setInBreeding(bool value) { m_InBreeding = value; }
    void setInFusion(bool value) { m_InFusion = value; }
    void setInFusionAsFeeder(bool value) { m_InFusionAsFeeder = value; }
    void setInIncubation(bool value) { m_InIncubation = value; }
    // Non-zero when the rarity allows breeding and no job holds the pet.
    int32_t canBreed() const;

    // The definition's hourly production at this level.
    int32_t lunarProductionPerHour() const;

    // For sorting: rarer first, then more damage per second first; -1, 0 or 1.
    static int32_t petSortByRarityThenDps(const Pet& pet0, const Pet& pet1);

private:
    int32_t m_OwnerId = 0;
    std::string m_PetName;
    bool m_InBreeding = false;
    bool m_InFusion = false;
    bool m_InFusionAsFeeder = false;
    bool m_InIncubation = false;
};

} // namespace engine
