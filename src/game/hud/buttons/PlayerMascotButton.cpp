/*
 * Derives the alliance id from the bound player; the base emblem's enabling and click both follow
 * from that id.
 */
#include "game/hud/buttons/PlayerMascotButton.h"

#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/social/PlayerInfoVO.h"

namespace game::hud {

RT_DEFINE_CLASS(PlayerMascotButton, "com.vexmoor.game.hud.buttons", MascotButton,
                [](rt::ClassBuilder<PlayerMascotButton>&) {})

int32_t PlayerMascotButton::getAllianceId() const {
    const auto player = PlayerInfoBinding::player(getValue(HudVariableManager::kValueFriend));
    // An id of 12 with a rank that is not a member's still gives 0, which disables the button.
    if (!player || player->m_AllianceId < 1 || !managers::AllianceManager::rankIsMember(player->m_AllianceRank))
        return 0;
    return player->m_AllianceId;
}

} // namespace game::hud
