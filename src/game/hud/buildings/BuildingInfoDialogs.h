#pragma once

#include "game/hud/dialog/Dialog.h"
#include "rt/events/EventDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Tile;
}
namespace rt {
class Event;
}

namespace game::hud {

class HudText;

namespace dialog {

// What a building on the home world holds, shown by its info action; none
// changes anything. Each binds the building ("tile") and its icon at the
// current upgrade ("filename").

// A habitat: the lunar stored and what it can hold, polled each second; the
// placed pets ("pet1"...) with their production; the time until it is full.
class HabitatInfoDialog : public Dialog {
    RT_DECLARE_CLASS(HabitatInfoDialog)
public:
    explicit HabitatInfoDialog(std::shared_ptr<engine::Tile> tile);
    ~HabitatInfoDialog() override;

    // ---- what the art reads under "info" ----
    int32_t totalLunarProduction() const { return m_TotalProduction; }
    int32_t currentCapacity() const { return m_PreviousCapacity; }
    int32_t maxCapacity() const { return m_MaxCapacity; }
    std::string adjustedTileUpgrade() const;

    // The time to full as the "maxLunarCount" text shows it; an empty
    // duration without production or when the habitat is full.
    std::string timeToFullText() const;
    const std::shared_ptr<engine::Tile>& tile() const { return m_ParentTile; }

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void checkForUpdatedCapacity(rt::Event& event);
    void listenToTimer(bool on);

    std::shared_ptr<engine::Tile> m_ParentTile;
    int32_t m_TotalProduction = 0;
    int32_t m_PreviousCapacity = 0;
    int32_t m_MaxCapacity = 0;
    std::shared_ptr<HudText> m_MaxLunar;
    size_t m_PetSlots = 0;
    rt::ListenerId m_TimerListener = rt::kNoListener;
};

// A cosmic dust collector: its dust capacity and production per hour.
class CDCInfoDialog : public Dialog {
    RT_DECLARE_CLASS(CDCInfoDialog)
public:
    explicit CDCInfoDialog(std::shared_ptr<engine::Tile> tile);

    std::string dustCapacity() const;
    std::string dustProduction() const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    int32_t upgrade() const;

    std::shared_ptr<engine::Tile> m_TileHold;
};

// The arena: the player's tournament medals per rarity.
class ArenaInfoDialog : public Dialog {
    RT_DECLARE_CLASS(ArenaInfoDialog)
public:
    explicit ArenaInfoDialog(std::shared_ptr<engine::Tile> tile);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::Tile> m_TileHold;
};

// Any other building or tile: its name, level and description.
class TileInfoDialog : public Dialog {
    RT_DECLARE_CLASS(TileInfoDialog)
public:
    explicit TileInfoDialog(std::shared_ptr<engine::Tile> tile);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::Tile> m_TileHold;
};

} // namespace dialog
} // namespace game::hud
