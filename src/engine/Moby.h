#pragma once

#include "engine/GameObj.h"

#include <string_view>

namespace engine {

// A creature on the playfield: the base of Monster and Pet. The playfield
// never enters creatures in its collision grid and never refreshes its sort
// for them.
class Moby : public GameObj {
public:
    Moby() : GameObj(CLASS_MONSTER) {}

    virtual void playAnim(std::string_view animName, const rt::Value& options) {}
};

} // namespace engine
