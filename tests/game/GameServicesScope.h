#pragma once

#include <memory>

namespace vex::test {

// Takes off every service and hook the game's start-up binds (game::installGameServices and the
// dialog services) and, when it ends, puts back what was bound before, so a test that binds the
// game leaves nothing of it behind for the next suite. Make it before the fixture installs its
// own fakes or the game's services, and end it after the managers that use them are reset.
class GameServicesScope {
public:
    GameServicesScope();
    ~GameServicesScope();
    GameServicesScope(const GameServicesScope&) = delete;
    GameServicesScope& operator=(const GameServicesScope&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_Saved;
};

} // namespace vex::test
