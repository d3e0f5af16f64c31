#pragma once

#include "game/battle/BattleEntity.h"
#include "game/battle/IBattleTarget.h"

#include <memory>

namespace game::battle {

class BattleTreasureSource;

// A treasure chest in the back column of a side: hidden while a beast stands
// in its row, then shown for a while; each hit on it takes a share of the
// side's lunar, whatever the damage.
class BattleTreasure : public BattleEntity, public IBattleTarget {
public:
    static constexpr int32_t kTreasureActiveTime = 450;

    explicit BattleTreasure(std::shared_ptr<BattleTreasureSource> source);
    ~BattleTreasure() override;

    IBattleTarget* asTarget() override { return this; }
    bool isTreasure() const override { return true; }
    BattleEntity& entity() override { return *this; }

    void restart() override;
    bool canHaveStatusEffect() const override { return false; }
    std::string getFilename() const override;

    void setSource(std::shared_ptr<BattleTreasureSource> source) { m_Source = std::move(source); }
    const std::shared_ptr<BattleTreasureSource>& source() const { return m_Source; }
    // Shows a hidden chest; hides a shown one whose time is over.
    void updateTreasure(int32_t now);
    int32_t getActiveTime() const { return m_ActiveTime; }
    int32_t getElementId() const override { return -1; }
    int32_t getMaxHealth() const override;
    double getDefense() const override { return 100.0; }
    void revive(double) override {}
    double getHealth() const override { return m_Health; }
    // Every call is one hit, whatever the delta.
    double adjustHealth(double delta) override;
    int32_t getLunarHitAmount() const;
    int32_t getLastHitAmount() const { return m_LastHitAmount; }
    double getBonusDefenseFromElement(int32_t) const override { return 0; }

    // The picture of a chest with health hits left of maxHealth.
    static std::string getFilenameAtLife(int32_t health, int32_t maxHealth);

    int32_t getPosition() const override { return BattleEntity::getPosition(); }
    int32_t getSide() const override { return BattleEntity::getSide(); }
    bool isActive() const override { return BattleEntity::isActive(); }

private:
    double m_Health = 0;
    int32_t m_ActiveTime = -1;
    int32_t m_LastHitAmount = 0;
    std::shared_ptr<BattleTreasureSource> m_Source;
};

} // namespace game::battle
