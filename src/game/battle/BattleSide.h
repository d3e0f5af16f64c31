#pragma once

#include "game/battle/BattleArena.h"
#include "game/battle/BattleRoster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game::battle {

class BattleEntity;
class BattleTreasure;
class BattleTreasureSource;
class IBattleAttacker;
class IBattleTarget;

// The board of one team: six beast positions, three chest rows and the
// side's lunar stash. A chest counts only while no active beast stands in
// its row. Positions outside 0..5 and rows outside 0..2 hold nothing: placing
// there fails (logged) and looking there finds nothing. The board keeps which
// of its beasts and chests are active (each tells it when that changes), so
// the questions asked every tick read bits.
class BattleSide {
public:
    using EntityPtr = std::shared_ptr<BattleEntity>;
    using EntityList = BattleEntityList;

    BattleSide() = default;
    BattleSide(const BattleSide&) = delete;
    BattleSide& operator=(const BattleSide&) = delete;
    ~BattleSide();

    void restart();
    void setTreasureSource(std::shared_ptr<BattleTreasureSource> source);
    const std::shared_ptr<BattleTreasureSource>& getTreasureSource() const { return m_TreasureSource; }
    // False when the position is taken or outside the side.
    bool addEntity(const EntityPtr& entity);
    bool addTreasure(const std::shared_ptr<BattleTreasure>& chest);
    int32_t getLunarJackAmount() const;
    int32_t getLunarJacked() const;
    double getLunarJackPercentage() const;
    // In a row without an active beast but with a shown chest: the chest at
    // the back position, nothing at the front.
    BattleEntity* getEntity(int32_t position) const;
    EntityPtr getEntityPtr(int32_t position) const;
    bool rowHasEntity(int32_t row) const;
    EntityList& getEntities(EntityList& list) const;
    EntityList& getActiveEntities(EntityList& list) const;
    AttackerRoster& getAttackers(AttackerRoster& list) const;
    // Active beasts, then the exposed chests.
    TargetRoster& getTargets(TargetRoster& list) const;
    std::vector<std::shared_ptr<BattleTreasure>>& getTreasures(std::vector<std::shared_ptr<BattleTreasure>>& list) const;
    bool hasEntities() const;
    bool hasActiveEntities() const;
    bool hasActiveNonTreasureEntities() const;
    int32_t entityPosition(const BattleEntity* entity) const;
    EntityPtr removeEntity(const BattleEntity* entity);
    EntityPtr removeEntityPosition(int32_t position);
    void updateTreasure(int32_t row, int32_t now);
    // The slot's beast, active or not (no chest rule).
    const EntityPtr& slot(int32_t position) const { return m_Entities.at(static_cast<size_t>(position)); }
    const std::shared_ptr<BattleTreasure>& treasure(int32_t row) const { return m_Treasure.at(static_cast<size_t>(row)); }
    // Bit p: the beast at position p is active.
    uint32_t activeBeasts() const { return m_ActiveBeasts; }
    // An entity of the board became active or inactive.
    void activeChanged(const BattleEntity& entity);

private:
    void place(BattleEntity& entity);

    uint32_t m_ActiveBeasts = 0;
    // Bit r: the chest of row r is active.
    uint32_t m_ActiveChests = 0;
    std::array<EntityPtr, 6> m_Entities;
    std::array<std::shared_ptr<BattleTreasure>, 3> m_Treasure;
    std::shared_ptr<BattleTreasureSource> m_TreasureSource;
};

} // namespace game::battle
