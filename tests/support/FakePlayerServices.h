#pragma once

#include "game/PlayerServices.h"

#include <string>
#include <vector>

namespace vex::test {

// Records the player model's calls to its neighbours, in order, as
// "name arg..." lines; answers come from public members a test sets.
// Each topic of the player keeps its overrides between its own markers.
class FakePlayerServices : public game::PlayerServices {
public:
    std::vector<std::string> m_Calls;

    // ---- core ----
    // ---- end core ----

    // ---- server ----
    // ---- end server ----

    // ---- load ----
    // ---- end load ----

    // ---- vars ----
    // ---- end vars ----

    // ---- buildings ----
    // ---- end buildings ----

    // ---- stats ----
    // ---- end stats ----

    // ---- pets ----
    bool m_OnHomePlayfield = false;
    bool m_CurLevelOwnerIsPlayer = true;
    double m_PlayfieldX = 0;
    double m_PlayfieldY = 0;
    bool addPetToHomePlayfield(const std::shared_ptr<engine::Pet>&, double x, double y) override {
        // Whole coordinates in the line; the exact ones kept beside it.
        m_Calls.push_back("addPetToHomePlayfield " + std::to_string(static_cast<long long>(x)) + " " +
                          std::to_string(static_cast<long long>(y)));
        m_PlayfieldX = x;
        m_PlayfieldY = y;
        return m_OnHomePlayfield;
    }
    void findHomesForWaywardPets() override { m_Calls.push_back("findHomesForWaywardPets"); }
    void cancelAppointmentsUsingPet(int32_t petIndex) override {
        m_Calls.push_back("cancelAppointmentsUsingPet " + std::to_string(petIndex));
    }
    bool isCurLevelOwner(const game::Player&) override { return m_CurLevelOwnerIsPlayer; }
    void giveEvoRune(int32_t elementId, int32_t rarityId, int32_t count, std::string_view reason) override {
        m_Calls.push_back("giveEvoRune " + std::to_string(elementId) + " " + std::to_string(rarityId) + " " +
                          std::to_string(count) + " " + std::string(reason));
    }
    // ---- end pets ----
};

} // namespace vex::test
