/*
 * Shows the mark frame for a pet's echelon, or hides the art when there is none. The base update
 * runs first, so the visibility set here is the one that stays.
 */
#include "game/hud/common/PetEchelonElement.h"

#include "engine/creatures/Monster.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(PetEchelonElement, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<PetEchelonElement>&) {})

void PetEchelonElement::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    const auto pet = MonsterBinding::monster(getValue(HudVariableManager::kValuePet));
    const int32_t echelon = pet ? pet->getEchelon() : 0;
    if (echelon != 0) {
        // Art that is no movie clip is still shown or hidden, just without a frame change.
        if (clip)
            clip->gotoAndStop(std::string_view("level" + std::to_string(echelon)));
        m_Display->setVisible(true);
        return;
    }
    m_Display->setVisible(false);
    if (clip)
        clip->gotoAndStop(1);
}

} // namespace game::hud
