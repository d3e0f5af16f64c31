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
    // ---- end pets ----
};

} // namespace vex::test
