#include "game/hud/common/ElementIcon.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterTag.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(ElementIcon, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<ElementIcon>&) {})

rt::MovieClip* ElementIcon::getDisplayAsElementMC() const {
    return dynamic_cast<rt::MovieClip*>(m_Display.get());
}

void ElementIcon::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    rt::MovieClip* clip = getDisplayAsElementMC();
    if (!clip)
        return;
    int32_t elementId = getValue(std::string(HudVariableManager::kValuePet) + "$getElementId").toInt32();
    if (elementId == 0) {
        const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
        elementId =
            species ? species->getElementId() : getValue(HudVariableManager::kValueMonsterElement).toInt32();
    }
    std::string name = managers::ElementManager::idToName(elementId);
    if (name == managers::ElementManager::kElementNameNone)
        name = kMysteryElementName;
    clip->gotoAndStop(std::string_view(name));
}

} // namespace game::hud
