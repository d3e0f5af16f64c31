#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <memory>

namespace engine {
class Tile;
}

namespace game::hud::dialog {

// What a pet building holds, shown by its info action. Each binds a snapshot
// taken when it opens: the building and its icon, then the breeding's parents,
// the incubator's eggs or the fusion's base pet. A bound finish time is shown
// as the time left whenever the text is drawn.

// The breeding building: both parents of the running breeding and its time left.
class BreedingInfoDialog : public Dialog {
    RT_DECLARE_CLASS(BreedingInfoDialog)
public:
    explicit BreedingInfoDialog(std::shared_ptr<engine::Tile> tile);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::Tile> m_TileHold;
};

// The incubator: one panel per egg slot, the soonest egg first.
class IncubatorInfoDialog : public Dialog {
    RT_DECLARE_CLASS(IncubatorInfoDialog)
public:
    static constexpr int32_t kEggSlots = 3;

    explicit IncubatorInfoDialog(std::shared_ptr<engine::Tile> tile);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::Tile> m_ParentTile;
};

// The fusion building: the running fusion's base pet and its time left, or
// that it is paused.
class FusionInfoDialog : public Dialog {
    RT_DECLARE_CLASS(FusionInfoDialog)
public:
    explicit FusionInfoDialog(std::shared_ptr<engine::Tile> tile);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<engine::Tile> m_TileHold;
};

} // namespace game::hud::dialog
