/*
 * Keeps one rune slot of the evolution panel in step with the pet's stage and the player's stock.
 * Each redraw first runs updateLootId, which works out which rune this slot stands for and how
 * many of it the player must hold, and then hides, greys or colours the slot from that result. The
 * listeners name the variable paths whose changes concern the slot.
 */
#include "game/hud/pets/PetEvoItemRequirement.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/loot/LootTag.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(PetEvoItemRequirement, "com.vexmoor.game.hud.pets", HudElement,
                [](rt::ClassBuilder<PetEvoItemRequirement>&) {})

PetEvoItemRequirement::~PetEvoItemRequirement() = default;

// Four rows of five factors for red, green, blue and alpha. Each colour row is the same, so (200,
// 100, 0) becomes 0.33 * 300 = 99 in all three channels.
const std::vector<double>& PetEvoItemRequirement::greyMatrix() {
    // The alpha row adds a third of the colour sum, so the grey stays opaque.
    static const std::vector<double> matrix{0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 0, 0,
                                            0.33, 0.33, 0.33, 0, 0, 0.33, 0.33, 0.33, 1, 0};
    return matrix;
}

void PetEvoItemRequirement::initVariablesInternal() {
    for (const char* path : {"player$addedEvoItem", "player$subtractedEvoItem", "pet$evolution"})
        HudVariableManager::addListener(*this, path);
    // The debug click that hands out a rune needs a debug runtime, which this client never is.
    HudElement::initVariablesInternal();
}

void PetEvoItemRequirement::updateLootId() {
    const auto player = getValue(HudVariableManager::kValuePlayer).as<Player>();
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    // Without a player or a pet the last id and count are kept, not reset.
    if (!player || !pet)
        return;
    const int32_t index = getValue(HudVariableManager::kValueIndex).toInt32();
    int32_t id = -1;
    int32_t needed = 0;
    const auto evolution = pet->getEvolution(-1);
    // A stage the species no longer lists has no runes: the panel hides.
    if (evolution && evolution->m_RequiredLootIds) {
        const auto& runes = evolution->m_RequiredLootIds->items();
        // Caps the list at kMaxEvoItems; a slot index beyond the cap or the list keeps id -1.
        const int32_t length = std::min<int32_t>(static_cast<int32_t>(runes.size()),
                                                 engine::vo::MonsterEvoVO::kMaxEvoItems);
        if (index >= 0 && index < length) {
            id = runes[static_cast<std::size_t>(index)];
            // Counts how often this rune occurs up to and including this slot. With the runes {7,
            // 9, 7}, slot 0 needs one rune 7 and slot 2 needs two, so a player holding a single 7
            // sees slot 0 in colour and slot 2 grey.
            for (int32_t position = 0; position <= index; ++position)
                needed += runes[static_cast<std::size_t>(position)] == id ? 1 : 0;
        }
    }
    // Set outside the test below, because the count can change between stages while the id stays
    // the same.
    m_PlayerQuantityToMeetThisRequirement = id < 0 ? 0 : needed;
    if (id != m_LootId) {
        m_LootId = id;
        const auto loot = id < 0 ? nullptr : managers::LootManager::getTagById(id);
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
    }
}

void PetEvoItemRequirement::updateDisplayInternal() {
    updateLootId();
    // Covers the -1 of an empty slot and also an id of 0.
    if (m_LootId < 1) {
        m_Display->setVisible(false);
        return;
    }
    m_Display->setVisible(true);
    const auto player = getValue(HudVariableManager::kValuePlayer).as<Player>();
    const int32_t stock = player ? player->getEvoItemCount(m_LootId) : 0;
    // The empty filter list in the other branch is what brings the colour back once the player
    // holds enough.
    if (stock < m_PlayerQuantityToMeetThisRequirement)
        m_Display->setFilters({rt::ColorMatrixFilter::create(greyMatrix())});
    else
        m_Display->setFilters({});
}

void PetEvoItemRequirement::cleanupInternal() {
    // No click listener was added outside a debug runtime: nothing to remove.
    HudElement::cleanupInternal();
}

} // namespace game::hud
