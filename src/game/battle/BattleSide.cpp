/*
 * Keeps one side's beasts in six positions and its chests in three rows, where positions r and r +
 * 3 share row r. Two bit masks mirror which of them are active, so queries test bits instead of
 * asking each entity. Adding an entity links it to this board and sets its bit from its active
 * flag; after that, activeChanged has to run whenever the flag changes or the masks go stale.
 * Position lookup and chest updates let a chest act only while its row has no active beast.
 */
#include "game/battle/BattleSide.h"

#include "game/battle/BattleEntity.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"

#include <string>

namespace game::battle {

namespace {

constexpr std::string_view kBattleSideLog = "BattleSide";

bool battleSideInRange(int32_t value, int32_t count, const char* what) {
    if (value >= 0 && value < count)
        return true;
    rt::Log::warning(kBattleSideLog, std::string("no ") + what + " " + std::to_string(value));
    return false;
}

// Position 4 gives 1u << 4 = 16. Beasts use bits 0 to 5 of their mask, chests bits 0 to 2 of their
// own.
uint32_t battleSideBit(size_t index) {
    return 1u << index;
}

} // namespace

BattleSide::~BattleSide() {
    // Entities may outlive the board: they stop telling it of changes.
    for (const EntityPtr& entity : m_Entities) {
        // Only a link that still points here is cleared, so an entity since placed on another
        // board keeps its new link.
        if (entity && entity->m_Board == this)
            entity->m_Board = nullptr;
    }
    for (const auto& chest : m_Treasure) {
        if (chest && chest->m_Board == this)
            chest->m_Board = nullptr;
    }
}

// The entity must already sit in its slot, because activeChanged finds its bit by searching the
// slots for this address.
void BattleSide::place(BattleEntity& entity) {
    entity.m_Board = this;
    activeChanged(entity);
}

void BattleSide::activeChanged(const BattleEntity& entity) {
    // The flag itself: every kind of entity is active exactly by it.
    const bool active = entity.BattleEntity::isActive();
    for (size_t position = 0; position < m_Entities.size(); ++position) {
        if (m_Entities[position].get() == &entity) {
            // With beasts 0 and 4 active the mask is 1 + 16 = 17; when beast 4 turns inactive, 1
            // remains. An entity found in neither array changes nothing.
            m_ActiveBeasts = active ? m_ActiveBeasts | battleSideBit(position) : m_ActiveBeasts & ~battleSideBit(position);
            return;
        }
    }
    for (size_t row = 0; row < m_Treasure.size(); ++row) {
        if (m_Treasure[row].get() == &entity) {
            m_ActiveChests = active ? m_ActiveChests | battleSideBit(row) : m_ActiveChests & ~battleSideBit(row);
            return;
        }
    }
}

void BattleSide::restart() {
    if (m_TreasureSource)
        m_TreasureSource->restart();
    for (const EntityPtr& entity : m_Entities) {
        if (entity)
            entity->restart();
    }
    for (const auto& chest : m_Treasure) {
        if (chest)
            chest->restart();
    }
}

void BattleSide::setTreasureSource(std::shared_ptr<BattleTreasureSource> source) {
    m_TreasureSource = std::move(source);
    for (const auto& chest : m_Treasure) {
        // A null source is stored, but chests already placed keep the source they had.
        if (chest && m_TreasureSource)
            chest->setSource(m_TreasureSource);
    }
}

// Null throws, while a bad position or a taken slot returns false and leaves the board as it was;
// of these two only the bad position is logged.
bool BattleSide::addEntity(const EntityPtr& entity) {
    if (!entity)
        throw rt::ReferenceError("BattleSide: no entity to add");
    const int32_t position = entity->getPosition();
    if (!battleSideInRange(position, 6, "position"))
        return false;
    EntityPtr& slot = m_Entities[static_cast<size_t>(position)];
    if (slot)
        return false;
    slot = entity;
    place(*entity);
    return true;
}

bool BattleSide::addTreasure(const std::shared_ptr<BattleTreasure>& chest) {
    if (!chest)
        throw rt::ReferenceError("BattleSide: no chest to add");
    const int32_t row = chest->getPosition();
    if (!battleSideInRange(row, 3, "chest row"))
        return false;
    auto& slot = m_Treasure[static_cast<size_t>(row)];
    if (slot)
        return false;
    // Together with setTreasureSource this lets chests and their source arrive in either order.
    if (m_TreasureSource)
        chest->setSource(m_TreasureSource);
    slot = chest;
    place(*chest);
    return true;
}

int32_t BattleSide::getLunarJackAmount() const {
    return m_TreasureSource ? m_TreasureSource->getTotalLunar() : 0;
}

int32_t BattleSide::getLunarJacked() const {
    return m_TreasureSource ? m_TreasureSource->getLunarJacked() : 0;
}

double BattleSide::getLunarJackPercentage() const {
    if (!m_TreasureSource)
        return 0;
    // The cast makes this a floating-point division, and the result is a fraction: 3 of 12 gives
    // 0.25.
    return static_cast<double>(getLunarJacked()) / getLunarJackAmount();
}

BattleSide::EntityPtr BattleSide::getEntityPtr(int32_t position) const {
    if (position < 0 || position > 5)
        return nullptr;
    const int32_t row = position % 3;
    const auto& chest = m_Treasure[static_cast<size_t>(row)];
    // With beasts 1 and 4 both inactive and chest 1 active, position 1 yields the chest and
    // position 4 yields null, even though an inactive beast still fills that slot. Without an
    // active chest the slot itself is returned, inactive beast included.
    if (!rowHasEntity(row) && (m_ActiveChests & battleSideBit(static_cast<size_t>(row))) != 0)
        return position < 3 ? std::static_pointer_cast<BattleEntity>(chest) : nullptr;
    return m_Entities[static_cast<size_t>(position)];
}

BattleEntity* BattleSide::getEntity(int32_t position) const {
    return getEntityPtr(position).get();
}

bool BattleSide::rowHasEntity(int32_t row) const {
    // The modulo lets callers pass a position as well as a row: 4 becomes row 1, which tests bits
    // 1 and 4. Inactive beasts do not count.
    row %= 3;
    if (row < 0)
        return false;
    const auto index = static_cast<size_t>(row);
    return (m_ActiveBeasts & (battleSideBit(index) | battleSideBit(index + 3))) != 0;
}

// Appends without clearing the list, as the other list getters here do, so one list can gather
// several boards. Inactive beasts are included, chests are not.
BattleSide::EntityList& BattleSide::getEntities(EntityList& list) const {
    for (const EntityPtr& entity : m_Entities) {
        if (entity)
            list.push_back(entity);
    }
    return list;
}

BattleSide::EntityList& BattleSide::getActiveEntities(EntityList& list) const {
    for (size_t position = 0; position < m_Entities.size(); ++position) {
        if (m_ActiveBeasts & battleSideBit(position))
            list.push_back(m_Entities[position]);
    }
    return list;
}

AttackerRoster& BattleSide::getAttackers(AttackerRoster& list) const {
    for (size_t position = 0; position < m_Entities.size(); ++position) {
        if (m_ActiveBeasts & battleSideBit(position)) {
            if (IBattleAttacker* attacker = m_Entities[position]->asAttacker())
                list.push_back(attacker);
        }
    }
    return list;
}

TargetRoster& BattleSide::getTargets(TargetRoster& list) const {
    std::array<bool, 3> occupied{};
    for (size_t position = 0; position < m_Entities.size(); ++position) {
        if ((m_ActiveBeasts & battleSideBit(position)) == 0)
            continue;
        if (IBattleTarget* target = m_Entities[position]->asTarget()) {
            list.push_back(target);
            // A row is marked only by a beast that is a target; an active beast that is none
            // leaves its row's chest in the list.
            occupied[position % 3] = true;
        }
    }
    for (size_t row = 0; row < 3; ++row) {
        if (!occupied[row] && (m_ActiveChests & battleSideBit(row)) != 0)
            list.push_back(m_Treasure[row].get());
    }
    return list;
}

std::vector<std::shared_ptr<BattleTreasure>>&
BattleSide::getTreasures(std::vector<std::shared_ptr<BattleTreasure>>& list) const {
    for (const auto& chest : m_Treasure) {
        if (chest)
            list.push_back(chest);
    }
    return list;
}

bool BattleSide::hasEntities() const {
    for (const EntityPtr& entity : m_Entities) {
        if (entity)
            return true;
    }
    return false;
}

bool BattleSide::hasActiveNonTreasureEntities() const {
    return m_ActiveBeasts != 0;
}

// An active chest counts here even while a beast covers it, unlike in getTargets.
bool BattleSide::hasActiveEntities() const {
    return m_ActiveBeasts != 0 || m_ActiveChests != 0;
}

int32_t BattleSide::entityPosition(const BattleEntity* entity) const {
    for (size_t position = 0; position < m_Entities.size(); ++position) {
        // The null test keeps a null argument from matching an empty slot. Chests are not
        // searched, so they give -1.
        if (entity && m_Entities[position].get() == entity)
            return static_cast<int32_t>(position);
    }
    return -1;
}

BattleSide::EntityPtr BattleSide::removeEntity(const BattleEntity* entity) {
    const int32_t position = entityPosition(entity);
    if (position < 0)
        return nullptr;
    return removeEntityPosition(position);
}

BattleSide::EntityPtr BattleSide::removeEntityPosition(int32_t position) {
    if (!battleSideInRange(position, 6, "position"))
        return nullptr;
    EntityPtr removed = std::move(m_Entities[static_cast<size_t>(position)]);
    m_Entities[static_cast<size_t>(position)] = nullptr;
    // The bit has to go along with the slot: getAttackers and getTargets dereference the slot of
    // every set bit without a null check.
    m_ActiveBeasts &= ~battleSideBit(static_cast<size_t>(position));
    if (removed && removed->m_Board == this)
        removed->m_Board = nullptr;
    return removed;
}

void BattleSide::updateTreasure(int32_t row, int32_t now) {
    if (!battleSideInRange(row, 3, "chest row"))
        return;
    const auto& chest = m_Treasure[static_cast<size_t>(row)];
    // A covered chest gets no updates; they begin with the first call after the row's last active
    // beast is gone or inactive.
    if (chest && !rowHasEntity(row))
        chest->updateTreasure(now);
}

} // namespace game::battle
