#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>

namespace rt {
class MouseEvent;
}

namespace game::hud {

// The alliance emblem picker: a vertical grid of the bound "petList", three
// pet icons (MascotSelectorMC) a line. Tapping an icon picks its pet for the
// browse dialog that holds the grid, which then closes; the icons open no pet
// card here.
class MascotListVerticalSelect : public ScrollCollection {
    RT_DECLARE_CLASS(MascotListVerticalSelect)
public:
    static constexpr int32_t kMascotsPerLine = 3;
    static constexpr double kMascotColumnGap = 10;
    static constexpr double kMascotLineGap = 20;
    static constexpr const char* kMascotCellSymbol = "MascotSelectorMC";

    // Art without a content container throws rt::Error (from create()).
    MascotListVerticalSelect(DisplayPtr display, HudElement* parent);
    ~MascotListVerticalSelect() override;

    void onThisMascotSelected(rt::MouseEvent& event);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void buildGrid();
};

} // namespace game::hud
