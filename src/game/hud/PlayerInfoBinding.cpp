/*
 * Exposes another player's summary to binding paths through a small wrapper object. of() wraps the
 * summary, player() unwraps it, and the readers forward to the shared PlayerInfoVO on each call,
 * so a change to it shows at the next read.
 */
#include "game/hud/PlayerInfoBinding.h"

#include "managers/social/PlayerInfoVO.h"

namespace game::hud {

// The quoted names keep the "m_" of the summary's fields, so a path says "friend$m_Name" although
// the method is name().
RT_DEFINE_CLASS(PlayerInfoBinding, "com.vexmoor.game.hud", rt::Object,
                [](rt::ClassBuilder<PlayerInfoBinding>& c) {
                    c.reader("m_Name", &PlayerInfoBinding::name)
                        .reader("m_Level", &PlayerInfoBinding::level)
                        .reader("m_Medals", &PlayerInfoBinding::medals)
                        .reader("m_AllianceName", &PlayerInfoBinding::allianceName)
                        .reader("m_AllianceId", &PlayerInfoBinding::allianceId)
                        .reader("m_AllianceRank", &PlayerInfoBinding::allianceRank)
                        .reader("getIconFilename", &PlayerInfoBinding::getIconFilename);
                })

PlayerInfoBinding::PlayerInfoBinding(std::shared_ptr<managers::PlayerInfoVO> player) : m_Player(std::move(player)) {}

PlayerInfoBinding::~PlayerInfoBinding() = default;

rt::Value PlayerInfoBinding::of(const std::shared_ptr<managers::PlayerInfoVO>& player) {
    if (!player)
        return rt::Value::null();
    // Each call makes a new object, unlike MonsterBinding::of, so two values of one player are
    // distinct objects.
    return rt::Value(std::make_shared<PlayerInfoBinding>(player));
}

std::shared_ptr<managers::PlayerInfoVO> PlayerInfoBinding::player(const rt::Value& value) {
    const auto binding = value.as<PlayerInfoBinding>();
    return binding ? binding->m_Player : nullptr;
}

// This and the readers below use m_Player unchecked; of() keeps that valid by never wrapping null.
std::string PlayerInfoBinding::name() const {
    return m_Player->m_Name;
}

int32_t PlayerInfoBinding::level() const {
    return m_Player->m_Level;
}

int32_t PlayerInfoBinding::medals() const {
    return m_Player->m_Medals;
}

std::string PlayerInfoBinding::allianceName() const {
    return m_Player->m_AllianceName;
}

int32_t PlayerInfoBinding::allianceId() const {
    return m_Player->m_AllianceId;
}

int32_t PlayerInfoBinding::allianceRank() const {
    return m_Player->m_AllianceRank;
}

std::string PlayerInfoBinding::getIconFilename() const {
    return m_Player->getIconFilename();
}

} // namespace game::hud
