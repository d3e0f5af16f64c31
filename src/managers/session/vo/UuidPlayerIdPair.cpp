/*
 * Both constructors copy the current environment, so a later change of s_Environment does not
 * reach pairs that already exist.
 */
#include "managers/session/vo/UuidPlayerIdPair.h"

#include "engine/app/Globals.h"
#include "rt/lang/Num.h"

namespace managers::vo {

UuidPlayerIdPair::UuidPlayerIdPair() : m_Environment(game::Globals::s_Environment) {}

UuidPlayerIdPair::UuidPlayerIdPair(std::string uuid)
    : m_Uuid(std::move(uuid)), m_Environment(game::Globals::s_Environment) {}

std::string UuidPlayerIdPair::playerId() const {
    return rt::num::toString(m_PlayerId);
}

} // namespace managers::vo
