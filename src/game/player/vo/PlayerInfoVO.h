#pragma once

#include <string>

namespace game::vo {

// Public info of another player as the social services hand it out; only its
// name is read so far (Player::getPlayerName).
class PlayerInfoVO {
public:
    std::string m_Name;
};

} // namespace game::vo
