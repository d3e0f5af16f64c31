#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <memory>

namespace engine {
class Pet;
}

namespace game::hud {

// The challenge team's grid inside the team picker: one dragable portrait
// ("PetProfileIconDragableLightMC", named "pet0", "pet1", ...) per place of
// the challenge team, four to a line, each showing the pet bound as "pet"
// for its name. A pet dragged out of the grid leaves the team through the
// picker; one released over the grid stays.
class TeamChallengeScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(TeamChallengeScrollCollection)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    static constexpr int32_t kPetsPerLine = 4;
    static constexpr const char* kSlotSymbol = "PetProfileIconDragableLightMC";

    TeamChallengeScrollCollection(DisplayPtr display, HudElement* parent);
    ~TeamChallengeScrollCollection() override;

    // Where slot `index` of a slot size sits in the grid.
    static rt::Point slotPosition(int32_t index, double slotWidth, double slotHeight);

    void addPetToList(const PetPtr& pet, int32_t index);
    void removePetFromList(int32_t index);
    // The drop of a dragged slot at a stage point.
    void onPetDrop(const PetPtr& pet, double stageX, double stageY);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
