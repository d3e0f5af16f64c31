#pragma once

#include "game/battle/BattleArena.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleRoster.h"
#include "gpu2d/events/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game::battle {

class BattleAttackInfo;
class BattleEntity;
class BattleMonster;
class BattleSide;
class BattleSkill;
class BattleStatusEffect;
class BattleTreasure;
class BattleTreasureSource;
class IBattleAttacker;
class IBattleTarget;

// The display-free base of every battle simulation: the two sides, the
// synchronised random generator that makes a battle reproducible from one
// seed, and the primitive changes of the battle (placing and removing
// entities, damage, heals, revives, status effects, skills), each announced
// as a BattleEvent. Unknown side numbers find nothing (logged).
//
// Battle events go by their number to a fixed table of listener lists, one
// per BattleEventType, with the dispatcher's rules (the listeners called are
// those listed when the dispatch began; one removed meanwhile is still
// called). Listeners registered by a battle event's name join that table;
// other names go to the plain dispatcher.
class SimulationLayout : public gpu2d::events::EventDispatcher {
public:
    using EntityPtr = std::shared_ptr<BattleEntity>;
    using EntityList = BattleEntityList;

    static constexpr std::array<double, 4> kDamageFalloff = {1, 0.25, 0.15, 0.05};

    SimulationLayout();
    ~SimulationLayout() override;

    virtual void setSeed(uint32_t seed);
    virtual uint32_t getStartSeed() const { return m_StartSeed; }
    uint32_t getSeed() const { return m_Seed; }
    // Every side back to its start, and a fresh unseeded seed.
    virtual void restart();
    virtual void setLunarJackAmount(int32_t side, std::shared_ptr<BattleTreasureSource> source);
    virtual std::shared_ptr<BattleTreasure> addTreasure(int32_t side, int32_t row,
                                                        std::shared_ptr<BattleTreasureSource> source);
    virtual bool addEntity(const EntityPtr& entity);
    virtual EntityPtr removeEntity(int32_t side, int32_t position);
    BattleSide* getBattleSide(int32_t side) const;
    // Side selectors: 0 both (player side first), 1, 2; -1 also both for
    // targets, attackers and treasures.
    EntityList getEntities(int32_t side) const;
    EntityList getActiveEntities(int32_t side) const;
    TargetRoster getTargets(int32_t side) const;
    AttackerRoster getAttackers(int32_t side) const;
    std::vector<std::shared_ptr<BattleTreasure>> getTreasures(int32_t side) const;
    // Null when the shape is unknown or covers nothing.
    std::optional<EntityList> getActiveEntitiesByShape(int32_t side, int32_t position, int32_t shapeId) const;
    std::optional<EntityList> getEntitiesByShape(int32_t side, int32_t position, int32_t shapeId) const;
    using MonsterList = std::vector<std::shared_ptr<BattleMonster>, BattleAllocator<std::shared_ptr<BattleMonster>>>;
    MonsterList getMonstersByElement(int32_t side, int32_t elementId) const;
    BattleEntity* getEntity(int32_t side, int32_t position) const;
    EntityPtr getEntityPtr(int32_t side, int32_t position) const;
    BattleEntity* getActiveEntity(int32_t side, int32_t position) const;
    virtual void applyDamage(const std::shared_ptr<BattleAttackInfo>& attack);
    virtual bool checkTargetDead(IBattleTarget* target);
    virtual bool applyHeal(IBattleTarget* target, double amount);
    virtual bool applyRevive(IBattleTarget* target, double health);
    virtual std::shared_ptr<BattleStatusEffect> applyStatusEffect(BattleEntity* entity, int32_t statusId);
    virtual void applySkill(const std::shared_ptr<BattleSkill>& skill);
    static double getDamageFalloff(uint32_t distance);
    // The next draw of the synchronised generator, strictly between 0 and 1.
    virtual double getRandom();
    // Empties the six beast positions of both sides, enemy first at each.
    virtual void destroy();

    // ---- listeners ----
    gpu2d::events::EventListener addBattleListener(BattleEventType type, gpu2d::events::EventListener listener);
    void removeBattleListener(BattleEventType type, const gpu2d::events::EventListener& listener);
    bool hasBattleListener(BattleEventType type) const {
        const auto& list = m_Listeners[static_cast<size_t>(type)];
        return list && !list->empty();
    }
    gpu2d::events::EventListener addEventListener(std::string_view type,
                                                  gpu2d::events::EventListener listener) override;
    void removeEventListener(std::string_view type, const gpu2d::events::EventListener& listener) override;
    void removeEventListeners(std::optional<std::string_view> type = std::nullopt) override;
    // A BattleEvent goes to the table of its type; any other event to the plain dispatcher.
    void dispatchEvent(gpu2d::events::Event& event) override;
    bool hasEventListener(std::string_view type) const;

protected:
    // Dispatches only when someone listens; fill sets the payload.
    template <typename Fill> void dispatchBattleEvent(BattleEventType type, Fill&& fill);
    void dispatchBattleEvent(BattleEventType type);
    static bool knownSide(int32_t side, bool allowMinusOne);

private:
    using ListenerList = std::vector<gpu2d::events::EventListener>;

    void invokeBattleListeners(BattleEvent& event, BattleEventType type);

    std::optional<EntityList> entitiesByShape(int32_t side, int32_t position, int32_t shapeId,
                                              bool activeOnly) const;

    std::unique_ptr<BattleSide> m_PlayerSide;
    std::unique_ptr<BattleSide> m_EnemySide;
    uint32_t m_StartSeed = 1;
    uint32_t m_Seed = 1;
    // A removal installs a new list; a dispatch holds the list it began with.
    std::array<std::shared_ptr<ListenerList>, kBattleEventTypeCount> m_Listeners;
};

} // namespace game::battle

namespace game::battle {

template <typename Fill> void SimulationLayout::dispatchBattleEvent(BattleEventType type, Fill&& fill) {
    if (!hasBattleListener(type))
        return;
    BattleEvent event(type);
    fill(event);
    invokeBattleListeners(event, type);
}

} // namespace game::battle
