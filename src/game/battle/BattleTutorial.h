#pragma once

#include "game/battle/PlayerBattle.h"

namespace game::battle {

// The scripted first battles. Until the scene's view brings their scripts,
// they fight as plain player battles.
class BattleTutorialOne : public PlayerBattle {
public:
    using PlayerBattle::PlayerBattle;
};
class BattleTutorialTwo : public PlayerBattle {
public:
    using PlayerBattle::PlayerBattle;
};
class BattleTutorialThree : public PlayerBattle {
public:
    using PlayerBattle::PlayerBattle;
};

} // namespace game::battle
