/*
 * Fills one egg slot, either from a running or waiting job or, without one, from the building's
 * level. Binding happens in initVariablesInternal, which puts the egg's loot and its time under
 * variables; updateDisplayInternal then only chooses between showing the slot and writing the
 * empty-slot texts. Both look at the same appointment value, so they agree on whether the slot is
 * taken.
 */
#include "game/hud/breeding/EggInfoPanel.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(EggInfoPanel, "com.vexmoor.game.hud.breeding", HudElement, [](rt::ClassBuilder<EggInfoPanel>&) {})

EggInfoPanel::~EggInfoPanel() = default;

void EggInfoPanel::initVariablesInternal() {
    if (const auto job = AppointmentValue::unwrap(getValue(HudVariableManager::kValueAppointment))) {
        // A job without its egg record binds no loot: the slot still shows its time.
        if (const auto& egg = job->getEggData()) {
            const auto loot = managers::LootManager::getTagById(egg->getLootId());
            addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
        }
        // A job that has not started by server time, or is paused, shows the queue text; otherwise
        // the variable holds the finish time and not the seconds left.
        if (!job->isStarted(managers::TimeManager::serverTime()) || job->isPaused())
            addVariable(rt::Value(managers::LocalizationManager::msg("egg_info_in_queue")),
                        HudVariableManager::kValueTimeRemaining);
        else
            addVariable(rt::Value(job->getFinishTime()), HudVariableManager::kValueTimeRemaining);
    }
    HudElement::initVariablesInternal();
}

void EggInfoPanel::updateDisplayInternal() {
    if (AppointmentValue::unwrap(getValue(HudVariableManager::kValueAppointment)))
        m_Display->setVisible(true);
    else
        displayInformationOnEmptySlot();
}

void EggInfoPanel::displayInformationOnEmptySlot() {
    const auto tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    const int32_t index = getValue(HudVariableManager::kValueIndex).toInt32();
    const auto& building = tile ? tile->buildingData() : nullptr;
    // The upgrade counts from 0 and levels from 1, and no building counts as level 1. With upgrade
    // 0 the level is 1: a slot of index 1 reads as ready, one of index 2 asks for level 2.
    const int64_t level = building ? static_cast<int64_t>(building->upgrade()) + 1 : 1;
    const auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName("loot$name"));
    if (name)
        name->setText(level < index ? managers::LocalizationManager::msg("egg_info_level_required",
                                                                         rt::Value(rt::Array::create({rt::Value(std::to_string(index))})))
                                    : managers::LocalizationManager::msg("egg_info_ready"));
    // An empty slot has no job to time, so any text standing here is blanked.
    if (const auto time = std::dynamic_pointer_cast<HudText>(getChildElementByName("timeRemaining")))
        time->setText("");
}

} // namespace game::hud
