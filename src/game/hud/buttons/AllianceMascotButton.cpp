/*
 * Supplies the mascot button with the id of the bound alliance, or 0 when none is bound, so
 * callers get a number either way.
 */
#include "game/hud/buttons/AllianceMascotButton.h"

#include "game/hud/AllianceBinding.h"
#include "game/hud/HudVariableManager.h"
#include "managers/alliance/AllianceVO.h"

namespace game::hud {

RT_DEFINE_CLASS(AllianceMascotButton, "com.vexmoor.game.hud.buttons", MascotButton,
                [](rt::ClassBuilder<AllianceMascotButton>&) {})

int32_t AllianceMascotButton::getAllianceId() const {
    const auto alliance = AllianceBinding::alliance(getValue(HudVariableManager::kValueAlliance));
    return alliance ? alliance->id : 0;
}

} // namespace game::hud
